#pragma once
// The desktop window: SDL2 video with an OpenGL 3.3 core context (libepoxy finds the functions).
#include <string>
#include <vector>

#include <SDL.h>

namespace vessar::frontend {

struct WindowOptions {
  std::string title = "Vessar";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
};

class Window {
 public:
  // Throws std::runtime_error with SDL's reason when there is no display or no GL 3.3 context.
  explicit Window(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The drawable size in pixels (may differ from the window size on high-density screens).
  int width() const;
  int height() const;
  void Present();
  // RGBA rows from the top, of the picture drawn but not yet presented.
  std::vector<unsigned char> ReadPixels() const;
  // Relative mouse mode: the pointer is hidden and held, motion is reported as deltas.
  void SetPointerLock(bool locked);
  void SetCursorVisible(bool visible);
  void SetTitle(const std::string& title);
  Uint32 id() const { return SDL_GetWindowID(window_); }
  SDL_Window* sdl() const { return window_; }
  SDL_GLContext context() const { return context_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

}  // namespace vessar::frontend
