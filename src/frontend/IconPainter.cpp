/*
 * Turns a sprite name into screen quads that are appended to the caller's list. Paint asks Recipe
 * for the look, ShapeBox for the area, and the atlas for the mask and the glyphs. Quads are
 * appended from back to front: rim, background, then glyph. The glyph is laid out in a scratch
 * list first, because its size may have to change before anything is kept.
 */
#include "frontend/IconPainter.h"

#include <algorithm>

#include "frontend/TextAtlas.h"
#include "frontend/UiPainter.h"

namespace vessar::frontend {

using platform::Color;
using platform::IconRecipe;
using platform::IconShape;
using platform::Rect;
using platform::Vec2;

// The reference stays valid while later names are added, since std::map does not move its
// elements.
const IconRecipe& IconPainter::Recipe(std::string_view sprite) {
  if (auto it = recipes_.find(sprite); it != recipes_.end()) return it->second;
  return recipes_.emplace(std::string(sprite), IconRecipe::ForSprite(sprite)).first->second;
}

Rect IconPainter::ShapeBox(IconShape shape, const Rect& where) {
  if (shape == IconShape::Square || shape == IconShape::Rounded) return where;
  const float side = std::min(where.width(), where.height());
  const Vec2 centre = (where.min + where.max) * 0.5f;
  return {centre - Vec2(side * 0.5f), centre + Vec2(side * 0.5f)};
}

void IconPainter::Paint(std::string_view sprite, const Rect& where, const Color& tint, const Rect& clip,
                        std::vector<ScreenQuad>& quads) {
  if (where.width() <= 0.0f || where.height() <= 0.0f) return;
  const IconRecipe& icon = Recipe(sprite);
  const Rect box = ShapeBox(icon.shape, where);
  const float size = std::min(box.width(), box.height());
  ScreenQuad shape;
  atlas_.ShapeUv(icon.shape, shape.uvMin, shape.uvMax);

  Rect inner = box;
  // The rim is the whole shape in the border colour, with the smaller background laid over it, so
  // a translucent background lets the border colour show through.
  if (icon.border.w > 0.0f && icon.borderWidth > 0.0f) {
    shape.min = box.min;
    shape.max = box.max;
    shape.color = icon.border * tint;
    if (shape.color.w > 0.0f) UiPainter::AddClipped(shape, clip, quads);
    // The border width is a fraction of the icon's size: 0.1 of 40 gives a rim of 4 and an inner
    // box 32 wide. The cap at half the size keeps the inner box from turning inside out.
    const float rim = std::min(icon.borderWidth * size, size * 0.5f);
    inner = {box.min + Vec2(rim), box.max - Vec2(rim)};
  }
  if (inner.width() > 0.0f && inner.height() > 0.0f) {
    shape.min = inner.min;
    shape.max = inner.max;
    shape.color = icon.background * tint;
    if (shape.color.w > 0.0f) UiPainter::AddClipped(shape, clip, quads);
  }

  if (icon.glyph.empty()) return;
  const Color ink = icon.glyphColor * tint;
  if (ink.w <= 0.0f) return;
  const Vec2 centre = (inner.min + inner.max) * 0.5f;
  // With glyphSize 0.5 and size 73, capitals should be 36.5 high, so the em is 50.
  float em = icon.glyphSize * size / kCapHeight;
  glyphs_.clear();
  const Vec2 inkBox = atlas_.CentredText(icon.glyph, centre, em, ink, glyphs_);
  // A wide glyph string is made smaller until it fits inside the rim.
  const float room = std::max(1.0f, inner.width() * 0.85f);
  if (inkBox.x > room) {
    // Ink 68 wide in a room of 34 halves the em. The list is emptied again so that the first, too
    // wide layout is not painted as well.
    em *= room / inkBox.x;
    glyphs_.clear();
    atlas_.CentredText(icon.glyph, centre, em, ink, glyphs_);
  }
  for (const ScreenQuad& q : glyphs_) UiPainter::AddClipped(q, clip, quads);
}

}  // namespace vessar::frontend
