/*
 * Lays children in a row by moving a cursor to the right. BeginLayout works out where the whole
 * row starts from the summed child widths, and each NextCell call then places one child at the
 * cursor, so calls must follow sibling order after BeginLayout.
 */
#include "platform/ui/HorizontalLayout.h"

namespace vessar::platform {
namespace {

// 0 left or lower, 0.5 middle, 1 right or upper.
float AlignX(TextAlignment a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// Both helpers read the alignment as a number counted row by row, three to a row from the top: 7
// gives 7 % 3 = 1, so x is 0.5, and 7 / 3 = 2, so y is 0.
float AlignY(TextAlignment a) { return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace

void HorizontalLayout::DescribeFields(FieldList<HorizontalLayout>& f) {
  f.Add("spacing", &HorizontalLayout::spacing_, "gap between children");
  f.Add("padding", &HorizontalLayout::padding_, "space inside the edges");
  f.Add("childAlignment", &HorizontalLayout::childAlignment_, "where the row sits in the rectangle");
}

void HorizontalLayout::SetSpacing(float spacing) {
  spacing_ = spacing;
  MarkLayoutDirty();
}

void HorizontalLayout::SetPadding(const Vec4& padding) {
  padding_ = padding;
  MarkLayoutDirty();
}

void HorizontalLayout::SetChildAlignment(TextAlignment alignment) {
  childAlignment_ = alignment;
  MarkLayoutDirty();
}

void HorizontalLayout::BeginLayout(const Vec2& area, int count, const Vec2& total) {
  area_ = area;
  const float inner = area.x - Padding::Left(padding_) - Padding::Right(padding_);
  // There is one gap fewer than children, and none for an empty row.
  const float row = total.x + spacing_ * static_cast<float>(count > 0 ? count - 1 : 0);
  // The spare width is shared out by the alignment. Area 300, padding 10 on both sides, three
  // children totalling 200 and spacing 10 give inner 280 and row 220, so a centred row starts at
  // 10 + 60 * 0.5 = 40. A row wider than the inner width makes the spare negative, and a centred
  // one then overhangs both sides equally.
  cursor_ = Padding::Left(padding_) + (inner - row) * AlignX(childAlignment_);
}

Rect HorizontalLayout::NextCell(const Vec2& childSize) {
  const float inner = area_.y - Padding::Top(padding_) - Padding::Bottom(padding_);
  // Each child is aligned on its own height, so children of different heights may start at
  // different y.
  const float y = Padding::Bottom(padding_) + (inner - childSize.y) * AlignY(childAlignment_);
  Rect cell{{cursor_, y}, {cursor_ + childSize.x, y + childSize.y}};
  cursor_ += childSize.x + spacing_;
  return cell;
}

}  // namespace vessar::platform
