/*
 * Derives the button's look from pointer counts and runs its click. Pointer events only change two
 * counters or call Click; state() works out the result on request from those counters and
 * IsInteractable(), and tint() maps it to a color. The handlers count while the button is disabled
 * too, so one enabled under a resting pointer shows Hover at once.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace vessar::platform {

void Button::DescribeFields(FieldList<Button>& f) {
  f.Add("interactable", &Button::interactable, "the player may press it");
  f.Add("normalColor", &Button::normalColor, "tint at rest");
  f.Add("hoverColor", &Button::hoverColor, "tint under the pointer");
  f.Add("pressedColor", &Button::pressedColor, "tint while pressed");
  f.Add("disabledColor", &Button::disabledColor, "tint when not interactable");
  f.Add("onClick", &Button::onClick, "the calls made when it is clicked");
  f.Operation("Click", &Button::Click);
}

bool Button::IsInteractable() const {
  const RectTransform* rect = transform().rect();
  return interactable && IsActiveAndEnabled() && (!rect || rect->effectiveInteractable());
}

ButtonState Button::state() const {
  // The order is the precedence: a button both held and hovered is Pressed, and a disabled one
  // ignores both counts.
  if (!IsInteractable()) return ButtonState::Disabled;
  if (pressing_ > 0) return ButtonState::Pressed;
  if (hovering_ > 0) return ButtonState::Hover;
  return ButtonState::Normal;
}

const Color& Button::tint() const {
  switch (state()) {
    case ButtonState::Normal: return normalColor;
    case ButtonState::Hover: return hoverColor;
    case ButtonState::Pressed: return pressedColor;
    case ButtonState::Disabled: return disabledColor;
  }
  return normalColor;
}

void Button::Click() {
  if (!IsInteractable()) return;
  for (const Binding& b : onClick) b.Invoke(object().name);
  if (clickHandler.call) clickHandler.call();
}

void Button::OnPointerEnter(const PointerEvent&) { ++hovering_; }
// OnDeactivate zeroes the counts, so an exit may come without a counted enter; at -1 the next
// enter would only reach 0 and show no hover.
void Button::OnPointerExit(const PointerEvent&) { hovering_ = std::max(0, hovering_ - 1); }
void Button::OnPointerDown(const PointerEvent&) { ++pressing_; }
void Button::OnPointerUp(const PointerEvent&) { pressing_ = std::max(0, pressing_ - 1); }
void Button::OnPointerClick(const PointerEvent&) { Click(); }

void Button::OnDeactivate() {
  Widget::OnDeactivate();
  hovering_ = 0;
  pressing_ = 0;
}

}  // namespace vessar::platform
