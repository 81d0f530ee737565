// The desktop game's command line read without acting on it: the options it gives, or the exit
// and the words for it, with no window and no file.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "DesktopCommandLine.h"

namespace vessar::app {
namespace {

// Turns one line of text into the argc and argv of a program start, hands them to
// ParseDesktopCommandLine and checks the result. A result either says play and carries options for
// the run and the window, or says not to play and carries an exit code with the text for out or
// err. The tests cover the defaults, values that reach their options, and command lines that end
// at once.
DesktopCommandLine Parse(const std::string& arguments) {
  std::vector<std::string> words{"vessar"};
  std::istringstream in(arguments);
  // Words are split at whitespace with no quoting, so an argument in these tests cannot contain a
  // space.
  for (std::string word; in >> word;) words.push_back(word);
  std::vector<const char*> argv;
  // The pointers borrow from the strings in words, so they are gathered only once that vector is
  // complete; a later push_back could move the strings and leave them dangling.
  for (const std::string& word : words) argv.push_back(word.c_str());
  return ParseDesktopCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(DesktopCommandLineTest, NoArgumentsPlayTheMenuInAWindowUntilClosed) {
  const DesktopCommandLine line = Parse("");
  ASSERT_TRUE(line.play);
  EXPECT_EQ(line.options.run.scene, "Vessar_Menu");
  EXPECT_EQ(line.options.run.program, "vessar");
  EXPECT_TRUE(std::isinf(line.options.run.seconds));
  EXPECT_TRUE(line.options.run.playerStore);
  EXPECT_EQ(line.options.window.width, 1280);
  EXPECT_EQ(line.options.window.height, 720);
  // Joining the two texts checks in one comparison that neither stream got a word.
  EXPECT_EQ(line.out + line.err, "");
}

TEST(DesktopCommandLineTest, ValuesReachTheOptions) {
  const DesktopCommandLine line =
      Parse("--scene A --seed 9 --window 800x600 --fullscreen --frames 3 --speed 2 --report json --build b.txt");
  // A refusal prints its own text here and stops the test before options that were not filled in
  // are compared.
  ASSERT_TRUE(line.play) << line.err;
  EXPECT_EQ(line.options.run.scene, "A");
  EXPECT_EQ(line.options.run.seed, 9u);
  EXPECT_EQ(line.options.window.width, 800);
  EXPECT_EQ(line.options.window.height, 600);
  EXPECT_TRUE(line.options.window.fullscreen);
  EXPECT_EQ(line.options.pictures, 3);
  EXPECT_EQ(line.options.run.speed, 2);
  EXPECT_EQ(line.options.run.report, "json");
  EXPECT_EQ(line.options.run.build, "b.txt");
}

TEST(DesktopCommandLineTest, HelpAndFaultsEndAtOnceWithTheirWords) {
  // The out and err columns are fragments to be found in the full text, so the wording around them
  // may change freely.
  const struct {
    const char* arguments;
    int exitCode;
    const char* out;
    const char* err;
  } cases[] = {
      {"--help", 0, "3 no display or no OpenGL 3.3", ""},
      {"--window 8x8", 2, "", "--window: expected WxH of 16-16384 pixels each"},
      {"--window 800x", 2, "", "--window: expected WxH"},
      {"--after 2", 2, "", "--after requires --screenshot"},
      {"--frames 0", 2, "", "--frames: the number of pictures is a whole number from 1 up, not '0'"},
      {"--report xml", 2, "", "--report"},
      {"--replay r.log --seed 1", 2, "", "excludes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const DesktopCommandLine line = Parse(c.arguments);
    EXPECT_FALSE(line.play);
    EXPECT_EQ(line.exitCode, c.exitCode);
    EXPECT_NE(line.out.find(c.out), std::string::npos) << line.out;
    EXPECT_NE(line.err.find(c.err), std::string::npos) << line.err;
    // A search for an empty fragment succeeds in whatever text there is, so a case that expects no
    // error needs this exact comparison.
    if (c.err[0] == '\0') {
      EXPECT_EQ(line.err, "");
    }
  }
}

}  // namespace
}  // namespace vessar::app
