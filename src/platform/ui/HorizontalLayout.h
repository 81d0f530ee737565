#pragma once
// Places the children side by side, left to right, each at its own size, with spacing between
// them and padding inside the rectangle. The row as a whole, and each child across it, sits
// where the child alignment says (upper left, middle center, ...).
#include "platform/FieldRegistry.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"

namespace vessar::platform {

class HorizontalLayout final : public LayoutGroup {
  VESSAR_COMPONENT(HorizontalLayout)

 public:
  static void DescribeFields(FieldList<HorizontalLayout>& f);

  float spacing() const { return spacing_; }
  const Vec4& padding() const { return padding_; }
  TextAlignment childAlignment() const { return childAlignment_; }
  void SetSpacing(float spacing);
  void SetPadding(const Vec4& padding);
  void SetChildAlignment(TextAlignment alignment);

  void BeginLayout(const Vec2& area, int count, const Vec2& total) override;
  Rect NextCell(const Vec2& childSize) override;

 private:
  float spacing_ = 0.0f;
  Vec4 padding_{0.0f};
  TextAlignment childAlignment_ = TextAlignment::UpperLeft;

  // The pass in progress.
  Vec2 area_{0.0f};
  float cursor_ = 0.0f;
};

}  // namespace vessar::platform
