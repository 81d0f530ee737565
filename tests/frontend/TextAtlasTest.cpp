#include <gtest/gtest.h>

#include <stdexcept>

#include "frontend/TextAtlas.h"

namespace vessar::frontend {
namespace {

TEST(TextAtlasTest, GlyphsComeFromInkedCellsAndAdvanceThePen) {
  const TextAtlas atlas(VESSAR_TEST_FONT, 20.0f);
  std::vector<ScreenQuad> quads;
  const float end = atlas.Layout("Hi there", 10.0f, 100.0f, {1, 1, 1, 1}, quads);
  EXPECT_EQ(quads.size(), 7u);  // the space leaves no quad
  EXPECT_FLOAT_EQ(end, 10.0f + atlas.Width("Hi there"));
  for (const ScreenQuad& q : quads) {
    EXPECT_LT(q.min.x, q.max.x);
    EXPECT_LT(q.min.y, q.max.y);
    EXPECT_GE(q.min.x, 10.0f - 2.0f);
    EXPECT_LE(q.max.y, 100.0f + 20.0f);  // above the baseline by at most the height
    EXPECT_GE(q.min.y, 100.0f - 8.0f);   // and no letter here hangs far below it
    // Each quad's texels hold some ink.
    int ink = 0;
    for (int y = static_cast<int>(q.uvMax.y * TextAtlas::kSize); y < static_cast<int>(q.uvMin.y * TextAtlas::kSize); ++y)
      for (int x = static_cast<int>(q.uvMin.x * TextAtlas::kSize); x < static_cast<int>(q.uvMax.x * TextAtlas::kSize); ++x)
        ink += atlas.bitmap()[static_cast<std::size_t>(y) * TextAtlas::kSize + x] > 128;
    EXPECT_GT(ink, 0);
  }
  // Outside the atlas a character shows as '?'.
  std::vector<ScreenQuad> unknown, question;
  atlas.Layout("\x1f", 0, 0, {1, 1, 1, 1}, unknown);
  atlas.Layout("?", 0, 0, {1, 1, 1, 1}, question);
  ASSERT_EQ(unknown.size(), 1u);
  EXPECT_EQ(unknown[0].uvMin, question[0].uvMin);
}

TEST(TextAtlasTest, AMissingFontIsAnErrorNamingTheFile) {
  try {
    TextAtlas atlas("/nonexistent/font.ttf", 20.0f);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "/nonexistent/font.ttf: cannot read the font");
  }
}

}  // namespace
}  // namespace vessar::frontend
