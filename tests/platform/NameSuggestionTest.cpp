// "Did you mean": a slip of the keyboard finds its word, another word finds none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/NameSuggestion.h"

namespace vessar::platform {
namespace {

TEST(NameSuggestionTest, ANearNameIsSuggestedAndAFarOneIsNot) {
  const std::vector<std::string_view> known = {"moveSpeed", "moveSpd", "PathTD", "Continous", "autoStart", "count"};
  const struct {
    const char* typed;
    const char* suggested;
  } cases[] = {
      {"moveSped", "moveSpeed"},    // a letter left out
      {"PathTd", "PathTD"},         // letter case only
      {"Continuous", "Continous"},  // a letter too many
      {"autoStrat", "autoStart"},   // two letters swapped
      {"cuont", "count"},
      {"wings", ""},                // no known word is near
      {"cnt", ""},                  // two edits in three letters is another word
      {"count", ""},                // the name itself is not a suggestion
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(NameSuggestion::Nearest(c.typed, known), c.suggested);
  }
  EXPECT_EQ(NameSuggestion::DidYouMean("moveSped", known), " (did you mean 'moveSpeed'?)");
  EXPECT_EQ(NameSuggestion::DidYouMean("wings", known), "");
}

TEST(NameSuggestionTest, DistanceCountsEditsAndSwaps) {
  EXPECT_EQ(NameSuggestion::Distance("", "abc"), 3u);
  EXPECT_EQ(NameSuggestion::Distance("abc", "abc"), 0u);
  EXPECT_EQ(NameSuggestion::Distance("abc", "acb"), 1u);
  EXPECT_EQ(NameSuggestion::Distance("kitten", "sitting"), 3u);
  EXPECT_EQ(NameSuggestion::Distance("ABC", "abc"), 0u);
}

}  // namespace
}  // namespace vessar::platform
