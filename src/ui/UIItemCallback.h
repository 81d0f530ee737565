#pragma once
// Turns pointer events on a widget into calls: enter and exit with the widget's root, down and
// up with the root and the pointer id (-1 the mouse, fingers their own). Unset calls are skipped.
#include <functional>

#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/ui/PointerListener.h"

namespace vessar {

class UIItemCallback final : public platform::Component, public platform::PointerListener {
  VESSAR_COMPONENT(UIItemCallback)

 public:
  using Callback = std::function<void(platform::SceneObject*)>;
  using CallbackInputDependent = std::function<void(platform::SceneObject*, int)>;

  // A copy hears nothing until its panel sets its calls again.
  UIItemCallback() = default;
  UIItemCallback(const UIItemCallback& other) : platform::Component(other) {}

  void SetEnterCallback(Callback cb) { enterCB = std::move(cb); }
  void SetExitCallback(Callback cb) { exitCB = std::move(cb); }
  void SetDownCallback(CallbackInputDependent cb) { downCB = std::move(cb); }
  void SetUpCallback(CallbackInputDependent cb) { upCB = std::move(cb); }

  std::uint8_t PointerKinds() const override {
    return platform::kPointerHover | platform::kPointerDown | platform::kPointerUp;
  }
  void OnPointerEnter(const platform::PointerEvent&) override {
    if (enterCB) enterCB(&object());
  }
  void OnPointerExit(const platform::PointerEvent&) override {
    if (exitCB) exitCB(&object());
  }
  void OnPointerDown(const platform::PointerEvent& e) override {
    if (downCB) downCB(&object(), e.pointerId);
  }
  void OnPointerUp(const platform::PointerEvent& e) override {
    if (upCB) upCB(&object(), e.pointerId);
  }

  Callback enterCB;
  Callback exitCB;
  CallbackInputDependent downCB;
  CallbackInputDependent upCB;
};

}  // namespace vessar
