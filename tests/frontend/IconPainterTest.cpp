// Procedural icons on the CPU: the shapes' masks, and the quads an icon is drawn with.
#include <gtest/gtest.h>

#include "frontend/IconPainter.h"
#include "frontend/IconShapes.h"
#include "frontend/TextAtlas.h"
#include "platform/Resources.h"
#include "platform/ui/Font.h"

namespace vessar::frontend {
namespace {

using platform::Color;
using platform::IconShape;
using platform::Rect;
using platform::Vec2;

// Distances are signed, negative inside and positive outside, in a square from -1 to 1 with y up.
// Each pair of points brackets an edge closely: for the circle, (0.69, 0.69) lies 0.976 from the
// centre and (0.72, 0.72) lies 1.018 from it.
TEST(IconShapesTest, EachShapeCoversItsMiddleAndLeavesTheRightCornersBare) {
  struct Case {
    IconShape shape;
    Vec2 inside, outside;
  };
  const Case cases[] = {
      {IconShape::Circle, {0.69f, 0.69f}, {0.72f, 0.72f}},
      {IconShape::Square, {0.98f, -0.98f}, {1.02f, 0.0f}},
      {IconShape::Rounded, {0.95f, 0.0f}, {0.97f, 0.97f}},
      {IconShape::Diamond, {0.49f, 0.49f}, {0.52f, 0.52f}},
      {IconShape::Hexagon, {0.98f, 0.0f}, {0.0f, 0.9f}},    // corners at the sides, flat at 0.866
      {IconShape::Triangle, {0.0f, 0.84f}, {0.6f, 0.6f}},  // the apex up, its slopes inwards
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.shape));
    EXPECT_LT(IconShapeDistance(c.shape, {0.0f, 0.0f}), 0.0f);
    EXPECT_LT(IconShapeDistance(c.shape, c.inside), 0.0f);
    EXPECT_GT(IconShapeDistance(c.shape, c.outside), 0.0f);
    EXPECT_FLOAT_EQ(IconShapeCoverage(c.shape, {0.0f, 0.0f}, 0.05f), 1.0f);
    // This point is outside the whole -1 to 1 square, so no shape may cover it.
    EXPECT_FLOAT_EQ(IconShapeCoverage(c.shape, {1.2f, 1.2f}, 0.05f), 0.0f);
  }
  EXPECT_LT(IconShapeDistance(IconShape::Triangle, {-0.95f, -0.85f}), 0.0f) << "the base spans the square";
  // Together with the check above, this places the base between y = -0.85 and y = -0.9.
  EXPECT_GT(IconShapeDistance(IconShape::Triangle, {0.0f, -0.9f}), 0.0f);
}

TEST(IconShapesTest, TheBakedMasksAreFullInTheMiddleAndEmptyInTheCorners) {
  TextAtlas atlas(VESSAR_TEST_FONT, 20.0f);
  const auto& bitmap = atlas.bitmap();
  for (int s = 0; s < kIconShapeCount; ++s) {
    SCOPED_TRACE(s);
    Vec2 uvMin, uvMax;
    atlas.ShapeUv(static_cast<IconShape>(s), uvMin, uvMax);
    // Texture coordinates run from 0 to 1 over the atlas, so multiplying by its side length gives
    // texels.
    const Vec2 mid = (uvMin + uvMax) * 0.5f * static_cast<float>(TextAtlas::kSize);
    // The bitmap is one row after another, kSize values to a row; the casts drop the fraction to
    // pick a texel.
    const auto at = [&](Vec2 p) {
      return bitmap[static_cast<std::size_t>(p.y) * TextAtlas::kSize + static_cast<std::size_t>(p.x)];
    };
    EXPECT_EQ(at(mid), 255);
    // The top-left texel of the mask: bare for every shape but the square.
    const Vec2 corner(uvMin.x * TextAtlas::kSize, uvMax.y * TextAtlas::kSize);
    // The square's mask reaches into its corners, so a bare corner can't be expected of it.
    if (static_cast<IconShape>(s) != IconShape::Square) {
      EXPECT_EQ(at(corner), 0);
    }
  }
}

class IconPainterTest : public ::testing::Test {
 protected:
  IconPainterTest() : atlas(VESSAR_TEST_FONT, 20.0f), painter(atlas) { platform::Font::SetFile(VESSAR_TEST_FONT); }
  // The font file, memory files and recipe cache are reached through static calls and outlive the
  // fixture, so they are reset here to keep one test's recipes out of the next.
  ~IconPainterTest() override {
    platform::Font::SetFile("");
    platform::Resources::ClearMemoryFiles();
    platform::IconRecipe::ClearCache();
  }
  static Vec2 Centre(const Rect& r) { return (r.min + r.max) * 0.5f; }
  // Must stay declared before the painter: members are constructed in declaration order, and the
  // painter is built from the atlas.
  TextAtlas atlas;
  IconPainter painter;
  std::vector<ScreenQuad> quads;
};

TEST_F(IconPainterTest, ARecipeIsARimAShapeAndACentredGlyph) {
  // Cleared before the file is set, so that a recipe remembered from earlier can't be used in
  // place of this one.
  platform::IconRecipe::ClearCache();
  platform::Resources::SetMemoryFile("Icons/TestCannon", R"({"shape": "Circle", "background": [0.2, 0.4, 0.6, 1],
      "border": [0, 0, 0, 1], "borderWidth": 0.1, "glyph": "C", "glyphColor": [1, 0.5, 0, 1], "glyphSize": 0.5})");
  const Rect where{{100.0f, 100.0f}, {300.0f, 200.0f}};  // wide: the circle keeps its shape
  const Rect clip{{0.0f, 0.0f}, {1000.0f, 1000.0f}};
  painter.Paint("Icons/TestCannon", where, Color(1.0f, 1.0f, 1.0f, 0.5f), clip, quads);
  // The quads come in drawing order, back to front: rim, fill, glyph. The checks below index them
  // by that order.
  ASSERT_EQ(quads.size(), 3u);
  // The rectangle is 200 by 100, so the icon is a square of side 100 centred in it, from x = 150
  // to x = 250.
  EXPECT_EQ(quads[0].min, Vec2(150.0f, 100.0f));
  EXPECT_EQ(quads[0].max, Vec2(250.0f, 200.0f));
  EXPECT_EQ(quads[0].color, Color(0.0f, 0.0f, 0.0f, 0.5f)) << "the rim, faded with the image";
  EXPECT_EQ(quads[1].min, Vec2(160.0f, 110.0f)) << "the fill inside a rim of 0.1 × 100 pixels";
  // The image's alpha of 0.5 multiplies the recipe's alpha of 1, while white leaves the other
  // channels as they are.
  EXPECT_EQ(quads[1].color, Color(0.2f, 0.4f, 0.6f, 0.5f));
  const Rect glyph{quads[2].min, quads[2].max};
  EXPECT_NEAR(Centre(glyph).x, 200.0f, 0.5f);
  EXPECT_NEAR(Centre(glyph).y, 150.0f, 0.5f);
  // The tolerance is wide because the drawn height of a letter depends on the font.
  EXPECT_NEAR(glyph.height(), 50.0f, 6.0f) << "half the icon's size";
  Vec2 uvMin, uvMax;
  atlas.ShapeUv(IconShape::Circle, uvMin, uvMax);
  // The fill samples the circle's mask from its very start, since the clip here cuts nothing off.
  EXPECT_EQ(quads[1].uvMin, uvMin);
}

// Without a recipe file the look is derived from the last part of the path: "Sprites/Banner" gets
// the colour of "Banner" and the letter B. Unlike the circle above, this shape stretches over the
// full 80 by 40 rectangle.
TEST_F(IconPainterTest, ANameWithoutARecipeFillsItsRectangleInItsOwnColourWithItsInitial) {
  const Rect where{{0.0f, 0.0f}, {80.0f, 40.0f}};
  painter.Paint("Sprites/Banner", where, Color(1.0f), where, quads);
  ASSERT_GE(quads.size(), 3u);
  EXPECT_EQ(quads[0].min, where.min) << "a rounded square fills the rectangle";
  EXPECT_EQ(quads[0].max, where.max);
  EXPECT_EQ(quads[1].color, platform::IconRecipe::FromName("Banner").background);
  EXPECT_EQ(painter.Recipe("Sprites/Banner").glyph, "B");
}

TEST_F(IconPainterTest, AWideGlyphShrinksToFitAndEverythingIsCutToTheClip) {
  platform::IconRecipe::ClearCache();
  platform::Resources::SetMemoryFile("Icons/TestWide", R"({"shape": "Square", "glyph": "WWW", "glyphSize": 1})");
  const Rect where{{0.0f, 0.0f}, {60.0f, 60.0f}};
  painter.Paint("Icons/TestWide", where, Color(1.0f), where, quads);
  float lo = 1e9f, hi = -1e9f;
  // Starts at 1 because quads[0] is the square itself, which spans all 60 pixels and would break
  // the limit meant for the letters.
  for (std::size_t i = 1; i < quads.size(); ++i) {
    lo = std::min(lo, quads[i].min.x);
    hi = std::max(hi, quads[i].max.x);
  }
  // The letters together may take 0.85 of the width, 51 of 60 pixels, with half a pixel of slack.
  EXPECT_LE(hi - lo, 60.0f * 0.85f + 0.5f);

  // Emptied so that the loop below sees no quads from the unclipped painting, which reach past x =
  // 30.
  quads.clear();
  const Rect half{{0.0f, 0.0f}, {30.0f, 60.0f}};  // a filled image half way
  painter.Paint("Icons/TestWide", where, Color(1.0f), half, quads);
  for (const ScreenQuad& q : quads) EXPECT_LE(q.max.x, 30.0f);
}

}  // namespace
}  // namespace vessar::frontend
