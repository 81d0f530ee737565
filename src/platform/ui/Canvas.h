#pragma once
// The root of an interface tree: its rectangle is the whole screen in canvas units (screen
// pixels divided by the scale factor of its CanvasScaler, 1 without one). Canvases are drawn and
// hit in sort order, higher on top; equal orders keep the order they were activated in. A canvas
// below another canvas is a plain rectangle of the outer one.
#include "platform/FieldRegistry.h"
#include "platform/ui/Widget.h"

namespace vessar::platform {

class Canvas final : public Widget {
  VESSAR_COMPONENT(Canvas)

 public:
  static void DescribeFields(FieldList<Canvas>& f) { f.Add("sortOrder", &Canvas::sortOrder, "canvases with a higher order are drawn over lower ones"); }

  int sortOrder = 0;

  WidgetRole role() const override { return WidgetRole::Canvas; }
  // Screen pixels per canvas unit, as of the last layout pass.
  float scaleFactor() const { return scaleFactor_; }

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  friend class Ui;
  float scaleFactor_ = 1.0f;
  int laidOutSortOrder_ = 0;
};

}  // namespace vessar::platform
