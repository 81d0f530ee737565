#pragma once
// Input state of the current frame: keys, mouse, touches and axes.
//
// Front ends and tests queue events at any time; BeginFrame (phase 3 of every frame) turns the
// queue into this frame's state. "Down" and "Up" hold for exactly one frame. A touch shows
// Began in its first frame, then Moved or Stationary, then Ended (or Canceled) for one frame,
// and is gone the frame after. When one input changes twice within a frame (a key pressed and
// released, a touch begun and lifted), the second change waits for the next frame, so no press
// is lost. Screen positions are pixels with the origin at the bottom-left corner.
#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace vessar::platform {

enum class Key : std::uint8_t {
  None,
  Escape, Space, Return, Tab, Backspace, Delete,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

// "Escape", "Space", "UpArrow", "A", "Alpha1", "F5", ...; KeyFromName ignores case and gives
// Key::None for an unknown name.
std::string_view KeyName(Key key);
Key KeyFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = -1;
  TouchPhase phase = TouchPhase::Canceled;
  Vec2 position{0.0f};
  Vec2 deltaPosition{0.0f};  // since the previous frame
};

// What a front end reports about a finger.
enum class TouchEvent { Down, Move, Up, Cancel };

class Input {
 public:
  static constexpr int kMouseLeft = 0;
  static constexpr int kMouseRight = 1;
  static constexpr int kMouseMiddle = 2;
  static constexpr int kMouseButtons = 5;

  // --- Injection (front ends and tests) ---
  void QueueKey(Key key, bool down);
  void QueueMouseMove(const Vec2& position);
  void QueueMouseButton(int button, bool down);
  // Wheel notches, positive away from the user.
  void QueueScroll(float notches);
  void QueueTouch(int fingerId, TouchEvent event, const Vec2& position);
  // Turns the events queued since the last frame into this frame's state.
  void BeginFrame();

  // --- State of this frame ---
  bool KeyHeld(Key key) const { return Bit(held_, key); }
  bool KeyPressed(Key key) const { return Bit(down_, key); }
  bool KeyReleased(Key key) const { return Bit(up_, key); }

  bool ButtonHeld(int button) const { return Valid(button) && buttonsHeld_[button]; }
  bool ButtonPressed(int button) const { return Valid(button) && buttonsDown_[button]; }
  bool ButtonReleased(int button) const { return Valid(button) && buttonsUp_[button]; }
  // (x, y, 0) in pixels.
  Vec3 pointerPosition() const { return {mouse_.x, mouse_.y, 0.0f}; }
  Vec2 mouseDelta() const { return mouseDelta_; }
  // Whether a mouse has reported anything yet; a touch screen has no mouse pointer.
  bool mousePresent() const { return mousePresent_; }
  float mouseScrollDelta() const { return scroll_; }

  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Touches in the order they began. An index out of range logs an error and gives an empty touch.
  const Touch& GetTouch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }
  // The current touch of a finger, or null.
  const Touch* FindTouch(int fingerId) const;

  // "Horizontal" and "Vertical": -1, 0 or 1 from the arrow keys and W A S D. "Mouse X" and
  // "Mouse Y": mouse movement this frame in pixels × mouseSensitivity. "Mouse ScrollWheel":
  // wheel notches this frame × scrollSensitivity. Keys are not smoothed, so Axis and
  // AxisUnsmoothed agree. An unknown name logs an error once and reads 0.
  float Axis(std::string_view name) const;
  float AxisUnsmoothed(std::string_view name) const { return Axis(name); }
  float mouseSensitivity = 0.1f;
  float scrollSensitivity = 0.1f;

  // Whether the system pointer is shown; the front end applies it.
  bool cursorVisible() const { return cursorVisible_; }
  void SetCursorVisible(bool visible) { cursorVisible_ = visible; }

 private:
  using KeyBits = std::bitset<static_cast<std::size_t>(Key::Count)>;
  static bool Bit(const KeyBits& bits, Key key) {
    return key > Key::None && key < Key::Count && bits[static_cast<std::size_t>(key)];
  }
  static bool Valid(int button) { return button >= 0 && button < kMouseButtons; }

  enum class EventKind { Key, MouseMove, MouseButton, Scroll, Touch };
  struct Event {
    EventKind kind;
    int code;  // key, button or finger id
    bool down;
    TouchEvent touch;
    Vec2 position;
    float amount;
  };
  // Applies one event; false when it must wait for the next frame.
  bool Apply(const Event& e);
  Touch* FindTouchMutable(int fingerId);

  std::vector<Event> queue_, waiting_;

  KeyBits held_, down_, up_, keysChanged_, keysWaiting_;
  std::bitset<kMouseButtons> buttonsHeld_, buttonsDown_, buttonsUp_, buttonsChanged_, buttonsWaiting_;
  Vec2 mouse_{0.0f};
  Vec2 mouseDelta_{0.0f};
  float scroll_ = 0.0f;

  std::vector<Touch> touches_;
  std::vector<Vec2> touchStart_;       // each touch's position at the start of the frame
  std::vector<int> fingersWaiting_;    // fingers with an event held back to the next frame
  bool cursorVisible_ = true;
  bool mousePresent_ = false;
  mutable std::vector<std::string> unknownAxes_;  // reported once each
};

}  // namespace vessar::platform
