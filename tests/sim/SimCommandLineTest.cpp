// vessar-sim's command line read without acting on it: what it asks for, and nothing done yet.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "SimCommandLine.h"

namespace vessar::sim {
namespace {

namespace fs = std::filesystem;

// Checks how a command line becomes an action, an exit code, messages and options, all held in one
// returned value. Parse turns a string into an argument array, with the program's name first, and
// the tests then read the result's fields. It splits at white space and knows no quoting, so one
// argument cannot hold a space. The array points into the word strings, so it is filled only once
// the word list is complete and can no longer move them.
SimCommandLine Parse(const std::string& arguments) {
  std::vector<std::string> words{"vessar-sim"};
  std::istringstream in(arguments);
  for (std::string word; in >> word;) words.push_back(word);
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  return ParseSimCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Refused lines and --help both lead to Exit; the exit code tells them apart, 2 for a line in
// error and 0 for help.
TEST(SimCommandLineTest, EachOptionLeadsToItsAction) {
  const struct {
    const char* arguments;
    SimAction action;
    int exitCode;
    const char* err;  // part of the message, "" for none
  } cases[] = {
      {"--scene A", SimAction::Play, 0, ""},
      {"--replay run.log", SimAction::Play, 0, ""},
      {"--validate", SimAction::Validate, 0, ""},
      {"--list-components", SimAction::ListComponents, 0, ""},
      {"--schema out.json", SimAction::WriteSchema, 0, ""},
      {"--waves --scene A", SimAction::Waves, 0, ""},
      {"--help", SimAction::Exit, 0, ""},
      {"", SimAction::Exit, 2, "--scene NAME is required"},
      {"--waves", SimAction::Exit, 2, "--scene NAME is required"},
      {"A B", SimAction::Exit, 2, "scene names without an option are for --validate"},
      {"--scene A --seed 0x10", SimAction::Exit, 2, "--seed: a seed is a whole number"},
      {"--scene A --replay run.log", SimAction::Exit, 2, "excludes"},
      {"--scene A --speed", SimAction::Exit, 2, "--speed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const SimCommandLine line = Parse(c.arguments);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.exitCode, c.exitCode);
    // An empty text is found in any string, so this check says nothing for the cases without a
    // message; the one below covers those.
    EXPECT_NE(line.err.find(c.err), std::string::npos) << line.err;
    if (c.err[0] == '\0') {
      EXPECT_EQ(line.err, "");
    }
  }
}

// Help was asked for, so it goes to the output text and leaves the error text empty.
TEST(SimCommandLineTest, HelpIsTextForStdoutAndNothingElse) {
  const SimCommandLine help = Parse("--help");
  EXPECT_NE(help.out.find("Exit status: 0 when the run was played"), std::string::npos) << help.out;
  EXPECT_EQ(help.err, "");
}

// Gives each option a value of its own, so that one stored in the wrong field is noticed.
TEST(SimCommandLineTest, ValuesReachTheOptions) {
  const SimCommandLine play = Parse("--scene A --seed 7 --seconds 2.5 --speed 5 --report json --build b.txt --save-dir d");
  EXPECT_EQ(play.options.scene, "A");
  EXPECT_EQ(play.options.seed, 7u);
  EXPECT_EQ(play.options.seconds, 2.5);
  EXPECT_EQ(play.options.speed, 5);
  EXPECT_EQ(play.options.report, "json");
  EXPECT_EQ(play.options.build, "b.txt");
  EXPECT_EQ(play.options.saveDir, "d");

  // A log plays for as long as it lasted unless a limit is given.
  EXPECT_TRUE(std::isinf(Parse("--replay r.log").options.seconds));
  // An explicit limit replaces the endless one that a replay has otherwise.
  EXPECT_EQ(Parse("--replay r.log --seconds 3").options.seconds, 3.0);

  // --scene goes first among the scenes to check.
  EXPECT_EQ(Parse("--validate --scene A B C").validateScenes, (std::vector<std::string>{"A", "B", "C"}));
  // The word after --list-components is optional, as the table above uses the option without one.
  EXPECT_EQ(Parse("--list-components Tower").listType, "Tower");
  EXPECT_EQ(Parse("--waves --scene A --wave-count 30").waveCount, 30);
}

// Names a schema, a log and a save folder inside an empty directory, then checks that parsing
// created none of them.
TEST(SimCommandLineTest, ReadingTheLineWritesNoFile) {
  // The process id keeps test runs at the same time apart, and clearing the folder first removes
  // what an earlier run with the same id may have left.
  const fs::path folder = fs::temp_directory_path() / ("vessar-sim-line-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string schema = (folder / "schema.json").string();
  const std::string record = (folder / "run.log").string();
  const std::string saves = (folder / "saves").string();
  EXPECT_EQ(Parse("--schema " + schema).action, SimAction::WriteSchema);
  EXPECT_EQ(Parse("--scene A --record " + record + " --save-dir " + saves).action, SimAction::Play);
  // A new subfolder would count as well as a file, so this covers the save folder too. As an
  // EXPECT it lets the clean-up below run even when it fails.
  EXPECT_TRUE(fs::is_empty(folder));
  fs::remove_all(folder);
}

}  // namespace
}  // namespace vessar::sim
