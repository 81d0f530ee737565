#pragma once
// An icon as content: no image files ship, so a sprite name such as "Icons/Cannon" names a
// recipe file in the resource folder (Icons/Cannon.json) of a shape, its colours and a glyph,
// and the front end draws it. A name without a recipe still gets an icon of its own: a rounded
// square in a colour worked out from the name, with the name's initial on it.
#include <string>
#include <string_view>

#include "platform/FieldRegistry.h"
#include "platform/Math.h"

namespace vessar::platform {

enum class IconShape { Circle, Square, Rounded, Diamond, Hexagon, Triangle };

struct IconRecipe {
  static constexpr int kMaxGlyph = 3;  // characters on an icon

  IconShape shape = IconShape::Rounded;
  Color background{0.3f, 0.3f, 0.35f, 1.0f};
  Color border{0.0f, 0.0f, 0.0f, 0.0f};  // none while transparent
  float borderWidth = 0.08f;             // a fraction of the icon's size
  std::string glyph;                     // up to three characters; empty for none
  Color glyphColor{1.0f};
  float glyphSize = 0.6f;  // the glyph's height, a fraction of the icon's size

  static void DescribeFields(FieldList<IconRecipe>& f);

  // The recipe file `name` ("Icons/Cannon"), read once and kept; null when there is none or it
  // has faults (logged once, as "file: /pointer: message").
  static const IconRecipe* Load(std::string_view name);
  // What a sprite name shows: its recipe, or the colour-and-initial icon of the name.
  static IconRecipe ForSprite(std::string_view name);
  // The icon of a name without a recipe.
  static IconRecipe FromName(std::string_view name);
  // Forgets the kept recipes, for tests that change the resource folder.
  static void ClearCache();
};

}  // namespace vessar::platform

VESSAR_ENUM_NAMES(vessar::platform::IconShape, "Circle", "Square", "Rounded", "Diamond", "Hexagon", "Triangle")
