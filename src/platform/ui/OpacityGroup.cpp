/*
 * Holds the opacity and pointer switches of a subtree and requests a layout pass when one really
 * changes, because the effective values are results of that pass.
 */
#include "platform/ui/OpacityGroup.h"

#include <cmath>

namespace vessar::platform {

void OpacityGroup::DescribeFields(FieldList<OpacityGroup>& f) {
  f.Add("alpha", &OpacityGroup::alpha_, "opacity of everything below, 0 to 1");
  f.Add("interactable", &OpacityGroup::interactable_, "what is below may be pressed");
  f.Add("blocksPointer", &OpacityGroup::blocksPointer_, "what is below stops the pointer reaching the world");
}

void OpacityGroup::SetAlpha(float alpha) {
  // NaN would pass through the clamp and never equal the stored value, so it becomes 0. Clamping
  // before the comparison means 1.5 on a fully opaque group changes nothing.
  alpha = std::isnan(alpha) ? 0.0f : glm::clamp(alpha, 0.0f, 1.0f);
  if (alpha_ == alpha) return;
  alpha_ = alpha;
  MarkLayoutDirty();
}

void OpacityGroup::SetInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  MarkLayoutDirty();
}

void OpacityGroup::SetBlocksPointer(bool on) {
  if (blocksPointer_ == on) return;
  blocksPointer_ = on;
  MarkLayoutDirty();
}

}  // namespace vessar::platform
