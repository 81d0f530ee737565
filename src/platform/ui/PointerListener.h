#pragma once
// What a component implements to hear the pointer. The Ui hit tests every pointer once per
// frame; each event goes to the nearest component, on the hit object or above it, whose
// PointerKinds() includes that kind of event (so a button's label passes its clicks up to the
// button). The mouse is pointer -1, fingers are their finger ids.
//
//   hover: enter when the pointer comes over, exit when it leaves (a touch: enter on down, exit
//          on up);
//   down / up: the primary button or a finger; up goes to whoever heard the down;
//   click: an up over the same listener that heard the down, without a drag in between;
//   drag: begin once the pointer has moved DragThreshold() pixels while held, then every move,
//         then end on up;
//   wheel: the mouse wheel over the listener.
#include <cstdint>

#include "platform/Math.h"

namespace vessar::platform {

class SceneObject;

enum PointerKind : std::uint8_t {
  kPointerHover = 1 << 0,
  kPointerDown = 1 << 1,
  kPointerUp = 1 << 2,
  kPointerClick = 1 << 3,
  kPointerDrag = 1 << 4,
  kPointerWheel = 1 << 5,
};

struct PointerEvent {
  int pointerId = -1;
  Vec2 position{0.0f};  // screen pixels, origin lower left
  Vec2 delta{0.0f};     // drag: movement since the last event, pixels
  float wheel = 0.0f;   // notches, positive away from the user
  SceneObject* target = nullptr;  // the object hit (this call only)
};

class PointerListener {
 public:
  virtual ~PointerListener() = default;
  virtual std::uint8_t PointerKinds() const = 0;
  virtual float DragThreshold() const { return 10.0f; }

  virtual void OnPointerEnter(const PointerEvent&) {}
  virtual void OnPointerExit(const PointerEvent&) {}
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnDragBegin(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnDragEnd(const PointerEvent&) {}
  virtual void OnWheel(const PointerEvent&) {}
};

}  // namespace vessar::platform
