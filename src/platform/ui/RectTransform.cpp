/*
 * Holds the authored anchors, pivot and size of an interface rectangle and tells the Ui when its
 * layout is out of date. Changed values ask for a full layout through MarkDirty(), while a moved
 * transform goes through MarkMoved() for this rectangle. The position is not stored here but read
 * from and written to the transform. RefreshParts() finds the active widgets on the same object
 * that a layout pass works with.
 */
#include "platform/ui/RectTransform.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"

namespace vessar::platform {

void RectTransform::DescribeFields(FieldList<RectTransform>& f) {
  f.Add("anchorMin", &RectTransform::anchorMin_, "lower-left anchor, as a fraction of the parent rectangle");
  f.Add("anchorMax", &RectTransform::anchorMax_, "upper-right anchor, as a fraction of the parent rectangle");
  f.Add("pivot", &RectTransform::pivot_, "point of the rectangle that its position places, as a fraction of its size");
  f.Add("size", &RectTransform::size_, "width and height in interface units (added to the anchors' span)");
}

// An inactive rectangle asks for nothing; OnActivate() requests the layout that picks up values
// set in the meantime.
void RectTransform::MarkDirty() const {
  if (IsActiveAndEnabled()) engine().ui().MarkDirty();
}

void RectTransform::TransformChanged() {
  if (IsActiveAndEnabled()) engine().ui().MarkMoved(*this);
}

// Setting an equal value returns early, so code may call the setters every frame without forcing a
// new layout.
void RectTransform::SetAnchorMin(const Vec2& v) {
  if (anchorMin_ == v) return;
  anchorMin_ = v;
  MarkDirty();
}

void RectTransform::SetAnchorMax(const Vec2& v) {
  if (anchorMax_ == v) return;
  anchorMax_ = v;
  MarkDirty();
}

void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
  SetAnchorMin(min);
  SetAnchorMax(max);
}

void RectTransform::SetPivot(const Vec2& v) {
  if (pivot_ == v) return;
  pivot_ = v;
  MarkDirty();
}

void RectTransform::SetSize(const Vec2& v) {
  if (size_ == v) return;
  size_ = v;
  MarkDirty();
}

Vec2 RectTransform::anchoredPosition() const {
  const Vec3& p = transform().localPosition();
  return {p.x, p.y};
}

// Needs no MarkDirty(), since only the transform changes.
void RectTransform::SetAnchoredPosition(const Vec2& p) {
  transform().SetLocalPosition({p.x, p.y, transform().localPosition().z});
}

void RectTransform::OnActivate() {
  transform().SettleAncestors();  // a change above that its transform has yet to hear of
  transform().rect_ = this;
  transform().ForgetBelowUp();
  partsDirty_ = true;
  engine().ui().MarkDirty();
}

// Calls the Ui directly, because MarkDirty() does nothing for a rectangle that is not active. The
// transform keeps its pointer here until OnDestroy().
void RectTransform::OnDeactivate() {
  laidOut_ = false;
  engine().ui().MarkDirty();
}

void RectTransform::OnDestroy() {
  // Clears the pointer only if it is still this one, so that another rectangle registered since is
  // not cut off.
  if (transform().rect_ == this) {
    transform().rect_ = nullptr;
    transform().ForgetBelowUp();
  }
}

// Clears every pointer first, so a part that was removed or disabled leaves none behind. If two
// active widgets share a role, the later one in the component list wins.
void RectTransform::RefreshParts() {
  partsDirty_ = false;
  canvas_ = nullptr;
  scaler_ = nullptr;
  group_ = nullptr;
  image_ = nullptr;
  text_ = nullptr;
  layout_ = nullptr;
  scroll_ = nullptr;
  for (const auto& c : object().components()) {
    if (!c->IsActiveAndEnabled()) continue;
    auto* w = dynamic_cast<Widget*>(c.get());
    if (!w) continue;
    // The static casts trust role(): a widget that reports a role must be of, or derive from, the
    // class cast to here.
    switch (w->role()) {
      case WidgetRole::Canvas: canvas_ = static_cast<Canvas*>(w); break;
      case WidgetRole::Scaler: scaler_ = static_cast<CanvasScaler*>(w); break;
      case WidgetRole::Group: group_ = static_cast<OpacityGroup*>(w); break;
      case WidgetRole::Image: image_ = static_cast<Image*>(w); break;
      case WidgetRole::Text: text_ = static_cast<Text*>(w); break;
      case WidgetRole::Layout: layout_ = static_cast<LayoutGroup*>(w); break;
      case WidgetRole::Scroll: scroll_ = static_cast<ScrollView*>(w); break;
      case WidgetRole::Other: break;
    }
  }
}

}  // namespace vessar::platform
