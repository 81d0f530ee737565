#pragma once
// Base of the interface parts that sit beside a RectTransform (images, texts, opacity groups,
// layouts, scroll views, canvases): they tell the layout when they come, go or change what it
// reads, and say which slot of their rectangle they fill.
#include "platform/Component.h"

namespace vessar::platform {

enum class WidgetRole { Canvas, Scaler, Group, Image, Text, Layout, Scroll, Other };

class Widget : public Component {
 public:
  virtual WidgetRole role() const { return WidgetRole::Other; }

  // Subclasses that override these call them first.
  void OnActivate() override;
  void OnDeactivate() override;

 protected:
  // The next layout pass redoes the interface; nothing happens while this part is inactive,
  // since its activation marks the layout anyway.
  void MarkLayoutDirty() const;
};

}  // namespace vessar::platform
