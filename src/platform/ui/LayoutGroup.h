#pragma once
// Base of the layouts that place the active children of their rectangle themselves, in sibling
// order, instead of the children's own anchors. Inactive children take no place. A child keeps
// its scale (about its pivot) and lays out its own children as usual.
#include "platform/Math.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Widget.h"

namespace vessar::platform {

class LayoutGroup : public Widget {
 public:
  WidgetRole role() const override { return WidgetRole::Layout; }

  // The layout pass: `area` is the own rectangle's size, `count` the children to place and
  // `total` the sum of their widths and of their heights. Then each child's cell in turn, in
  // the own units with the origin at the rectangle's lower-left corner.
  virtual void BeginLayout(const Vec2& area, int count, const Vec2& total) = 0;
  virtual Rect NextCell(const Vec2& childSize) = 0;
};

// Padding is (left, right, top, bottom).
struct Padding {
  static float Left(const Vec4& p) { return p.x; }
  static float Right(const Vec4& p) { return p.y; }
  static float Top(const Vec4& p) { return p.z; }
  static float Bottom(const Vec4& p) { return p.w; }
};

}  // namespace vessar::platform
