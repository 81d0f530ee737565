#pragma once
// Opacity and pointer switches for a whole subtree: alpha, interactable and blocks-pointer
// multiply down the tree (an inner group cannot undo an outer one). A subtree whose effective
// alpha is 0 does not block the pointer, so a faded-out panel never swallows taps.
#include "platform/FieldRegistry.h"
#include "platform/ui/Widget.h"

namespace vessar::platform {

class OpacityGroup final : public Widget {
  VESSAR_COMPONENT(OpacityGroup)

 public:
  static void DescribeFields(FieldList<OpacityGroup>& f);

  float alpha() const { return alpha_; }
  bool interactable() const { return interactable_; }
  bool blocksPointer() const { return blocksPointer_; }
  void SetAlpha(float alpha);  // clamped to 0..1
  void SetInteractable(bool on);
  void SetBlocksPointer(bool on);

  WidgetRole role() const override { return WidgetRole::Group; }

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksPointer_ = true;
};

}  // namespace vessar::platform
