/*
 * Walks a fixed-size grid, turning a running child index into a row and a column and those into a
 * cell rectangle. BeginLayout must come first in each pass, since it stores the area and resets
 * the index that NextCell advances. The setters only store a value and request a new layout.
 */
#include "platform/ui/GridLayout.h"

namespace vessar::platform {

void GridLayout::DescribeFields(FieldList<GridLayout>& f) {
  f.Add("cellSize", &GridLayout::cellSize_, "size each child is given");
  f.Add("spacing", &GridLayout::spacing_, "gap between cells");
  f.Add("padding", &GridLayout::padding_, "space inside the edges");
  f.Add("columnCount", &GridLayout::columnCount_, "children per row (at least 1)");
}

void GridLayout::SetCellSize(const Vec2& size) {
  cellSize_ = size;
  MarkLayoutDirty();
}

void GridLayout::SetSpacing(const Vec2& spacing) {
  spacing_ = spacing;
  MarkLayoutDirty();
}

void GridLayout::SetPadding(const Vec4& padding) {
  padding_ = padding;
  MarkLayoutDirty();
}

// Stored as given; columnCount() reads values below 1 as 1, which keeps the division in NextCell
// away from zero.
void GridLayout::SetColumnCount(int count) {
  columnCount_ = count;
  MarkLayoutDirty();
}

void GridLayout::BeginLayout(const Vec2& area, int /*count*/, const Vec2& /*total*/) {
  area_ = area;
  index_ = 0;
}

Rect GridLayout::NextCell(const Vec2& /*childSize*/) {
  const int columns = columnCount();
  const int row = index_ / columns;
  const int column = index_ % columns;
  ++index_;
  const float x = Padding::Left(padding_) + static_cast<float>(column) * (cellSize_.x + spacing_.x);
  // Rows go downwards while y points up, so tops are measured from the area's upper edge. With
  // cells of 100, spacing 10, no padding, two columns and an area 300 high, index 3 is row 1,
  // column 1: x = 110, top = 190, and the cell spans (110, 90) to (210, 190).
  const float top = area_.y - Padding::Top(padding_) - static_cast<float>(row) * (cellSize_.y + spacing_.y);
  return {{x, top - cellSize_.y}, {x + cellSize_.x, top}};
}

}  // namespace vessar::platform
