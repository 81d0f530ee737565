#pragma once
// Turns SDL events into the engine's input events: keys by their place on the keyboard
// (scancodes, so W A S D sit where they are on any layout), mouse buttons, the wheel (positive
// away from the user), touch fingers, and the window's size. Window y counts down from the top;
// the engine's counts up from the bottom, in drawable pixels. Losing the focus lets go of every
// key, button and finger held, so nothing stays stuck down. With the pointer locked (the
// first-person mode) the mouse reports motion only: the engine sees a pointer that moves by it.
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "platform/InputLog.h"

namespace vessar::frontend {

class InputMapper {
 public:
  // Window size in window units and the drawable size in pixels (they differ on dense screens).
  void SetSize(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  void SetPointerLocked(bool locked);

  // Appends the engine events one SDL event stands for (often none).
  void Map(const SDL_Event& event, std::vector<platform::InputEvent>& out);
  // Lets go of everything held.
  void ReleaseAll(std::vector<platform::InputEvent>& out);

  static platform::Key KeyOf(SDL_Scancode scancode);

 private:
  platform::Vec2 ToEngine(float windowX, float windowY) const;
  int FingerSlot(SDL_FingerID id, bool create);

  int windowWidth_ = 1280, windowHeight_ = 720;
  int drawableWidth_ = 1280, drawableHeight_ = 720;
  bool locked_ = false;
  platform::Vec2 pointer_{0.0f};  // where the engine's pointer is
  std::vector<platform::Key> keysHeld_;
  std::vector<int> buttonsHeld_;
  struct Finger {
    SDL_FingerID sdl;
    int id;
    platform::Vec2 position;
  };
  std::vector<Finger> fingers_;
  int nextFinger_ = 0;
};

}  // namespace vessar::frontend
