#pragma once
// A clickable widget: normal, hover, pressed or disabled, with a tint for each that the front
// end applies to the button's own image. A click (pointer up over the button that saw the down)
// runs the authored calls in order, then the code handler. A button that is not interactable,
// by itself or through an opacity group, still takes the pointer but does nothing.
#include <functional>
#include <vector>

#include "platform/FieldRegistry.h"
#include "platform/Math.h"
#include "platform/ui/Binding.h"
#include "platform/ui/PointerListener.h"
#include "platform/ui/Widget.h"

namespace vessar::platform {

enum class ButtonState { Normal, Hover, Pressed, Disabled };

// A handler set from code: a copy (a cloned widget) starts without one, since the handler
// usually captures the original.
template <class Signature>
struct CodeHandler {
  std::function<Signature> call;
  CodeHandler() = default;
  CodeHandler(const CodeHandler&) {}
  CodeHandler& operator=(const CodeHandler&) { return *this; }
  CodeHandler& operator=(std::function<Signature> f) {
    call = std::move(f);
    return *this;
  }
};

class Button final : public Widget, public PointerListener {
  VESSAR_COMPONENT(Button)

 public:
  Button() = default;
  // A clone starts with no pointer over it or on it.
  Button(const Button& other)
      : Widget(other),
        PointerListener(other),
        interactable(other.interactable),
        normalColor(other.normalColor),
        hoverColor(other.hoverColor),
        pressedColor(other.pressedColor),
        disabledColor(other.disabledColor),
        onClick(other.onClick) {}

  static void DescribeFields(FieldList<Button>& f);

  bool interactable = true;
  Color normalColor{1.0f};
  Color hoverColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  std::vector<Binding> onClick;
  CodeHandler<void()> clickHandler;

  // Interactable here and in every opacity group above (as of the last layout).
  bool IsInteractable() const;
  ButtonState state() const;
  const Color& tint() const;
  // Runs what a click runs, as if the player clicked (does nothing when not interactable).
  void Click();

  std::uint8_t PointerKinds() const override { return kPointerHover | kPointerDown | kPointerUp | kPointerClick; }
  void OnPointerEnter(const PointerEvent& e) override;
  void OnPointerExit(const PointerEvent& e) override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent& e) override;
  void OnDeactivate() override;

 private:
  int hovering_ = 0;  // pointers over it
  int pressing_ = 0;  // pointers held down on it
};

}  // namespace vessar::platform
