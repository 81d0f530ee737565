#pragma once
// Places the children in cells of one size, row by row from the upper-left corner, with a fixed
// number of columns (at least 1), spacing between cells and padding inside the rectangle. Every
// child takes the cell's size.
#include "platform/FieldRegistry.h"
#include "platform/ui/LayoutGroup.h"

namespace vessar::platform {

class GridLayout final : public LayoutGroup {
  VESSAR_COMPONENT(GridLayout)

 public:
  static void DescribeFields(FieldList<GridLayout>& f);

  const Vec2& cellSize() const { return cellSize_; }
  const Vec2& spacing() const { return spacing_; }
  const Vec4& padding() const { return padding_; }
  // Read as at least 1.
  int columnCount() const { return columnCount_ < 1 ? 1 : columnCount_; }
  void SetCellSize(const Vec2& size);
  void SetSpacing(const Vec2& spacing);
  void SetPadding(const Vec4& padding);
  void SetColumnCount(int count);

  void BeginLayout(const Vec2& area, int count, const Vec2& total) override;
  Rect NextCell(const Vec2& childSize) override;

 private:
  Vec2 cellSize_{100.0f};
  Vec2 spacing_{0.0f};
  Vec4 padding_{0.0f};
  int columnCount_ = 2;

  // The pass in progress.
  Vec2 area_{0.0f};
  int index_ = 0;
};

}  // namespace vessar::platform
