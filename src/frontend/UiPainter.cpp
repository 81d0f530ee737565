/*
 * Turns the interface's draw list into clipped quads. Paint walks the entries in order and adds an
 * entry's image before its label, so later quads cover earlier ones. Plain rectangles and glyphs
 * end in AddClipped, while images with a sprite go to the icon painter together with their clip.
 * PaintText collects a label's glyphs in glyphs_, a buffer reused between labels, so one painter
 * must not run on two threads at once.
 */
#include "frontend/UiPainter.h"

#include <algorithm>
#include <string_view>

#include "frontend/TextAtlas.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "ui/UITextOverlay.h"

namespace vessar::frontend {

using platform::Color;
using platform::Rect;
using platform::TextAlignment;
using platform::Vec2;

void UiPainter::AddClipped(ScreenQuad q, const Rect& clip, std::vector<ScreenQuad>& quads) {
  const Vec2 lo = glm::max(q.min, clip.min), hi = glm::min(q.max, clip.max);
  // A quad without width or height also ends here, which keeps the divisions by size below from
  // dividing by zero.
  if (lo.x >= hi.x || lo.y >= hi.y) return;
  const Vec2 size = q.max - q.min;
  // Texture coordinates move with the cut edges in proportion.
  const Vec2 du = q.uvMax - q.uvMin;
  // Fractions of the original quad: one from x 100 to 200 cut at 150 gives 0 and 0.5, and keeps
  // the left half of its texture span.
  const Vec2 from = (lo - q.min) / size, to = (hi - q.min) / size;
  const Vec2 uvMin = q.uvMin + du * from, uvMax = q.uvMin + du * to;
  q.min = lo;
  q.max = hi;
  q.uvMin = uvMin;
  q.uvMax = uvMax;
  quads.push_back(q);
}

void UiPainter::Paint(const platform::Ui& ui, std::vector<ScreenQuad>& quads) {
  quads.clear();
  for (const platform::UiEntry& entry : ui.drawList()) {
    if (entry.alpha <= 0.0f || !entry.object) continue;
    const platform::SceneObject& object = *entry.object;
    if (const auto* image = object.Get<platform::Image>(); image && image->enabled()) {
      Color color = image->color;
      if (const auto* button = object.Get<platform::Button>()) color *= button->tint();
      color.w *= entry.alpha;
      // Both texture corners are the same full texel, so the rectangle stays solid however it is
      // cut.
      ScreenQuad q{entry.screen.min, entry.screen.max, atlas_.solidUv(), atlas_.solidUv(), color};
      if (image->type == platform::ImageType::Filled) {
        const float fill = image->fillAmount();
        // A radial fill has no wedge in axis-aligned quads; it shows as a bar rising with it.
        if (image->fillMethod == platform::FillMethod::Horizontal)
          q.max.x = q.min.x + (q.max.x - q.min.x) * fill;
        else
          q.max.y = q.min.y + (q.max.y - q.min.y) * fill;
      }
      if (color.w > 0.0f && !image->sprite.empty()) {
        // The icon keeps its shape; a fill only uncovers part of it.
        icons_.Paint(image->sprite.path, entry.screen, color, entry.clip.Intersect({q.min, q.max}), quads);
      } else if (color.w > 0.0f) {
        AddClipped(q, entry.clip, quads);
      }
    }
    if (const auto* text = object.Get<platform::Text>(); text && text->enabled() && !text->text().empty())
      PaintText(entry, *text, quads);
  }
}

void UiPainter::PaintText(const platform::UiEntry& entry, const platform::Text& text, std::vector<ScreenQuad>& quads) {
  // Pixels per unit of the label: its laid-out rectangle against its own size (canvas scale and
  // transform scales together), else the canvas's factor.
  const Vec2 own = entry.rect ? entry.rect->rectSize() : Vec2(0.0f);
  // A label 200 units wide shown over 300 pixels gives 1.5. Only the width is compared, so uneven
  // scaling follows x.
  float scale = own.x > 0.0f ? entry.screen.width() / own.x : 0.0f;
  if (scale <= 0.0f) scale = entry.canvas ? entry.canvas->scaleFactor() : 1.0f;

  const platform::Font& font = platform::Font::Default();
  const float size = static_cast<float>(std::max(0, text.fontSize));
  const float emPixels = size * scale;
  if (emPixels <= 0.0f) return;
  const std::vector<platform::TextLine>& lines = text.lines();
  const float lineHeight = text.lineHeight() * scale;
  const float block = lineHeight * static_cast<float>(lines.size());
  const Rect& r = entry.screen;

  // The alignment values are read as a 3×3 grid, row by row from the top: 5 gives column 2 and row
  // 1, right-aligned at middle height. Their order in the enum matters.
  const int column = static_cast<int>(text.alignment) % 3, row = static_cast<int>(text.alignment) / 3;
  float top = r.max.y;  // of the first line
  // A block 40 high in a rectangle from 100 to 200 starts at 170 and ends at 130.
  if (row == 1) top = (r.min.y + r.max.y + block) * 0.5f;
  if (row == 2) top = r.min.y + block;
  Color color = text.color;
  color.w *= entry.alpha;
  if (color.w <= 0.0f) return;

  glyphs_.clear();
  float baseline = top - font.Ascent(size) * scale;
  for (const platform::TextLine& line : lines) {
    const float width = line.width * scale;
    float x = r.min.x;
    if (column == 1) x = (r.min.x + r.max.x - width) * 0.5f;
    if (column == 2) x = r.max.x - width;
    const std::string_view chars = std::string_view(text.text()).substr(static_cast<std::size_t>(line.start),
                                                                          static_cast<std::size_t>(line.length));
    // NextCodepoint moves i past the bytes it reads, so the loop has no step of its own.
    for (std::size_t i = 0; i < chars.size();) {
      const char32_t c = platform::NextCodepoint(chars, i);
      atlas_.Glyph(c, x, baseline, emPixels, color, glyphs_);
      x += font.Advance(c, size) * scale;
    }
    baseline -= lineHeight;
  }
  // A floating combat number stands on a dark shadow, so it reads over grass, paving and sky alike.
  const platform::Transform* holder = text.transform().parent();
  if (holder && holder->object().Get<UITextOverlay>()) {
    // At 30 pixels per em the shadow moves 2.1 pixels right and down; small text gets at least
    // one. All shadows are added before the first glyph, so none darkens a neighbouring letter.
    const float drop = std::max(1.0f, 0.07f * emPixels);
    for (ScreenQuad q : glyphs_) {
      q.min += Vec2(drop, -drop);
      q.max += Vec2(drop, -drop);
      q.color = {0.05f, 0.05f, 0.08f, 0.75f * color.w};
      AddClipped(q, entry.clip, quads);
    }
  }
  for (const ScreenQuad& q : glyphs_) AddClipped(q, entry.clip, quads);
}

}  // namespace vessar::frontend
