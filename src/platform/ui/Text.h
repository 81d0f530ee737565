#pragma once
// A text label: a string with '\n' line breaks, an integer font size, a colour, an alignment in
// its rectangle and, when wrapping, breaks between words to fit the rectangle's width. Lines are
// measured with the interface font (Font) and kept until the text, size or width changes.
#include <string>
#include <string_view>
#include <vector>

#include "platform/FieldRegistry.h"
#include "platform/Math.h"
#include "platform/ui/Font.h"
#include "platform/ui/Widget.h"

namespace vessar::platform {

enum class TextAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

class Text final : public Widget {
  VESSAR_COMPONENT(Text)

 public:
  static void DescribeFields(FieldList<Text>& f);

  int fontSize = 14;
  Color color{0.2f, 0.2f, 0.2f, 1.0f};
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1.0f;  // a multiple of the font's line height

  const std::string& text() const { return text_; }
  void SetText(std::string_view text);

  bool pointerTarget() const { return pointerTarget_; }
  void SetPointerTarget(bool on);

  // The lines as laid out in the rectangle's current width (no wrapping before the first layout
  // pass has given it one).
  const std::vector<TextLine>& lines() const;
  // Width of the widest line and height of all lines, in the label's own units.
  Vec2 textSize() const;
  float lineHeight() const;

  WidgetRole role() const override { return WidgetRole::Text; }

 private:
  std::string text_;
  bool pointerTarget_ = false;

  // What the kept lines were measured for.
  mutable std::vector<TextLine> lines_;
  mutable std::uint64_t measuredVersion_ = ~0ull;
  mutable int measuredSize_ = -1;
  mutable float measuredWidth_ = -1.0f;
  mutable bool measuredWrap_ = false;
  std::uint64_t version_ = 0;
};

}  // namespace vessar::platform

VESSAR_ENUM_NAMES(vessar::platform::TextAlignment, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft",
                  "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight")
