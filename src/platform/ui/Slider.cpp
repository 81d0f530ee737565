/*
 * Maps a pointer's x position to a value between two ends and spreads that value onto the anchors
 * of the fill and the handle. A press and a drag both go through SetFromPointer, which stores
 * through SetValue and then makes the change calls if the stored value differs. Activation sends
 * the current value down the same SetValue path, so the parts agree with it before any drag.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/SceneObject.h"

namespace vessar::platform {

void Slider::DescribeFields(FieldList<Slider>& f) {
  f.Add("minValue", &Slider::minValue, "value at the left end");
  f.Add("maxValue", &Slider::maxValue, "value at the right end");
  f.Add("value", &Slider::value_, "the current value");
  f.Add("wholeNumbers", &Slider::wholeNumbers, "the value snaps to whole numbers");
  f.Add("interactable", &Slider::interactable, "the player may drag it");
  f.Add("fillRect", &Slider::fillRect, "rectangle that fills up to the value");
  f.Add("handleRect", &Slider::handleRect, "rectangle that sits at the value");
  f.Add("onValueChanged", &Slider::onValueChanged, "called when the player changes the value");
}

float Slider::Clamp(float value) const {
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  // NaN fails every comparison and would pass through the clamp, so it becomes the lower end
  // first.
  if (std::isnan(value)) value = lo;
  value = glm::clamp(value, lo, hi);
  return wholeNumbers ? std::round(value) : value;
}

// Reversed ends work too: minValue 10, maxValue 0 and value 7.5 give -2.5 / -10 = 0.25.
float Slider::normalizedValue() const {
  const float span = maxValue - minValue;
  return span == 0.0f ? 0.0f : glm::clamp((value_ - minValue) / span, 0.0f, 1.0f);
}

bool Slider::IsInteractable() const {
  const RectTransform* rect = transform().rect();
  return interactable && IsActiveAndEnabled() && (!rect || rect->effectiveInteractable());
}

void Slider::SetValue(float value) {
  value_ = Clamp(value);
  UpdateParts();
}

void Slider::UpdateParts() {
  const float n = normalizedValue();
  if (RectTransform* fill = fillRect.get()) fill->SetAnchors({0.0f, fill->anchorMin().y}, {n, fill->anchorMax().y});
  if (RectTransform* handle = handleRect.get())
    handle->SetAnchors({n, handle->anchorMin().y}, {n, handle->anchorMax().y});
}

void Slider::OnActivate() {
  Widget::OnActivate();
  SetValue(value_);
}

void Slider::SetFromPointer(const Vec2& position) {
  if (!IsInteractable()) return;
  const RectTransform* rect = transform().rect();
  if (!rect || rect->screenRect().width() <= 0.0f) return;
  const Rect& r = rect->screenRect();
  const float n = glm::clamp((position.x - r.min.x) / r.width(), 0.0f, 1.0f);
  const float before = value_;
  SetValue(minValue + n * (maxValue - minValue));
  // Compares what was stored, not the pointer: with whole numbers from 0 to 10, moving from n =
  // 0.52 to 0.54 stores 5 both times and calls nobody.
  if (value_ == before) return;
  for (const Binding& b : onValueChanged) b.Invoke(object().name);
  if (changeHandler.call) changeHandler.call(value_);
}

void Slider::OnPointerDown(const PointerEvent& e) { SetFromPointer(e.position); }
void Slider::OnDrag(const PointerEvent& e) { SetFromPointer(e.position); }

}  // namespace vessar::platform
