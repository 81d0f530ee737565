// Text measured with the shipped font: advances, line breaks and wrapping.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"

namespace vessar::platform {
namespace {

// Measures text with the default font and checks the results mostly against other measurements, so
// that few glyph sizes are written down. The font's BreakLines gives each line as a start and
// length into the text, and this helper cuts those ranges out as strings to compare. The last test
// goes through a Text component on a canvas, which must be refreshed before its lines are read.
std::vector<std::string> LineTexts(std::string_view text, float size, float width) {
  std::vector<TextLine> lines;
  Font::Default().BreakLines(text, size, width, lines);
  std::vector<std::string> out;
  for (const TextLine& l : lines) out.emplace_back(text.substr(static_cast<std::size_t>(l.start), static_cast<std::size_t>(l.length)));
  return out;
}

TEST(TextMeasureTest, TheShippedFontGivesProportionalAdvances) {
  const Font& font = Font::Default();
  // Without a loaded font the measurements below would mean nothing, so the test stops here and
  // prints the file.
  ASSERT_TRUE(font.loaded()) << font.file();
  EXPECT_GT(font.Advance(U'W', 20), font.Advance(U'i', 20)) << "a proportional font";
  // Width grows in proportion to size, and in the next check a string is exactly as wide as its
  // advances added up.
  EXPECT_FLOAT_EQ(font.Width("Wave", 40), 2.0f * font.Width("Wave", 20));
  EXPECT_FLOAT_EQ(font.Width("ab", 16), font.Advance(U'a', 16) + font.Advance(U'b', 16));
  EXPECT_GT(font.Width("\xC3\xA9", 16), 0.0f) << "e acute from UTF-8";
  EXPECT_GT(font.Width("\xC3", 16), 0.0f) << "a cut-short character reads as a replacement, not a crash";
  EXPECT_GT(font.LineHeight(20), 20.0f);
}

TEST(TextMeasureTest, LinesBreakAtNewlinesAndBetweenWordsToFitTheWidth) {
  const Font& font = Font::Default();
  const float size = 20.0f;
  // One unit of slack lets "Next Wave" fit despite rounding, but leaves no room for the next word.
  const float width = font.Width("Next Wave", size) + 1.0f;
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  };
  // A width of 0 turns wrapping off, so only newlines break. An empty text still gives one empty
  // line, and "a\n\nb" gives three.
  const Case cases[] = {
      {"Next Wave in 12.5s", 0.0f, {"Next Wave in 12.5s"}},
      {"Next Wave in 12.5s", width, {"Next Wave", "in 12.5s"}},
      {"Level Cleared!\nLevel Lost", 0.0f, {"Level Cleared!", "Level Lost"}},
      {"a\n\nb", 0.0f, {"a", "", "b"}},
      {"", width, {""}},
      {"Reloading...Reloading...Reloading", font.Width("Reloading", size) + 1.0f,
       {"Reloading", "...Reloadi", "ng...Reloa", "ding"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<std::string> lines = LineTexts(c.text, size, c.width);
    // Only the "Reloading" row has four lines, so it alone comes here and is judged by fit, since
    // its exact breaks depend on the glyphs.
    if (c.lines.size() == 4 && c.width > 0.0f) {
      // A word wider than the line is broken between letters; every line fits.
      std::vector<TextLine> measured;
      // Measured again because LineTexts does not return the widths.
      font.BreakLines(c.text, size, c.width, measured);
      for (const TextLine& l : measured) EXPECT_LE(l.width, c.width);
      EXPECT_GT(lines.size(), 1u);
    } else {
      EXPECT_EQ(lines, c.lines);
    }
  }
}

TEST(TextMeasureTest, ALabelWrapsToItsRectangleWidth) {
  Engine engine;
  SceneObject* canvas = engine.CreateObject("Canvas");
  canvas->Add<RectTransform>();
  canvas->Add<Canvas>();
  SceneObject* o = engine.CreateObject("Label", &canvas->transform());
  // Wide enough for "Sell tower" with 2 units to spare, so "for" has to go to the next line.
  o->Add<RectTransform>()->SetSize({Font::Default().Width("Sell tower", 16) + 2.0f, 100});
  auto* text = o->Add<Text>();
  text->fontSize = 16;
  text->SetText("Sell tower for 30 gold");
  engine.ui().Refresh();
  ASSERT_GE(text->lines().size(), 2u);
  for (const TextLine& l : text->lines()) EXPECT_LE(l.width, o->Get<RectTransform>()->rectSize().x);
  // The space at the break belongs to neither end of the line: the first line stops right after
  // "tower".
  EXPECT_EQ(text->text().substr(static_cast<std::size_t>(text->lines()[0].start), static_cast<std::size_t>(text->lines()[0].length)), "Sell tower");
  // The change shows in lines() without another Refresh, and with one line the text is exactly one
  // line height tall.
  text->wrap = false;
  EXPECT_EQ(text->lines().size(), 1u);
  EXPECT_FLOAT_EQ(text->textSize().y, text->lineHeight());
}

}  // namespace
}  // namespace vessar::platform
