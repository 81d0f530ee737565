/*
 * Keeps a label's string and breaks it into lines when somebody asks for them. Changing the string
 * raises a version number; lines() compares it, with the size, width and wrap flag, against what
 * the kept lines were measured for, and textSize() builds on that result.
 */
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/Transform.h"
#include "platform/ui/RectTransform.h"

namespace vessar::platform {

void Text::DescribeFields(FieldList<Text>& f) {
  f.Add("text", &Text::text_, "the string shown (\n breaks a line)");
  f.Add("fontSize", &Text::fontSize, "glyph height in interface units");
  f.Add("color", &Text::color, "colour of the glyphs");
  f.Add("alignment", &Text::alignment, "where the text sits in its rectangle");
  f.Add("wrap", &Text::wrap, "long lines break at the rectangle's width");
  f.Add("lineSpacing", &Text::lineSpacing, "distance between lines, as a multiple of the font size");
  f.Add("pointerTarget", &Text::pointerTarget_, "the pointer can hit this text");
}

void Text::SetText(std::string_view text) {
  if (text_ == text) return;
  text_.assign(text);
  ++version_;
}

void Text::SetPointerTarget(bool on) {
  if (pointerTarget_ == on) return;
  pointerTarget_ = on;
  MarkLayoutDirty();
}

const std::vector<TextLine>& Text::lines() const {
  const RectTransform* rect = transform().rect();
  // Width 0 asks for no wrapping; a rectangle not yet laid out gives it too.
  const float width = wrap && rect && rect->laidOut() ? rect->rectSize().x : 0.0f;
  const int size = std::max(0, fontSize);
  // The first call measures even an empty string, because measuredVersion_ starts at the largest
  // 64-bit value and version_ at 0.
  if (measuredVersion_ != version_ || measuredSize_ != size || measuredWidth_ != width || measuredWrap_ != wrap) {
    Font::Default().BreakLines(text_, static_cast<float>(size), width, lines_);
    measuredVersion_ = version_;
    measuredSize_ = size;
    measuredWidth_ = width;
    measuredWrap_ = wrap;
  }
  return lines_;
}

float Text::lineHeight() const {
  return Font::Default().LineHeight(static_cast<float>(std::max(0, fontSize))) * lineSpacing;
}

Vec2 Text::textSize() const {
  float width = 0.0f;
  for (const TextLine& line : lines()) width = std::max(width, line.width);
  return {width, lineHeight() * static_cast<float>(lines().size())};
}

}  // namespace vessar::platform
