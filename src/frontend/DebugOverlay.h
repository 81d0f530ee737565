#pragma once
// The developer's overlay (Dear ImGui), shown and hidden with F1: the time a picture takes, how
// many objects and components the engine holds, and the scene tree with every component's
// fields as the field registry writes them. It is the front end's, never part of the game's
// interface: the game does not see it, and the keys and clicks it takes do not reach the game.
#include <SDL.h>

namespace vessar::platform {
class Engine;
class SceneObject;
}  // namespace vessar::platform

namespace vessar::frontend {

class Window;

class DebugOverlay {
 public:
  // Needs the window's GL context current.
  explicit DebugOverlay(const Window& window);
  ~DebugOverlay();
  DebugOverlay(const DebugOverlay&) = delete;
  DebugOverlay& operator=(const DebugOverlay&) = delete;

  bool shown() const { return shown_; }
  void Show(bool shown) { shown_ = shown; }
  // F1 toggles the overlay; while shown, it hears every event. Returns whether the event is the
  // overlay's alone (F1, or input over the overlay's windows).
  bool Take(const SDL_Event& event);
  // Draws over everything; `pictureMs` is the real time the last picture took.
  void Draw(const platform::Engine& engine, double pictureMs);

 private:
  void DrawObject(const platform::SceneObject& object);

  bool shown_ = false;
};

}  // namespace vessar::frontend
