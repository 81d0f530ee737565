// The automatic player and the balance run as a user runs them: the binary, its exit status,
// its report, the script it records and the chart it draws.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "SimProgram.h"

#ifdef VESSAR_SIM

namespace {

using vessar::test::ReadFile;
using vessar::test::SimRun;

// A file of this test's own in the temporary folder (tests may run at once).
std::filesystem::path TempFile(const std::string& name) {
  // current_test_info is null outside a running test, so TempFile has to be called from a test's
  // body.
  const std::string tag = std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name();
  return std::filesystem::temp_directory_path() / ("vessar-autoplay-" + tag + "-" + name);
}

// Runs the program on the shipped assets. The single quotes keep a folder name with spaces in one
// argument; callers quote the paths they add themselves.
SimRun Sim(const std::string& arguments) {
  return vessar::test::RunSim(std::string("--assets '") + VESSAR_ASSETS + "' " + arguments);
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(AutoPlayTest, TheDemosAreWonByTheDefaultPolicyAndLostByDoingNothing) {
  struct Case {
    std::string scene;
    std::string policy;
    const char* result;
  };
  // The same three scenes appear under both policies, so a win is owed to the player's actions and
  // not to a level that wins itself.
  const Case cases[] = {
      {"Vessar_Demo_FixedPath", "default", "result: Level Cleared!"},
      {"Vessar_Demo_Maze", "default", "result: Level Cleared!"},
      {"Vessar_Demo_Maze_Terrain", "default", "result: Level Cleared!"},
      {"Vessar_Demo_FixedPath", "nothing", "result: Level Lost"},
      {"Vessar_Demo_Maze", "nothing", "result: Level Lost"},
      {"Vessar_Demo_Maze_Terrain", "nothing", "result: Level Lost"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene + " " + c.policy);
    // The seed is fixed so that a case gives the same game on each run.
    const SimRun run = Sim("--scene " + c.scene + " --seed 7 --seconds 900 --autoplay " + c.policy);
    // A lost level still exits with 0; the refused options further down exit with 2.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Has(run.out, c.result)) << run.out;
    // It plays through the build script's actions: each one is reported as a script's is.
    EXPECT_EQ(Has(run.out, ": done;"), c.policy == "default");
    // The policy may only try what the game accepts, so one refused action fails the case.
    EXPECT_FALSE(Has(run.out, "refused")) << run.out;
  }
}

// The script written while playing plays the same game again through --build: the report is the
// same line for line, the automatic player's actions among them.
TEST(AutoPlayTest, TheRecordedBuildScriptReplaysTheSameGame) {
  const std::filesystem::path script = TempFile("maze.build");
  // Both runs share the scene, seed and time limit; a difference in one of them would make the
  // reports differ for reasons other than the script.
  const std::string level = "--scene Vessar_Demo_Maze --seed 3 --seconds 900";
  // No policy is named after --autoplay, and the script's heading checked below shows that this
  // means default.
  const SimRun played = Sim(level + " --autoplay --record-build '" + script.string() + "'");
  ASSERT_EQ(played.status, 0) << played.err;
  const std::string text = ReadFile(script);
  EXPECT_TRUE(Has(text, "# Vessar_Demo_Maze, seed 3, played by --autoplay default")) << text;
  EXPECT_TRUE(Has(text, " build 0 ")) << text;
  // The line break straight after next-wave shows that the action is written without arguments.
  EXPECT_TRUE(Has(text, " next-wave\n")) << text;
  const SimRun replayed = Sim(level + " --build '" + script.string() + "'");
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  // The whole output is compared, so the times, order and wording of the actions must agree as
  // well as the result.
  EXPECT_EQ(replayed.out, played.out);
  EXPECT_TRUE(Has(played.out, "result: Level Cleared!"));
  std::filesystem::remove(script);
}

// Between levels the research screen holds still; the player buys research there all the same,
// and a save dir keeps it: the next visit goes on with the next perk.
TEST(AutoPlayTest, ResearchIsBoughtBetweenLevelsAndKeptInTheSaveDir) {
  const std::filesystem::path dir = TempFile("saves");
  // A folder left by an earlier run could already hold perk 0, and the first visit would then not
  // buy it.
  std::filesystem::remove_all(dir);
  const std::string research = "--scene Vessar_Perks --autoplay --save-dir '" + dir.string() + "'";
  const SimRun first = Sim(research);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_TRUE(Has(first.out, "buy perk 0: done")) << first.out;
  // No --seconds is given: the run ends by itself because game time stands still on this screen.
  EXPECT_TRUE(Has(first.out, "end: game time stopped")) << first.out;
  const SimRun second = Sim(research);
  ASSERT_EQ(second.status, 0) << second.err;
  // Perk 0 is missing from the second report because the purchase was read back from the save
  // folder.
  EXPECT_FALSE(Has(second.out, "buy perk 0")) << second.out;
  EXPECT_TRUE(Has(second.out, "buy perk 1: done")) << second.out;
  std::filesystem::remove_all(dir);
}

TEST(AutoPlayTest, ItsOptionsAreCheckedAndExplained) {
  const SimRun help = Sim("--help");
  for (const char* word : {"--autoplay", "--record-build", "--seeds", "--threads", "--chart", "--soak"})
    EXPECT_TRUE(Has(help.out, word)) << word;
  struct Case {
    std::string arguments;
    const char* message;
  };
  // This script is a shipped one, so the refusal is about combining --build with --autoplay and
  // not about a bad file. The leading space lets it be appended to other options.
  const std::string build = std::string(" --build '") + VESSAR_ASSETS + "/Sim/Vessar_Demo_Maze.build'";
  // Each message is a fragment that must name the option or value at fault. The range
  // 0..18446744073709551615 holds 2^64 seeds, a count that wraps to 0 in 64 bits, so it must be
  // turned down without trusting a plain last - first + 1.
  const Case cases[] = {
      {"--scene Vessar_Demo_Maze --autoplay clever", "clever"},
      {"--scene Vessar_Demo_Maze --record-build /tmp/x.build", "--record-build"},
      {"--scene Vessar_Demo_Maze --autoplay" + build, "--autoplay"},
      {"--scene Vessar_Demo_Maze --autoplay --seeds 5..1", "--seeds: expected A..B with whole numbers A <= B"},
      {"--scene Vessar_Demo_Maze --autoplay --seeds 1..x", "not '1..x'"},
      {"--scene Vessar_Demo_Maze --autoplay --seeds -3", "not '-3'"},
      {"--scene Vessar_Demo_Maze --autoplay --seeds 0..18446744073709551615", "at most 1000000 seeds"},
      {"--scene Vessar_Demo_Maze --autoplay --seeds 1..2 --chart /no/such/folder/c.png", "/no/such/folder"},
      {"--scene Vessar_Demo_Maze --autoplay --threads 2", "--threads"},
      {"--scene Vessar_Demo_Maze --autoplay --seeds 1..2 --seed 4", "--seed"},
      {"--scene NoSuchLevel --autoplay --seeds 1..2", "scene 'NoSuchLevel' could not be loaded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const SimRun run = Sim(c.arguments);
    EXPECT_EQ(run.status, 2);
    // Both streams are searched, so the test does not fix which one carries the message.
    EXPECT_TRUE(Has(run.err + run.out, c.message)) << run.err << run.out;
  }
}

// A small balance run: one document with the runs in seed order, the figures per wave and per
// tower kind, and a chart of the size it says.
TEST(AutoPlayTest, ABalanceRunReportsEverySeedAndDrawsItsChart) {
  const std::filesystem::path chart = TempFile("chart.png");
  // The range includes both ends, so 4..6 is three runs. With two threads they may finish out of
  // order, yet the report has to list them by seed.
  const SimRun run = Sim("--scene Vessar_Demo_FixedPath --autoplay --seeds 4..6 --threads 2 --report json --chart '" +
                      chart.string() + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  // parse throws on stray text, so the JSON document must be the whole of the output.
  const nlohmann::json doc = nlohmann::json::parse(run.out);
  EXPECT_EQ(doc["scene"], "Vessar_Demo_FixedPath");
  EXPECT_EQ(doc["runs"], 3);
  EXPECT_EQ(doc["won"], 3);
  EXPECT_EQ(doc["winRate"], 1.0);
  // The document is const, and its operator[] does not check for a missing element as at() does;
  // the sizes are therefore asserted before indexing.
  ASSERT_EQ(doc["perSeed"].size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const nlohmann::json& seed = doc["perSeed"][static_cast<std::size_t>(i)];
    // Index 0 is seed 4 and index 2 is seed 6.
    EXPECT_EQ(seed["seed"], 4 + i);
    EXPECT_EQ(seed["result"], "won");
    EXPECT_EQ(seed["wavesCleared"], 10);
    EXPECT_EQ(seed["lifeAtWave"].size(), 10u);
    EXPECT_EQ(seed["resourcesAtWave"][0].size(), 2u);  // gold and crystal
  }
  ASSERT_EQ(doc["waves"].size(), 10u);
  EXPECT_EQ(doc["waves"][0]["reached"], 3);
  EXPECT_EQ(doc["waves"][0]["life"], 20.0);
  // The loop assumes no order of tower kinds. Without this flag a report lacking the Cannon would
  // pass with nothing checked.
  bool cannon = false;
  for (const nlohmann::json& kind : doc["towerKinds"]) {
    if (kind["kind"] != "Cannon") continue;
    cannon = true;
    EXPECT_GT(kind["damage"].get<double>(), 0.0);
    EXPECT_GT(kind["kills"].get<int>(), 0);
  }
  EXPECT_TRUE(cannon) << doc["towerKinds"].dump();

  const std::string png = ReadFile(chart);
  // The PNG signature (8 bytes), the first chunk's length and type (4 + 4), the width and the
  // height (4 + 4) make 24 bytes; the reads below stay within them.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // Reads a big-endian 32-bit number. The casts matter where char is signed: 1200 is stored as 00
  // 00 04 B0, and B0 would otherwise widen to -80 instead of 176 (4 * 256 + 176 = 1200).
  const auto big = [&png](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  // The width starts at byte 16 and the height at byte 20.
  EXPECT_EQ(big(16), 1200u);
  EXPECT_EQ(big(20), 700u);
  std::filesystem::remove(chart);

  // The second run covers the text report, a single thread and a policy that loses.
  const SimRun text = Sim("--scene Vessar_Demo_FixedPath --autoplay nothing --seeds 4..5 --threads 1");
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_TRUE(Has(text.out, "Balance of Vessar_Demo_FixedPath: 2 runs, seeds 4..5, --autoplay nothing")) << text.out;
  EXPECT_TRUE(Has(text.out, "Won 0 of 2 (0.0 %), lost 2")) << text.out;
}

TEST(AutoPlayTest, ASoakReportsMemoryAtEveryWaveAndEndsAfterItsWaves) {
  const SimRun run = Sim("--scene Vessar_Demo_FixedPath --seed 2 --seconds 900 --autoplay --soak 3 --report json");
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json doc = nlohmann::json::parse(run.out);
  int memory = 0;
  for (const nlohmann::json& event : doc["events"]) {
    if (event["kind"] != "memory") continue;
    ++memory;
    // The running count doubles as the expected wave, so the memory events must come once per
    // wave, in order, starting at 1.
    EXPECT_EQ(event["wave"], memory);
    EXPECT_GT(event["peakResidentKiB"].get<long long>(), 0);
    EXPECT_GE(event["peakResidentKiB"].get<long long>(), event["residentKiB"].get<long long>());
    EXPECT_GT(event["objectsAlive"].get<long long>(), 0);
  }
  EXPECT_EQ(memory, 3);
  // The run stops at the soak's wave count, well before the level is won or the 900 seconds are
  // up.
  EXPECT_EQ(doc["summary"]["end"], "soak: 3 waves played");
}

}  // namespace

#endif
