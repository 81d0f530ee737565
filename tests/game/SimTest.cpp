// The headless runner as a user runs it: the binary, its exit status, its report and its faults.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#ifdef VESSAR_SIM

namespace {

struct SimRun {
  int status = -1;
  std::string out;
  std::string err;
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

SimRun RunSim(const std::string& arguments) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::string tag = std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::filesystem::path out = dir / ("vessar-sim-" + tag + ".out");
  const std::filesystem::path err = dir / ("vessar-sim-" + tag + ".err");
  const std::string command =
      std::string("'") + VESSAR_SIM + "' " + arguments + " >'" + out.string() + "' 2>'" + err.string() + "'";
  SimRun run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = ReadFile(out);
  run.err = ReadFile(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

const std::string kAssets = std::string("--assets '") + VESSAR_ASSETS + "'";
const std::string kBad = std::string("--assets '") + VESSAR_TEST_DATA + "/SimBad'";

TEST(SimTest, PlaysTheDemoSceneAndReportsWhatHappened) {
  const SimRun text = RunSim("--scene Sim_Demo --seconds 2 " + kAssets);
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("scene    loaded Sim_Demo"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("frames: 120"), std::string::npos) << text.out;

  const SimRun json = RunSim("--scene Sim_Demo --seconds 2 --seed 7 --report json " + kAssets);
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json report = nlohmann::json::parse(json.out);
  const nlohmann::json& summary = report["summary"];
  EXPECT_EQ(summary["scene"], "Sim_Demo");
  EXPECT_EQ(summary["seed"], 7);
  EXPECT_EQ(summary["frames"], 120);
  EXPECT_EQ(summary["end"], "time limit");
  EXPECT_NEAR(summary["gameSeconds"].get<double>(), 2.0, 1e-3);
  EXPECT_EQ(summary["objectsCreated"], 8);  // ground, two beacons of three objects, camera
  EXPECT_EQ(summary["logLines"]["error"], 0);
  ASSERT_FALSE(report["events"].empty());
  EXPECT_EQ(report["events"][0]["kind"], "scene");
  EXPECT_EQ(report["events"][0]["loaded"], true);

  // The same seed gives the same report.
  EXPECT_EQ(RunSim("--scene Sim_Demo --seconds 2 --seed 7 --report json " + kAssets).out, json.out);
}

TEST(SimTest, BuildScriptActionsAreReportedWithTheirRefusals) {
  const std::string data = std::string(VESSAR_TEST_DATA) + "/Build/";
  const SimRun run = RunSim("--scene Vessar_Demo_FixedPath --seconds 4 " + kAssets + " --build '" + data + "NoPlatform.txt'");
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* line : {"build 0 at 0,0: refused \"Invalid build position\"", "next-wave: done",
                           "sell at 5,5: refused \"no tower there\"", "upgrade at 5,5: refused \"no tower there\""}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << "no line with: " << line << "\n" << run.out;
  }
  struct Case {
    const char* file;
    const char* message;
  };
  for (const Case& c : {Case{"OutOfOrder.txt", "OutOfOrder.txt:2: actions must come in time order"},
                        Case{"BadNumber.txt", "BadNumber.txt:1: expected '<seconds> build <tower> <x> <z>'"},
                        Case{"Missing.txt", "Missing.txt: cannot be read"}}) {
    SCOPED_TRACE(c.file);
    const SimRun bad = RunSim("--scene Vessar_Demo_FixedPath " + kAssets + " --build '" + data + c.file + "'");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find(c.message), std::string::npos) << bad.err;
  }
}

TEST(SimTest, TheMazeDemosAreWonByTheirShippedBuildScriptsTheSameWayEveryTime) {
  for (const std::string scene : {"Vessar_Demo_Maze", "Vessar_Demo_Maze_Terrain"}) {
    SCOPED_TRACE(scene);
    const std::string args = "--scene " + scene + " --seconds 600 " + kAssets + " --build '" + VESSAR_ASSETS +
                             "/Sim/" + scene + ".build'";
    const SimRun first = RunSim(args);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("result: Level Cleared!"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("build 0 at -8.25,10.75: done"), std::string::npos) << first.out;
    // The exit node of the north route is never built on.
    EXPECT_NE(first.out.find("build 0 at -0.75,6.25: refused \"Invalid build position\""), std::string::npos);
    EXPECT_EQ(RunSim(args).out, first.out);
  }
}

TEST(SimTest, ASceneThatCannotLoadExitsWithTwoAndListsEveryFault) {
  const SimRun broken = RunSim("--scene Broken " + kBad);
  EXPECT_EQ(broken.status, 2);
  EXPECT_TRUE(broken.out.empty()) << broken.out;
  for (const char* fault : {
           "Scenes/Broken.json: /objects/0/components/0/fields/fieldOfView: expected a number, found a string",
           "Scenes/Broken.json: /objects/1/components/0/type: unknown component type 'NoSuchComponent'",
           "Scenes/Broken.json: /objects/2/instance: resource name '../Outside' is refused: the name has a '..' segment",
           "Scenes/Broken.json: /objects/3/instance: missing resource 'Missing/Tower'",
           "Scenes/Broken.json: /objects/4/components/0/fields/colour: unknown field 'colour' of SphereCollider"})
    EXPECT_NE(broken.err.find(fault), std::string::npos) << "no line with: " << fault << "\n" << broken.err;
  // Listed in the order of the file, although they are found in passes.
  std::size_t last = 0;
  for (const char* place : {"/objects/0/", "/objects/1/", "/objects/2/", "/objects/3/", "/objects/4/"}) {
    const std::size_t at = broken.err.find(place);
    EXPECT_GT(at, last) << place;
    last = at;
  }

  const SimRun malformed = RunSim("--scene Malformed " + kBad);
  EXPECT_EQ(malformed.status, 2);
  EXPECT_NE(malformed.err.find("Scenes/Malformed.json: /objects/1: line 4, column 5: syntax error"), std::string::npos)
      << malformed.err;

  const SimRun missing = RunSim("--scene Nowhere " + kBad);
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("Scenes/Nowhere.json: no such file"), std::string::npos) << missing.err;
}

TEST(SimTest, ArgumentsAreCheckedAndExplained) {
  const SimRun help = RunSim("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* word : {"--scene", "--assets", "--seed", "--seconds", "--report", "Exit status"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;

  EXPECT_EQ(RunSim("").status, 2);  // --scene is required
  EXPECT_EQ(RunSim("--scene Sim_Demo --report xml " + kAssets).status, 2);
  EXPECT_EQ(RunSim("--scene Sim_Demo --seconds -1 " + kAssets).status, 2);
}

// Numbers that would parse into something else (NaN seconds play nothing and exit 0; a seed of
// -1 wraps round to the largest seed) are refused with a message naming the option.
TEST(SimTest, SecondsAndSeedMustBeTheNumbersTheyLookLike) {
  const struct {
    const char* arguments;
    const char* message;
  } refused[] = {
      {"--seconds nan", "--seconds: game seconds must be a number above 0, not 'nan'"},
      {"--seconds inf", "--seconds: game seconds must be a number above 0, not 'inf'"},
      {"--seconds -0.5", "--seconds: game seconds must be a number above 0, not '-0.5'"},
      {"--seconds 2s", "--seconds: game seconds must be a number above 0, not '2s'"},
      {"--seed -1", "--seed: a seed is a whole number from 0 to 18446744073709551615, not '-1'"},
      {"--seed seven", "--seed: a seed is a whole number from 0 to 18446744073709551615, not 'seven'"},
      {"--seed 18446744073709551616", "not '18446744073709551616'"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.arguments);
    const SimRun run = RunSim(std::string("--scene Sim_Demo ") + c.arguments + " " + kAssets);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  const SimRun largest = RunSim("--scene Sim_Demo --seconds 0.1 --seed 18446744073709551615 --report json " + kAssets);
  ASSERT_EQ(largest.status, 0) << largest.err;
  EXPECT_EQ(nlohmann::json::parse(largest.out)["summary"]["seed"], 18446744073709551615ull);
}

}  // namespace

#endif  // VESSAR_SIM
