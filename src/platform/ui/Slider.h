#pragma once
// A value between a minimum and a maximum, dragged along the slider's width. The fill rectangle
// (if any) stretches from the left to the value and the handle (if any) sits at the value.
// Setting the value from code runs nothing; a drag that changes it runs the authored calls and
// the code handler.
#include <vector>

#include "platform/FieldRegistry.h"
#include "platform/Ref.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerListener.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widget.h"

namespace vessar::platform {

class Slider final : public Widget, public PointerListener {
  VESSAR_COMPONENT(Slider)

 public:
  static void DescribeFields(FieldList<Slider>& f);

  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  bool interactable = true;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  std::vector<Binding> onValueChanged;
  CodeHandler<void(float)> changeHandler;

  float value() const { return value_; }
  // Clamped to the range (and rounded with wholeNumbers); runs no change calls.
  void SetValue(float value);
  // 0 at the minimum, 1 at the maximum.
  float normalizedValue() const;
  bool IsInteractable() const;

  std::uint8_t PointerKinds() const override { return kPointerDown | kPointerDrag; }
  float DragThreshold() const override { return 0.0f; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnActivate() override;

 private:
  float Clamp(float value) const;
  void UpdateParts();
  void SetFromPointer(const Vec2& position);

  float value_ = 0.0f;
};

}  // namespace vessar::platform
