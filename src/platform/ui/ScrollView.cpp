/*
 * Turns drags and wheel notches into a scroll offset in the object's own units. Both handlers go
 * through SetOffset, which requests a layout only when the offset changes.
 */
#include "platform/ui/ScrollView.h"

#include "platform/Transform.h"

namespace vessar::platform {

void ScrollView::DescribeFields(FieldList<ScrollView>& f) {
  f.Add("content", &ScrollView::content, "the rectangle that scrolls");
  f.Add("horizontal", &ScrollView::horizontal, "scrolls sideways");
  f.Add("vertical", &ScrollView::vertical, "scrolls up and down");
  f.Add("wheelStep", &ScrollView::wheelStep, "units scrolled per wheel notch");
  f.Add("offset", &ScrollView::offset_, "how far the content is scrolled");
}

void ScrollView::SetOffset(const Vec2& offset) {
  if (offset_ == offset) return;
  offset_ = offset;
  MarkLayoutDirty();
}

void ScrollView::OnDrag(const PointerEvent& e) {
  const RectTransform* rect = transform().rect();
  if (!rect) return;
  // Pointer movement arrives in screen pixels, so a drag of 30 pixels at 2 pixels per unit scrolls
  // 15 units. An axis with a scale of zero is skipped, which avoids dividing by it.
  const Vec2 ppu = rect->pixelsPerUnit();
  Vec2 next = offset_;
  if (horizontal && ppu.x > 0.0f) next.x += e.delta.x / ppu.x;
  if (vertical && ppu.y > 0.0f) next.y += e.delta.y / ppu.y;
  SetOffset(next);
}

void ScrollView::OnWheel(const PointerEvent& e) {
  // A notch away from the user scrolls back up, as text views do.
  if (vertical) {
    // Vertical scrolling takes the wheel when both axes are on; the sideways branch is for views
    // that scroll only that way.
    SetOffset({offset_.x, offset_.y - e.wheel * wheelStep});
  } else if (horizontal) {
    SetOffset({offset_.x - e.wheel * wheelStep, offset_.y});
  }
}

}  // namespace vessar::platform
