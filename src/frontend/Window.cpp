/*
 * Owns one SDL window and its OpenGL context from constructor to destructor. The constructor goes
 * through video, attributes, window and context in turn, and each failure undoes the earlier steps
 * itself, because a destructor does not run for an object whose constructor throws. Drawing goes
 * to the back buffer, which ReadPixels can copy until Present swaps it.
 */
#include "frontend/Window.h"

#include <algorithm>
#include <stdexcept>

#include <epoxy/gl.h>

namespace vessar::frontend {

Window::Window(const WindowOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("no display: ") + SDL_GetError());
  // Without a display SDL falls back to drawing off screen: a window nobody sees is no game,
  // unless that was asked for by name (SDL_VIDEODRIVER=offscreen).
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // The fallback test compares names, so an off-screen driver passes only when the variable holds
  // exactly that name.
  const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") && !(wanted && driver == wanted)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("no display (set DISPLAY, or SDL_VIDEODRIVER=offscreen to draw off screen)");
  }
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (!window_) {
    // Copied before the clean-up, since later SDL calls may replace the error text.
    const std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot open a window: " + reason);
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    const std::string reason = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("no OpenGL 3.3 core context: " + reason);
  }
  // The game paces itself; a blocked swap would only hide its frame time.
  SDL_GL_SetSwapInterval(0);
}

Window::~Window() {
  // Reverse order of creation: the context goes before its window, and both before video.
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

void Window::Present() { SDL_GL_SwapWindow(window_); }

std::vector<unsigned char> Window::ReadPixels() const {
  const int w = width(), h = height();
  const auto row = static_cast<std::size_t>(w) * 4;
  std::vector<unsigned char> bottomUp(row * static_cast<std::size_t>(h));
  // Alignment 1 means no padding between rows, which matches the `row` bytes each one takes in the
  // buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<unsigned char> topDown(bottomUp.size());
  // OpenGL delivers the bottom row first: with h = 3, target row 0 is source row 2.
  for (int y = 0; y < h; ++y)
    std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(h - 1 - y)), row,
                topDown.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
  return topDown;
}

void Window::SetPointerLock(bool locked) { SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE); }

void Window::SetCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

}  // namespace vessar::frontend
