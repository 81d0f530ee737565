/*
 * Turns queued input events into a per-frame picture of keys, mouse and touches. The Queue
 * functions only record; BeginFrame clears last frame's changes and replays the queue in order
 * through Apply, and the query functions read the result until the next BeginFrame. A key, button
 * or finger whose next event would hide what this frame already shows has that event held back, so
 * a press and release arriving together appear on two successive frames.
 */
#include "platform/Input.h"

#include <algorithm>
#include <cctype>

#include "platform/Log.h"

namespace vessar::platform {
namespace {

// Indexed by the numeric value of Key, so the order here must follow the enum. An entry missing at
// the end would compile and leave an empty name.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "None",
    "Escape", "Space", "Return", "Tab", "Backspace", "Delete",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // Comparing sizes first keeps std::equal from running past the end of `b`. The casts are needed
  // because tolower is undefined for negative char values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::string_view KeyName(Key key) {
  const auto i = static_cast<std::size_t>(key);
  return i < kKeyNames.size() ? kKeyNames[i] : "None";
}

Key KeyFromName(std::string_view name) {
  // Starts at 1 to skip "None", which gives the same Key::None as an unknown name.
  for (std::size_t i = 1; i < kKeyNames.size(); ++i)
    if (SameIgnoringCase(kKeyNames[i], name)) return static_cast<Key>(i);
  return Key::None;
}

void Input::QueueKey(Key key, bool down) {
  // The event's slots are filled in order; TouchEvent::Down is mere filler here, as Apply reads
  // `touch` only for touch events.
  queue_.push_back({EventKind::Key, static_cast<int>(key), down, TouchEvent::Down, {}, 0.0f});
}

void Input::QueueMouseMove(const Vec2& position) {
  queue_.push_back({EventKind::MouseMove, 0, false, TouchEvent::Down, position, 0.0f});
}

void Input::QueueMouseButton(int button, bool down) {
  queue_.push_back({EventKind::MouseButton, button, down, TouchEvent::Down, {}, 0.0f});
}

void Input::QueueScroll(float notches) {
  queue_.push_back({EventKind::Scroll, 0, false, TouchEvent::Down, {}, notches});
}

void Input::QueueTouch(int fingerId, TouchEvent event, const Vec2& position) {
  queue_.push_back({EventKind::Touch, fingerId, false, event, position, 0.0f});
}

// The pointer goes stale once touches_ grows or is compacted.
Touch* Input::FindTouchMutable(int fingerId) {
  for (Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

const Touch* Input::FindTouch(int fingerId) const {
  for (const Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

const Touch& Input::GetTouch(int index) const {
  // A bad index is logged on each call and answered with a shared default Touch, so the caller
  // always gets a valid reference.
  if (index < 0 || index >= touchCount()) {
    Log::Error(fmt::format("Input.GetTouch: index {} is out of range (touchCount {})", index, touchCount()));
    static const Touch none;
    return none;
  }
  return touches_[static_cast<std::size_t>(index)];
}

// Returns false only to have the event kept for the next frame. True means it is finished with,
// even if it was ignored.
bool Input::Apply(const Event& e) {
  if (e.kind == EventKind::MouseMove || e.kind == EventKind::MouseButton || e.kind == EventKind::Scroll)
    mousePresent_ = true;
  switch (e.kind) {
    case EventKind::MouseMove:
      mouse_ = e.position;
      return true;
    case EventKind::Scroll:
      // Scrolls within a frame add up, whereas for mouse moves the last position wins.
      scroll_ += e.amount;
      return true;
    case EventKind::Key: {
      if (e.code <= 0 || e.code >= static_cast<int>(Key::Count)) return true;
      const auto k = static_cast<std::size_t>(e.code);
      // This test must come before the repeat test. For press, release, press in one frame, the
      // release waits while the key still counts as held, so the second press would be dropped as
      // a repeat. Instead it queues behind the release, and the three take effect on three frames.
      if (keysWaiting_[k]) return false;
      if (held_[k] == e.down) return true;  // key repeat, or a release never pressed
      if (keysChanged_[k]) {
        keysWaiting_[k] = true;
        return false;
      }
      held_[k] = e.down;
      (e.down ? down_ : up_)[k] = true;
      keysChanged_[k] = true;
      return true;
    }
    case EventKind::MouseButton: {
      // Buttons follow the same one-change-per-frame scheme as keys.
      if (!Valid(e.code)) return true;
      const auto b = static_cast<std::size_t>(e.code);
      if (buttonsWaiting_[b]) return false;
      if (buttonsHeld_[b] == e.down) return true;
      if (buttonsChanged_[b]) {
        buttonsWaiting_[b] = true;
        return false;
      }
      buttonsHeld_[b] = e.down;
      (e.down ? buttonsDown_ : buttonsUp_)[b] = true;
      buttonsChanged_[b] = true;
      return true;
    }
    case EventKind::Touch: {
      if (std::find(fingersWaiting_.begin(), fingersWaiting_.end(), e.code) != fingersWaiting_.end()) return false;
      Touch* t = FindTouchMutable(e.code);
      const bool over = t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
      // A touch that began this frame makes any later event wait, except a move to the same
      // position, so Began stays visible for a frame. A finished touch makes only a new Down wait,
      // until its old entry has been removed.
      const bool wait = t && (t->phase == TouchPhase::Began ? e.touch != TouchEvent::Move || t->position != e.position
                                                              : over && e.touch == TouchEvent::Down);
      if (wait) {
        fingersWaiting_.push_back(e.code);
        return false;
      }
      if (!t) {
        if (e.touch == TouchEvent::Down) {
          // touches_ and touchStart_ run in parallel, so both must grow together.
          touches_.push_back({e.code, TouchPhase::Began, e.position, Vec2(0.0f)});
          touchStart_.push_back(e.position);
        }
        return true;  // a move or lift of an unknown finger is stale
      }
      if (over || t->phase == TouchPhase::Began) return true;
      // The delta is measured from the start of the frame, not from the previous event: moves from
      // 10 to 12 and then 15 give 5.
      const Vec2 start = touchStart_[static_cast<std::size_t>(t - touches_.data())];
      t->position = e.position;
      t->deltaPosition = e.position - start;
      if (e.touch == TouchEvent::Up) {
        t->phase = TouchPhase::Ended;
      } else if (e.touch == TouchEvent::Cancel) {
        t->phase = TouchPhase::Canceled;
      } else if (t->deltaPosition != Vec2(0.0f)) {
        t->phase = TouchPhase::Moved;  // a Down for a finger already on the screen moves it too
      }
      return true;
    }
  }
  return true;
}

void Input::BeginFrame() {
  // The held states are not reset here, as they last until a release is applied.
  down_.reset();
  up_.reset();
  keysChanged_.reset();
  keysWaiting_.reset();
  buttonsDown_.reset();
  buttonsUp_.reset();
  buttonsChanged_.reset();
  buttonsWaiting_.reset();
  scroll_ = 0.0f;
  // Taken before the queue is replayed, so that mouseDelta_ covers the whole frame's movement.
  const Vec2 mouseStart = mouse_;

  // Touches that ended last frame are gone; the rest start the frame standing still.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < touches_.size(); ++i) {
    if (touches_[i].phase == TouchPhase::Ended || touches_[i].phase == TouchPhase::Canceled) continue;
    touches_[kept] = touches_[i];
    touches_[kept].phase = TouchPhase::Stationary;
    touches_[kept].deltaPosition = Vec2(0.0f);
    ++kept;
  }
  touches_.resize(kept);
  // Every remaining entry is refilled from its touch just below, so cutting to length is enough
  // even though the touches have shifted.
  touchStart_.resize(kept);
  for (std::size_t i = 0; i < kept; ++i) touchStart_[i] = touches_[i].position;
  fingersWaiting_.clear();

  waiting_.clear();
  // Refused events keep their order, and after the swap they stand ahead of anything queued later.
  for (const Event& e : queue_)
    if (!Apply(e)) waiting_.push_back(e);
  queue_.swap(waiting_);
  mouseDelta_ = mouse_ - mouseStart;
}

float Input::Axis(std::string_view name) const {
  auto pair = [this](Key plusA, Key plusB, Key minusA, Key minusB) {
    // Two keys for the same direction count once, and opposite ones cancel: D with LeftArrow gives
    // 0.
    const bool plus = KeyHeld(plusA) || KeyHeld(plusB);
    const bool minus = KeyHeld(minusA) || KeyHeld(minusB);
    return static_cast<float>(static_cast<int>(plus) - static_cast<int>(minus));
  };
  if (name == "Horizontal") return pair(Key::RightArrow, Key::D, Key::LeftArrow, Key::A);
  if (name == "Vertical") return pair(Key::UpArrow, Key::W, Key::DownArrow, Key::S);
  if (name == "Mouse X") return mouseDelta_.x * mouseSensitivity;
  if (name == "Mouse Y") return mouseDelta_.y * mouseSensitivity;
  if (name == "Mouse ScrollWheel") return scroll_ * scrollSensitivity;
  // Each unknown name is remembered, so an axis polled every frame logs its error once.
  if (std::find(unknownAxes_.begin(), unknownAxes_.end(), name) == unknownAxes_.end()) {
    unknownAxes_.emplace_back(name);
    Log::Error(fmt::format("Input axis '{}' is not set up (known: Horizontal, Vertical, Mouse X, Mouse Y, "
                           "Mouse ScrollWheel)",
                           name));
  }
  return 0.0f;
}

}  // namespace vessar::platform
