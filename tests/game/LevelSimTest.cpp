// The demo levels played by the headless runner, as scripts/play plays them: each ends at its game
// over, and a seed replays it exactly.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#ifdef VESSAR_SIM

namespace {

// A status of -1 stands for a run that could not be started or did not exit normally, so checking
// for 0 covers those cases along with nonzero exit codes.
struct SimOutput {
  int status = -1;
  std::string out;
};

FILE* Start(const std::string& arguments) {
  const std::string command = std::string("'") + VESSAR_SIM + "' --assets '" + VESSAR_ASSETS + "' " + arguments +
                              " 2>/dev/null";
  return popen(command.c_str(), "r");
}

SimOutput Finish(FILE* pipe) {
  SimOutput run;
  if (!pipe) return run;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

SimOutput Play(const std::string& arguments) { return Finish(Start(arguments)); }

TEST(LevelSimTest, TheDemoLevelWithoutTowersIsLostAndTheRunEndsThere) {
  const SimOutput run = Play("--scene Vessar_Demo_FixedPath_NoTowers --seed 1 --report json");
  // Stops the test here on a failed run, since parsing empty or cut-off output would throw instead
  // of giving a clear failure.
  ASSERT_EQ(run.status, 0);
  const nlohmann::json report = nlohmann::json::parse(run.out);
  const nlohmann::json& summary = report["summary"];
  EXPECT_EQ(summary["result"], "Level Lost");
  EXPECT_EQ(summary["end"], "Level Lost");
  EXPECT_EQ(summary["life"], 0);
  EXPECT_GE(summary["wavesStarted"].get<int>(), 1);

  // The events tell the level's story: waves, lives and the result, the result last but the end.
  int started = 0;
  int lifeChange = 0;
  // Starts below zero so that a report without a result event fails the check for a positive time
  // further down.
  double resultTime = -1.0;
  for (const nlohmann::json& event : report["events"]) {
    if (event["kind"] == "wave" && event["event"] == "started") ++started;
    if (event["kind"] == "life") lifeChange += event["change"].get<int>();
    if (event["kind"] == "result") {
      // Searching backwards from position 0 can match only at the very start, which makes this a
      // prefix test.
      EXPECT_EQ(event["text"].get<std::string>().rfind("Level Lost at ", 0), 0u);
      resultTime = event["gameSeconds"].get<double>();
    }
  }
  EXPECT_EQ(started, summary["wavesStarted"].get<int>());
  EXPECT_LE(lifeChange, -20);  // all twenty lives went (the last creep may cost more than was left)
  EXPECT_GT(resultTime, 0.0);
  EXPECT_NEAR(summary["gameSeconds"].get<double>(), resultTime, 0.05);
}

// Each demo level needs the player: with nothing built it is lost, with its shipped build script
// it is won, and on most seeds a few creeps still get through. The seeds run side by side.
TEST(LevelSimTest, EachDemoIsLostWithNothingBuiltAndWonWithItsBuildScript) {
  constexpr int kSeeds = 20;
  for (const char* scene : {"Vessar_Demo_FixedPath", "Vessar_Demo_Maze", "Vessar_Demo_Maze_Terrain"}) {
    for (const bool withBuild : {false, true}) {
      std::vector<FILE*> runs;
      for (int seed = 1; seed <= kSeeds; ++seed) {
        std::string arguments = std::string("--scene ") + scene + " --seed " + std::to_string(seed) + " --report json";
        if (withBuild) arguments += std::string(" --build '") + VESSAR_ASSETS + "/Sim/" + scene + ".build'";
        runs.push_back(Start(arguments));
      }
      int seedsWithLifeLost = 0;
      for (int seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE(std::string(scene) + (withBuild ? " with its build script" : " with nothing built") +
                     ", seed " + std::to_string(seed));
        const SimOutput run = Finish(runs[static_cast<std::size_t>(seed - 1)]);
        ASSERT_EQ(run.status, 0);
        const nlohmann::json report = nlohmann::json::parse(run.out);
        EXPECT_EQ(report["summary"]["result"], withBuild ? "Level Cleared!" : "Level Lost");
        EXPECT_EQ(report["summary"]["logLines"]["error"], 0);
        for (const nlohmann::json& event : report["events"]) {
          if (event["kind"] == "life" && event["change"].get<int>() < 0) {
            ++seedsWithLifeLost;
            break;
          }
        }
      }
      if (withBuild) {
        EXPECT_GT(seedsWithLifeLost, kSeeds / 2) << scene;
      }
    }
  }
}

TEST(LevelSimTest, TheSameSeedGivesTheSameReport) {
  for (const char* scene : {"Vessar_Demo_FixedPath", "Vessar_Demo_FixedPath_NoTowers"}) {
    SCOPED_TRACE(scene);
    const std::string arguments = std::string("--scene ") + scene + " --seed 7";
    const SimOutput first = Play(arguments);
    const SimOutput second = Play(arguments);
    ASSERT_EQ(first.status, 0);
    EXPECT_EQ(first.out, second.out);
  }
  // Two empty outputs would also compare equal, so this confirms that the text report really
  // carries the outcome.
  EXPECT_NE(Play("--scene Vessar_Demo_FixedPath_NoTowers --seed 7").out.find("Level Lost"), std::string::npos);
  const SimOutput endless = Play("--scene Infinite --seed 7 --report json");
  ASSERT_EQ(endless.status, 0);
  EXPECT_EQ(endless.out, Play("--scene Infinite --seed 7 --report json").out);
}

// Floating texts are drawn from the presentation stream: listening to them changes nothing else.
TEST(LevelSimTest, FloatingTextsOnOrOffGiveTheSameReport) {
  for (const char* scene : {"Vessar_Demo_FixedPath", "Infinite"}) {
    SCOPED_TRACE(scene);
    const std::string arguments = std::string("--scene ") + scene + " --seed 3 --seconds 300 --report json";
    const SimOutput off = Play(arguments);
    const SimOutput on = Play(arguments + " --floating-texts");
    ASSERT_EQ(off.status, 0);
    ASSERT_EQ(on.status, 0);
    nlohmann::json shown = nlohmann::json::parse(on.out);
    const nlohmann::json hidden = nlohmann::json::parse(off.out);
    EXPECT_TRUE(shown["summary"].contains("floatingTexts"));
    shown["summary"].erase("floatingTexts");
    EXPECT_EQ(shown, hidden);
  }
}

}  // namespace

#endif  // VESSAR_SIM
