/*
 * Lays out small canvases, turns them into screen quads through the painter and checks where the
 * quads lie, their colours and their texture coordinates. The fixture holds one atlas, one painter
 * and one quad list; a test builds or changes interface objects, calls Paint, then reads the list.
 * The clipping step is also called directly, with a hand-made glyph.
 */
#include <gtest/gtest.h>

#include "../platform/UiFixture.h"
#include "frontend/TextAtlas.h"
#include "frontend/UiPainter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/Screen.h"
#include "platform/ui/Text.h"

namespace vessar::frontend {
namespace {

using platform::Rect;
using platform::Vec2;
using platform::ui_test::RectSpec;

class UiPainterTest : public platform::ui_test::UiFixture {
 protected:
  // The atlas is declared before the painter that is built from it, since members are constructed
  // in declaration order. The interface font reads the same file, so measured widths fit the drawn
  // glyphs.
  UiPainterTest() : atlas(VESSAR_TEST_FONT, 20.0f), painter(atlas) {
    platform::Font::SetFile(VESSAR_TEST_FONT);
    engine.screen().width = 800;
    engine.screen().height = 600;
  }
  ~UiPainterTest() override { platform::Font::SetFile(""); }
  void Paint() {
    // Refresh runs before painting so that the quads follow the fields a test has just changed.
    engine.ui().Refresh();
    painter.Paint(engine.ui(), quads);
  }
  TextAtlas atlas;
  UiPainter painter;
  std::vector<ScreenQuad> quads;
};

TEST_F(UiPainterTest, ALabelIsPlacedByTheInterfaceFontsAdvancesAtTheCanvasScale) {
  platform::SceneObject* canvas = MakeCanvas();
  canvas->Add<platform::CanvasScaler>()->scaleFactor = 2.0f;
  platform::SceneObject* label = MakeRect(canvas, "Label", RectSpec{.size = {300, 40}});
  auto* text = label->Add<platform::Text>();
  text->SetText("Wave 10");
  text->fontSize = 16;
  text->wrap = false;
  for (const platform::TextAlignment alignment :
       {platform::TextAlignment::MiddleLeft, platform::TextAlignment::MiddleCenter, platform::TextAlignment::MiddleRight}) {
    SCOPED_TRACE(static_cast<int>(alignment));
    text->alignment = alignment;
    Paint();
    ASSERT_EQ(quads.size(), 6u);  // the space draws nothing
    const Rect& r = ScreenOf(label);
    // The pen starts where the alignment puts a line as wide as the font measures it, at ×2.
    const float width = platform::Font::Default().Width("Wave 10", 16.0f) * 2.0f;
    const float left = alignment == platform::TextAlignment::MiddleLeft    ? r.min.x
                       : alignment == platform::TextAlignment::MiddleRight ? r.max.x - width
                                                                           : (r.min.x + r.max.x - width) * 0.5f;
    // The slack is needed because a letter's ink seldom begins or ends exactly at the pen
    // position.
    EXPECT_NEAR(quads.front().min.x, left, 3.0f);
    EXPECT_NEAR(quads.back().max.x, left + width, 3.0f);
    // The glyphs are 16 units = 32 pixels to the em: capitals about 23 pixels high.
    EXPECT_NEAR(quads.front().max.y - quads.front().min.y, 23.0f, 3.0f);
  }
}

TEST_F(UiPainterTest, ImagesTakeTheButtonTintAndTheirFillAndAreCutToTheirClip) {
  platform::SceneObject* canvas = MakeCanvas();
  platform::SceneObject* button = MakePanel(canvas, "Button", RectSpec{.size = {100, 50}});
  button->Get<platform::Image>()->color = {1, 1, 1, 0.5f};
  button->Add<platform::Button>()->normalColor = {1, 0, 0, 1};
  platform::SceneObject* bar = MakePanel(canvas, "Bar", RectSpec{.size = {200, 10}, .position = {0, 100}});
  auto* fill = bar->Get<platform::Image>();
  fill->type = platform::ImageType::Filled;
  fill->SetFillAmount(0.25f);
  Paint();
  ASSERT_EQ(quads.size(), 2u);
  // Image colour and button tint multiply per channel: (1, 1, 1, 0.5) by (1, 0, 0, 1) keeps the
  // image's half alpha.
  EXPECT_EQ(quads[0].color, platform::Color(1, 0, 0, 0.5f));
  // A quarter of the 200-pixel bar is 50 pixels, kept at the left edge.
  EXPECT_FLOAT_EQ(quads[1].max.x - quads[1].min.x, 50.0f);
  EXPECT_FLOAT_EQ(quads[1].min.x, ScreenOf(bar).min.x);

  // A glyph half outside its clip keeps the half inside, its texels cut in proportion.
  const Rect clip{{0, 0}, {15, 100}};
  ScreenQuad glyph{{10, 10}, {20, 30}, {0.1f, 0.4f}, {0.3f, 0.2f}, {1, 1, 1, 1}};
  std::vector<ScreenQuad> cut;
  UiPainter::AddClipped(glyph, clip, cut);
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_FLOAT_EQ(cut[0].max.x, 15.0f);
  // The clip ends at 15, halfway along the glyph's 10 to 20, so u stops halfway from 0.1 to 0.3.
  // The height is not cut, so v keeps its 0.2.
  EXPECT_FLOAT_EQ(cut[0].uvMax.x, 0.2f);
  EXPECT_FLOAT_EQ(cut[0].uvMax.y, 0.2f);
  UiPainter::AddClipped(glyph, Rect{{30, 0}, {40, 100}}, cut);
  // The one quad is left from the call before, as AddClipped appends to the list.
  EXPECT_EQ(cut.size(), 1u) << "nothing left, nothing drawn";
}

}  // namespace
}  // namespace vessar::frontend
