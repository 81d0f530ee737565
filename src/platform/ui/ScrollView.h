#pragma once
// A viewport that clips its subtree to its rectangle and moves its content rectangle by an
// offset, dragged by the pointer or turned by the wheel. The offset is kept so that the content
// covers the viewport where it can (content smaller than the viewport sits at its upper-left).
#include "platform/FieldRegistry.h"
#include "platform/Ref.h"
#include "platform/ui/PointerListener.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widget.h"

namespace vessar::platform {

class ScrollView final : public Widget, public PointerListener {
  VESSAR_COMPONENT(ScrollView)

 public:
  static void DescribeFields(FieldList<ScrollView>& f);

  // A child of the viewport.
  Ref<RectTransform> content;
  bool horizontal = false;
  bool vertical = true;
  float wheelStep = 30.0f;  // own units per wheel notch

  // How far the content is moved from where its anchors put it, in the viewport's units; y
  // positive moves it up (showing what lies further down).
  const Vec2& offset() const { return offset_; }
  void SetOffset(const Vec2& offset);

  WidgetRole role() const override { return WidgetRole::Scroll; }
  std::uint8_t PointerKinds() const override { return kPointerDrag | kPointerWheel; }
  void OnDrag(const PointerEvent& e) override;
  void OnWheel(const PointerEvent& e) override;

 private:
  friend class Ui;
  Vec2 offset_{0.0f};
};

}  // namespace vessar::platform
