#pragma once
// Draws the icon a sprite name stands for: its recipe's shape in its background colour inside a
// rim, and its glyph centred on it; a name without a recipe shows its own colour and initial.
// Square and rounded icons fill the image's rectangle, the other shapes keep their proportions in
// the middle of it. Quads of the glyph atlas, so icons join the interface's one pass. CPU only.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/ScreenQuad.h"
#include "platform/ui/IconRecipe.h"
#include "platform/ui/Rect.h"

namespace vessar::frontend {

class TextAtlas;

class IconPainter {
 public:
  // Ink height of a capital letter, in ems, of the interface font: a glyph of glyphSize × the
  // icon's size is drawn at this many ems larger.
  static constexpr float kCapHeight = 0.73f;

  explicit IconPainter(const TextAtlas& atlas) : atlas_(atlas) {}

  // Appends the icon of `sprite` over `where`, every colour times `tint`, cut to `clip`.
  void Paint(std::string_view sprite, const platform::Rect& where, const platform::Color& tint,
             const platform::Rect& clip, std::vector<ScreenQuad>& quads);
  // The recipe of a sprite name, read once per painter.
  const platform::IconRecipe& Recipe(std::string_view sprite);
  // Where the shape is drawn inside `where`.
  static platform::Rect ShapeBox(platform::IconShape shape, const platform::Rect& where);

 private:
  const TextAtlas& atlas_;
  std::map<std::string, platform::IconRecipe, std::less<>> recipes_;
  std::vector<ScreenQuad> glyphs_;
};

}  // namespace vessar::frontend
