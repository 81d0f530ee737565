// Icon recipes as content: a sprite name reads its recipe, a name without one gets a colour of
// its own and its initial, and a bad recipe is refused with file and field.
#include <gtest/gtest.h>

#include "platform/EngineComponents.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/ui/IconRecipe.h"

namespace vessar::platform {
namespace {

// Recipes are cached by name and memory files sit in static state, so both are emptied around each
// test; otherwise a name loaded by one test could answer for another.
class IconRecipeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineComponents();
    IconRecipe::ClearCache();
  }
  void TearDown() override {
    Resources::ClearMemoryFiles();
    IconRecipe::ClearCache();
  }
  LogCapture log;
};

TEST_F(IconRecipeTest, ASpriteNameReadsItsRecipe) {
  Resources::SetMemoryFile("Icons/Cannon", R"({"shape": "Hexagon", "background": [0.2, 0.4, 0.6, 1],
      "border": [0, 0, 0, 1], "borderWidth": 0.1, "glyph": "C", "glyphColor": [1, 0.5, 0, 1], "glyphSize": 0.5})");
  const IconRecipe* recipe = IconRecipe::Load("Icons/Cannon");
  ASSERT_NE(recipe, nullptr);
  EXPECT_EQ(recipe->shape, IconShape::Hexagon);
  EXPECT_EQ(recipe->background, Color(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_EQ(recipe->glyph, "C");
  EXPECT_FLOAT_EQ(recipe->borderWidth, 0.1f);
  // Compares addresses, not contents: the second Load has to hand back the very object the first
  // one returned.
  EXPECT_EQ(IconRecipe::Load("Icons/Cannon"), recipe) << "read once";
  EXPECT_EQ(IconRecipe::ForSprite("Icons/Cannon").shape, IconShape::Hexagon);
}

TEST_F(IconRecipeTest, ANameWithoutARecipeShowsItsColourAndInitial) {
  EXPECT_EQ(IconRecipe::Load("Sprites/Rsc/Gold"), nullptr);
  EXPECT_TRUE(log.lines().empty()) << "no recipe is no fault";
  const IconRecipe gold = IconRecipe::ForSprite("Sprites/Rsc/Gold");
  EXPECT_EQ(gold.glyph, "G");
  EXPECT_EQ(gold.shape, IconShape::Rounded);
  // The same name gives the same colour, wherever it sits; another name another colour.
  EXPECT_EQ(IconRecipe::FromName("Gold").background, gold.background);
  // Holds for this pair of names; it does not promise that no two names ever share a colour.
  EXPECT_NE(IconRecipe::FromName("Crystal").background, gold.background);
  EXPECT_EQ(IconRecipe::FromName("Crystal").glyph, "C");
  // The path is dropped first, then the underscore is skipped and the l is raised to a capital.
  EXPECT_EQ(IconRecipe::FromName("Icons/_laser").glyph, "L") << "the first letter or digit";
  EXPECT_EQ(IconRecipe::FromName("").glyph, "");
  const Color c = gold.background;
  EXPECT_TRUE(c.x >= 0.0f && c.x <= 1.0f && c.y >= 0.0f && c.y <= 1.0f && c.z >= 0.0f && c.z <= 1.0f);
  EXPECT_FLOAT_EQ(c.w, 1.0f);
}

TEST_F(IconRecipeTest, ABadRecipeIsRefusedNamingFileAndField) {
  struct Case {
    const char* text;
    const char* fault;
  };
  // Each fault is matched as a substring. Limits show against the good recipe above: a borderWidth
  // of 0.1 passes and 0.7 does not, a glyphSize of 0.5 passes and 0 does not. An unknown member is
  // a fault too, not ignored.
  const Case cases[] = {
      {R"({"shape": "Blob"})", "/shape: unknown value 'Blob'"},
      {R"({"glyph": "ABCD"})", "/glyph: 'ABCD' has 4 characters"},
      {R"({"glyph": "\u2605"})", "/glyph: U+2605 is not drawn"},
      {R"({"glyphSize": 0})", "/glyphSize"},
      {R"({"borderWidth": 0.7})", "/borderWidth"},
      {R"({"colour": [1, 0, 0, 1]})", "colour"},
      {R"(["Circle"])", "expected an icon recipe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // All rows load the same name, so whatever is cached for it must go before the next text is
    // tried.
    IconRecipe::ClearCache();
    // Without this, a line logged for an earlier row could satisfy the checks below.
    log.Clear();
    Resources::SetMemoryFile("Icons/Bad", c.text);
    EXPECT_EQ(IconRecipe::Load("Icons/Bad"), nullptr);
    EXPECT_TRUE(log.Contains(c.fault));
    EXPECT_TRUE(log.Contains("Icons/Bad"));
    EXPECT_EQ(IconRecipe::ForSprite("Icons/Bad").glyph, "B") << "drawn as a name without a recipe";
  }
}

}  // namespace
}  // namespace vessar::platform
