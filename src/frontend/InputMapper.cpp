/*
 * Translates SDL events one at a time in Map, appending engine events to the caller's list. The
 * lists of held keys and buttons act as a filter: a press of something already held, or a release
 * of something not held, produces nothing. ReleaseAll reports everything held as let go and
 * empties those lists, so real releases arriving afterwards are dropped by the same filter.
 * Positions are converted with the sizes last given to SetSize, or taken from a resize event, so
 * these must match the window for the pointer to land correctly.
 */
#include "frontend/InputMapper.h"

#include <algorithm>

namespace vessar::frontend {

using platform::InputEvent;
using platform::Key;
using platform::Vec2;

// Letters, 1 to 9 and F1 to F12 are mapped by their offset from the first of the run, so the
// engine's Key values must stay consecutive in the same order. For example, SDL_SCANCODE_D is 3
// past A and becomes Key::A + 3.
Key InputMapper::KeyOf(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Alpha1) + (s - SDL_SCANCODE_1));
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
  switch (s) {
    // SDL places 0 after 9, so it falls outside the run starting at 1 and needs its own case.
    case SDL_SCANCODE_0: return Key::Alpha0;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN: return Key::Return;
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_UP: return Key::UpArrow;
    case SDL_SCANCODE_DOWN: return Key::DownArrow;
    case SDL_SCANCODE_LEFT: return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT: return Key::RightArrow;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftControl;
    case SDL_SCANCODE_RCTRL: return Key::RightControl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    default: return Key::None;
  }
}

void InputMapper::SetSize(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  // Sizes are kept at 1 or more because the window size is a divisor in every conversion, and a
  // minimised window may report zero.
  windowWidth_ = std::max(1, windowWidth);
  windowHeight_ = std::max(1, windowHeight);
  drawableWidth_ = std::max(1, drawableWidth);
  drawableHeight_ = std::max(1, drawableHeight);
}

// The pointer keeps its place when the lock changes. Locked motion goes on from there, and the
// first unlocked motion sets it to the real position again.
void InputMapper::SetPointerLocked(bool locked) { locked_ = locked; }

// With a 1280 by 720 window and a 2560 by 1440 drawable, the window point (100, 50) becomes (200,
// 1340): both axes are doubled, then y is counted from the bottom.
Vec2 InputMapper::ToEngine(float windowX, float windowY) const {
  const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
  const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
  return {windowX * sx, static_cast<float>(drawableHeight_) - windowY * sy};
}

// Returns an index into fingers_, or -1 for an unknown finger when create is false. The index
// holds only until the next erase. Engine ids come from a running counter, so a new touch gets a
// fresh id even if SDL uses its own id again.
int InputMapper::FingerSlot(SDL_FingerID id, bool create) {
  for (std::size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i].sdl == id) return static_cast<int>(i);
  if (!create) return -1;
  fingers_.push_back({id, nextFinger_++, Vec2(0.0f)});
  return static_cast<int>(fingers_.size() - 1);
}

void InputMapper::Map(const SDL_Event& e, std::vector<InputEvent>& out) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is no new press; the engine sees one change down and one change up.
      if (e.key.repeat) return;
      const Key key = KeyOf(e.key.keysym.scancode);
      if (key == Key::None) return;
      const bool down = e.type == SDL_KEYDOWN;
      const auto held = std::find(keysHeld_.begin(), keysHeld_.end(), key);
      // Drops the event when the key is already in the state it reports. Past this line, a release
      // is sure to have found an entry, which makes the erase below valid.
      if (down == (held != keysHeld_.end())) return;
      if (down) {
        keysHeld_.push_back(key);
      } else {
        keysHeld_.erase(held);
      }
      out.push_back(InputEvent::KeyChange(key, down));
      return;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // the finger reports itself
      if (locked_) {
        const Vec2 scale(static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_),
                         static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_));
        // Relative motion is added up without limits, so a locked pointer can leave the window's
        // bounds and turning is never stopped by an edge. The y step is negated because SDL counts
        // it downwards.
        pointer_ += Vec2(static_cast<float>(e.motion.xrel) * scale.x, -static_cast<float>(e.motion.yrel) * scale.y);
      } else {
        pointer_ = ToEngine(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      }
      out.push_back(InputEvent::Mouse(pointer_));
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      int button = -1;
      switch (e.button.button) {
        case SDL_BUTTON_LEFT: button = platform::Input::kMouseLeft; break;
        case SDL_BUTTON_RIGHT: button = platform::Input::kMouseRight; break;
        case SDL_BUTTON_MIDDLE: button = platform::Input::kMouseMiddle; break;
        case SDL_BUTTON_X1: button = 3; break;
        case SDL_BUTTON_X2: button = 4; break;
        default: return;
      }
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const auto held = std::find(buttonsHeld_.begin(), buttonsHeld_.end(), button);
      if (down == (held != buttonsHeld_.end())) return;
      if (down) {
        buttonsHeld_.push_back(button);
      } else {
        buttonsHeld_.erase(held);
      }
      // While locked, a click leaves the pointer at its accumulated place; taking the event's
      // position would make it jump.
      if (!locked_) {
        // The press happens where the button was, even without a motion event before it.
        pointer_ = ToEngine(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        out.push_back(InputEvent::Mouse(pointer_));
      }
      out.push_back(InputEvent::Button(button, down));
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      float notches = e.wheel.preciseY;
      // SDL marks a reversed wheel direction instead of undoing it, so the sign is turned back
      // here. A purely sideways scroll has no vertical part and sends nothing.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches != 0.0f) out.push_back(InputEvent::Scroll(notches));
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Only a finger going down may create an entry, so motion or lifting after ReleaseAll is
      // ignored until the finger touches again.
      const int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (slot < 0) return;  // a finger that went down before the window saw it
      // Finger positions are fractions of the window.
      const Vec2 at(e.tfinger.x * static_cast<float>(drawableWidth_),
                    (1.0f - e.tfinger.y) * static_cast<float>(drawableHeight_));
      Finger& finger = fingers_[static_cast<std::size_t>(slot)];
      finger.position = at;
      const platform::TouchEvent what = e.type == SDL_FINGERDOWN   ? platform::TouchEvent::Down
                                        : e.type == SDL_FINGERUP ? platform::TouchEvent::Up
                                                                 : platform::TouchEvent::Move;
      out.push_back(InputEvent::Finger(finger.id, what, at));
      // The entry goes last, because the reference to it is still needed for the event above.
      if (e.type == SDL_FINGERUP) fingers_.erase(fingers_.begin() + slot);
      return;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // The event carries the size in window units only, so the present pixel ratio is carried
        // over. It must be read before SetSize replaces the sizes. At a ratio of 1.5, a new width
        // of 801 gives 1201.5, rounded to 1202 pixels.
        const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
        const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
        const int w = std::max(1, e.window.data1), h = std::max(1, e.window.data2);
        SetSize(w, h, std::max(1, static_cast<int>(static_cast<float>(w) * sx + 0.5f)),
                std::max(1, static_cast<int>(static_cast<float>(h) * sy + 0.5f)));
        out.push_back(InputEvent::ScreenSize(drawableWidth_, drawableHeight_));
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        ReleaseAll(out);
      }
      return;
    default:
      return;
  }
}

// Touches end with Cancel, not Up, at their last known position, so the engine can tell an
// interrupted touch from a lifted finger.
void InputMapper::ReleaseAll(std::vector<InputEvent>& out) {
  for (const Key key : keysHeld_) out.push_back(InputEvent::KeyChange(key, false));
  for (const int button : buttonsHeld_) out.push_back(InputEvent::Button(button, false));
  for (const Finger& finger : fingers_)
    out.push_back(InputEvent::Finger(finger.id, platform::TouchEvent::Cancel, finger.position));
  keysHeld_.clear();
  buttonsHeld_.clear();
  fingers_.clear();
}

}  // namespace vessar::frontend
