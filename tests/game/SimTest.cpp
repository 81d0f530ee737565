// The headless runner as a user runs it: the binary, its exit status, its report and its faults.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "SimProgram.h"
#include "platform/KeyValueStore.h"

#ifdef VESSAR_SIM

namespace {

using vessar::test::ReadFile;
using vessar::test::RunSim;
using vessar::test::SimRun;

const std::string kAssets = std::string("--assets '") + VESSAR_ASSETS + "'";
// This folder holds scenes that are broken on purpose, for the tests of fault messages.
const std::string kBad = std::string("--assets '") + VESSAR_TEST_DATA + "/SimBad'";

// The level guide's two levels, run as the guide runs them: validated clean, their waves read,
// and played to the result it names, Fen with its build script on the first seeds.
TEST(SimTest, TheGuidesLevelsValidateAndPlayToTheirResult) {
  const SimRun validated = RunSim("--validate Meadow Fen " + kAssets);
  EXPECT_EQ(validated.status, 0) << validated.out << validated.err;
  EXPECT_NE(validated.out.find("validated 2 scenes and 0 other files: 0 faults, 0 warnings"), std::string::npos)
      << validated.out;
  const SimRun waves = RunSim("--waves --scene Fen " + kAssets);
  EXPECT_EQ(waves.status, 0) << waves.err;
  EXPECT_NE(waves.out.find("Road: 44.8 units, 3 waypoints"), std::string::npos) << waves.out;
  struct Case {
    std::string arguments;
    const char* life;
  };
  const std::string fenBuild = " --build '" + std::string(VESSAR_ASSETS) + "/Sim/Fen.build'";
  const Case cases[] = {
      {"--scene Meadow --seed 1", "life: 19\n"},
      {"--scene Fen --seed 1", "life: 5\n"},
      {"--scene Fen --seed 1" + fenBuild, "life: 16\n"},
      {"--scene Fen --seed 2" + fenBuild, "life: 16\n"},
      {"--scene Fen --seed 3" + fenBuild, "life: 16\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const SimRun run = RunSim(c.arguments + " " + kAssets);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("result: Level Cleared!"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(c.life), std::string::npos) << run.out;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)  // every action of the script is taken
      if (line.find("  build    ") != std::string::npos) {
        EXPECT_NE(line.find(": done;"), std::string::npos) << line;
      }
  }
}

TEST(SimTest, PlaysTheDemoSceneAndReportsWhatHappened) {
  const SimRun text = RunSim("--scene Sim_Demo --seconds 2 " + kAssets);
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("scene    loaded Sim_Demo"), std::string::npos) << text.out;
  // Two seconds at 60 frames per second make 120 frames.
  EXPECT_NE(text.out.find("frames: 120"), std::string::npos) << text.out;

  const SimRun json = RunSim("--scene Sim_Demo --seconds 2 --seed 7 --report json " + kAssets);
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json report = nlohmann::json::parse(json.out);
  const nlohmann::json& summary = report["summary"];
  EXPECT_EQ(summary["scene"], "Sim_Demo");
  EXPECT_EQ(summary["seed"], 7);
  EXPECT_EQ(summary["frames"], 120);
  EXPECT_EQ(summary["end"], "time limit");
  // Game time is a sum of frame steps, so it is compared with a tolerance, while the frame count
  // is exact.
  EXPECT_NEAR(summary["gameSeconds"].get<double>(), 2.0, 1e-3);
  EXPECT_EQ(summary["objectsCreated"], 8);  // ground, two beacons of three objects, camera
  EXPECT_EQ(summary["logLines"]["error"], 0);
  // The list must not be empty before its first entry is read: indexing past the end of a const
  // JSON array is undefined behaviour.
  ASSERT_FALSE(report["events"].empty());
  EXPECT_EQ(report["events"][0]["kind"], "scene");
  EXPECT_EQ(report["events"][0]["loaded"], true);

  // The same seed gives the same report.
  EXPECT_EQ(RunSim("--scene Sim_Demo --seconds 2 --seed 7 --report json " + kAssets).out, json.out);
}

TEST(SimTest, BuildScriptActionsAreReportedWithTheirRefusals) {
  const std::string data = std::string(VESSAR_TEST_DATA) + "/Build/";
  const SimRun run =
      RunSim("--scene Vessar_Demo_FixedPath_NoTowers --seconds 4 " + kAssets + " --build '" + data + "NoPlatform.txt'");
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* line : {"build 0 at 0,0: refused \"Invalid build position\"", "next-wave: done",
                           "sell at 5,5: refused \"no tower there\"", "upgrade at 5,5: refused \"no tower there\"",
                           "ability 0 at 1,1: refused \"no ability manager\"",
                           "buy perk 3: refused \"PerkID doesnt correspond to any perk in the list\""}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << "no line with: " << line << "\n" << run.out;
  }
  struct Case {
    const char* file;
    const char* message;
  };
  for (const Case& c : {Case{"OutOfOrder.txt", "OutOfOrder.txt:2: actions must come in time order"},
                        Case{"BadNumber.txt", "BadNumber.txt:1: expected '<seconds> build <tower> <x> <z>'"},
                        Case{"BadAbility.txt", "BadAbility.txt:1: expected '<seconds> build <tower> <x> <z>'"},
                        Case{"BadPerk.txt", "BadPerk.txt:1: expected '<seconds> build <tower> <x> <z>'"},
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
    // The 600 seconds are only an upper limit, since a level that is won ends the run earlier. The
    // build script is found by the name of the scene.
    const std::string args = "--scene " + scene + " --seconds 600 " + kAssets + " --build '" + VESSAR_ASSETS +
                             "/Sim/" + scene + ".build'";
    const SimRun first = RunSim(args);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("result: Level Cleared!"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("build 0 at -8.25,10.75: done"), std::string::npos) << first.out;
    // The exit node of the north route is never built on.
    EXPECT_NE(first.out.find("build 0 at -0.75,6.25: refused \"Invalid build position\""), std::string::npos);
    // The whole text is compared, so any difference in an event, its order or its time between the
    // two runs fails the test.
    EXPECT_EQ(RunSim(args).out, first.out);
  }
}

// Progress goes into --save-dir when one is given, and the report is the same with or without
// it; a damaged store there is set aside with one message and the level plays on.
TEST(SimTest, ASaveDirKeepsTheProgressAndNeverChangesTheReport) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("vessar-sim-save-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const std::string args = "--scene Vessar_Demo_Maze --seed 2 --report json " + kAssets + " --build '" +
                           VESSAR_ASSETS + "/Sim/Vessar_Demo_Maze.build'";
  const SimRun inMemory = RunSim(args);
  ASSERT_EQ(inMemory.status, 0) << inMemory.err;
  const SimRun saved = RunSim(args + " --save-dir '" + dir.string() + "'");
  ASSERT_EQ(saved.status, 0) << saved.err;
  EXPECT_EQ(saved.out, inMemory.out);
  EXPECT_EQ(saved.err, "");
  {
    vessar::platform::SqliteKeyValueStore store(dir / "store.db");
    EXPECT_EQ(store.GetInt("Vessar_Level_Cleared_Vessar_Demo_Maze", 0), 1);
    EXPECT_EQ(store.GetInt("Vessar_Level_BestLife_Vessar_Demo_Maze", -1),
              nlohmann::json::parse(saved.out)["summary"]["life"].get<int>());
  }

  std::ofstream(dir / "store.db", std::ios::trunc) << "not a database, the player's editor got at it";
  const SimRun damaged = RunSim(args + " --save-dir '" + dir.string() + "'");
  ASSERT_EQ(damaged.status, 0) << damaged.err;
  EXPECT_EQ(damaged.out, inMemory.out);
  EXPECT_NE(damaged.err.find("is damaged"), std::string::npos) << damaged.err;
  EXPECT_NE(damaged.err.find(".damaged-"), std::string::npos) << damaged.err;
  EXPECT_EQ(std::count(damaged.err.begin(), damaged.err.end(), '\n'), 1) << damaged.err;
  EXPECT_EQ(vessar::platform::SqliteKeyValueStore(dir / "store.db").GetInt("Vessar_Level_Cleared_Vessar_Demo_Maze", 0),
            1);
  std::filesystem::remove_all(dir);
}

// A perk bought with --save-dir is there in the next run: a saved one-time gain is granted
// again as the level comes up, before anything is bought.
TEST(SimTest, PerksBoughtWithASaveDirAreInEffectInTheNextRun) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("vessar-sim-perks-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const std::string args = "--scene Vessar_Demo_Maze --seconds 1 --seed 2 " + kAssets + " --build '" + VESSAR_ASSETS +
                           "/Sim/Vessar_Demo_Maze.build' --save-dir '" + dir.string() + "'";
  const std::string regained = "0.000  resource Gold +50, Crystal +0 (now Gold 350, Crystal 10)";
  const SimRun first = RunSim(args);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out.find(regained), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("buy perk 9: done"), std::string::npos) << first.out;
  const SimRun second = RunSim(args);
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_NE(second.out.find(regained), std::string::npos) << second.out;
  std::filesystem::remove_all(dir);
}

// A played level ends headless at its result; a replayed log plays on to its own end (a player
// in the window goes on to the game-over screen and beyond), with the result still reported.
TEST(SimTest, AReplayPlaysPastTheResultToTheEndOfItsLog) {
  const std::filesystem::path log = std::filesystem::temp_directory_path() /
                                    ("vessar-sim-" + std::to_string(::getpid()) + "-past-result.log");
  std::ofstream(log) << "vessar-input 1\nscene Vessar_Demo_FixedPath\nseed 1\nframe 0 screen 1280 720\nend 12800\n";
  const SimRun played = RunSim("--scene Vessar_Demo_FixedPath --seed 1 --report json " + kAssets);
  const SimRun replayed = RunSim("--replay '" + log.string() + "' --report json " + kAssets);
  std::filesystem::remove(log);
  ASSERT_EQ(played.status, 0) << played.err;
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  const auto first = nlohmann::json::parse(played.out)["summary"];
  const auto second = nlohmann::json::parse(replayed.out)["summary"];
  EXPECT_EQ(first["end"], "Level Lost");  // nothing is built
  EXPECT_LT(first["frames"].get<int>(), 12800);
  EXPECT_EQ(second["result"], "Level Lost");
  EXPECT_EQ(second["end"], "input log ended");
  EXPECT_EQ(second["frames"], 12800);
}

// A pause longer than the headless runner waits for (600 frames of still game time) is part of
// the log: the replay goes through it to the log's end line, as the window does.
TEST(SimTest, AReplayPlaysThroughALongPauseToItsEnd) {
  const std::filesystem::path log = std::filesystem::temp_directory_path() /
                                    ("vessar-sim-" + std::to_string(::getpid()) + "-long-pause.log");
  // Escape pauses the level at frame 60; the log goes on for 1400 frames of pause.
  std::ofstream(log) << "vessar-input 1\nscene Vessar_Demo_FixedPath\nseed 1\nframe 60 key Escape down\n"
                        "frame 61 key Escape up\nend 1500\n";
  const SimRun replayed = RunSim("--replay '" + log.string() + "' --report json " + kAssets);
  std::filesystem::remove(log);
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  const auto summary = nlohmann::json::parse(replayed.out)["summary"];
  EXPECT_EQ(summary["end"], "input log ended");
  EXPECT_EQ(summary["frames"], 1500);
  EXPECT_LT(summary["gameSeconds"].get<double>(), 1.5);  // the game stood still after its first second
}

// --record writes as play goes: a runner killed mid-run leaves a log that replays up to the last
// second it handed over.
TEST(SimTest, ARecordingKilledMidRunReplaysUpToWhereItWasCut) {
  const std::filesystem::path log = std::filesystem::temp_directory_path() /
                                    ("vessar-sim-" + std::to_string(::getpid()) + "-killed.log");
  // The menu never ends by itself: the run goes on until it is killed.
  const std::string command = std::string("'") + VESSAR_SIM + "' --scene Vessar_Menu --seconds 1000000 --seed 5 " +
                              kAssets + " --record '" + log.string() + "' >/dev/null 2>&1 & " +
                              // Killed once a second of play has been handed over (or after 30 s).
                              "for i in $(seq 300); do grep -q '^played' '" + log.string() +
                              "' 2>/dev/null && break; sleep 0.1; done; sleep 0.2; kill -KILL $!; wait $! 2>/dev/null; true";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const SimRun replayed = RunSim("--replay '" + log.string() + "' --report json " + kAssets);
  std::ifstream written(log);
  std::string line, lastPlayed;
  while (std::getline(written, line))
    if (line.rfind("played ", 0) == 0) lastPlayed = line.substr(7);
  std::filesystem::remove(log);
  ASSERT_FALSE(lastPlayed.empty()) << "no second of play was written";
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_NE(replayed.err.find("the log has no end line (its recording was cut short)"), std::string::npos)
      << replayed.err;
  const auto summary = nlohmann::json::parse(replayed.out)["summary"];
  EXPECT_EQ(summary["scene"], "Vessar_Menu");
  EXPECT_EQ(summary["seed"], 5);
  EXPECT_EQ(summary["end"], "input log ended");
  EXPECT_EQ(summary["frames"], std::stoll(lastPlayed));
}

// A log that cannot be written is said at once and in the exit code (4), never left silently
// empty; one that cannot even be created is refused at start (2).
TEST(SimTest, ARecordingThatCannotBeWrittenFailsLoudly) {
  const SimRun full = RunSim("--scene Sim_Demo --seconds 2 --record /dev/full " + kAssets);
  EXPECT_EQ(full.status, 4);
  EXPECT_NE(full.err.find("vessar-sim: /dev/full: cannot write the input log (No space left on device)"),
            std::string::npos)
      << full.err;
  EXPECT_NE(full.out.find("frames: 120"), std::string::npos) << full.out;  // the run itself was played

  const SimRun nowhere = RunSim("--scene Sim_Demo --seconds 2 --record /nonexistent-folder/play.log " + kAssets);
  EXPECT_EQ(nowhere.status, 2);
  EXPECT_TRUE(nowhere.out.empty()) << nowhere.out;
  EXPECT_NE(nowhere.err.find("/nonexistent-folder/play.log: cannot write the input log"), std::string::npos)
      << nowhere.err;
}

// The JSON report is written event by event as the run goes, and is byte for byte the document
// that the whole report dumps to.
TEST(SimTest, TheStreamedJsonReportIsTheWholeDocument) {
  for (const char* arguments : {"--scene Vessar_Demo_FixedPath --seed 3", "--scene Sim_Demo --seconds 0.1"}) {
    SCOPED_TRACE(arguments);
    const SimRun run = RunSim(std::string(arguments) + " --report json " + kAssets);
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json report = nlohmann::json::parse(run.out);
    EXPECT_EQ(run.out, report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    EXPECT_FALSE(report["events"].empty());
  }
}

TEST(SimTest, ASceneThatCannotLoadExitsWithTwoAndListsEveryFault) {
  const SimRun broken = RunSim("--scene Broken " + kBad);
  EXPECT_EQ(broken.status, 2);
  // When a scene fails to load, the faults go to the error stream and no report is begun.
  EXPECT_TRUE(broken.out.empty()) << broken.out;
  // One run must name all five faults, so loading goes on after the first. Each message gives the
  // file and the path of the faulty value inside it.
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
    // The first mention of each place must come after that of the place before it. Starting from 0
    // works because the file name stands in front of the first path.
    const std::size_t at = broken.err.find(place);
    EXPECT_GT(at, last) << place;
    last = at;
  }

  const SimRun malformed = RunSim("--scene Malformed " + kBad);
  EXPECT_EQ(malformed.status, 2);
  // Text that is not valid JSON also gets a line and a column, since the path alone only leads to
  // the object around the error.
  EXPECT_NE(malformed.err.find("Scenes/Malformed.json: /objects/1: line 4, column 5: syntax error"), std::string::npos)
      << malformed.err;

  const SimRun missing = RunSim("--scene Nowhere " + kBad);
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("Scenes/Nowhere.json: no such file"), std::string::npos) << missing.err;
}

TEST(SimTest, ArgumentsAreCheckedAndExplained) {
  // Help that was asked for is a success: it goes to standard output with status 0, whereas
  // missing or wrong arguments give 2.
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
      {"--seconds 0", "--seconds: game seconds must be a number above 0, not '0'"},
      {"--seconds 1e300", "--seconds: game seconds must be at most 1000000, not '1e300'"},
      {"--wave-count 0", "--wave-count: Value 0 not in range 1 to 1000"},
      {"--validate --list-components", "excludes"},
      {"--seed -1", "--seed: a seed is a whole number from 0 to 18446744073709551615, not '-1'"},
      {"--seed seven", "--seed: a seed is a whole number from 0 to 18446744073709551615, not 'seven'"},
      {"--seed 18446744073709551616", "not '18446744073709551616'"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.arguments);
    // The scene and the assets are valid in each run, so the added option is the only reason for a
    // refusal.
    const SimRun run = RunSim(std::string("--scene Sim_Demo ") + c.arguments + " " + kAssets);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // The largest seed, 2^64 - 1, must be accepted, while one more is refused in the table above. It
  // also has to come back exact: as a double it would be rounded to 2^64.
  const SimRun largest = RunSim("--scene Sim_Demo --seconds 0.1 --seed 18446744073709551615 --report json " + kAssets);
  ASSERT_EQ(largest.status, 0) << largest.err;
  EXPECT_EQ(nlohmann::json::parse(largest.out)["summary"]["seed"], 18446744073709551615ull);
}

// The tools a level designer runs: the shipped content is clean, faults exit 2 with their place,
// every field is listed with its meaning, and the waves can be read before a level is played.
TEST(SimTest, ValidateFindsNothingInTheShippedAssets) {
  const SimRun run = RunSim("--validate " + kAssets);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find(": 0 faults, 0 warnings"), std::string::npos) << run.out;
  // The summary line alone could hide a listed file, so the output must not name any scene path
  // either.
  EXPECT_EQ(run.out.find("Scenes/"), std::string::npos) << "a line about a file:\n" << run.out;
}

TEST(SimTest, ValidateListsEveryFaultOnceAndExitsWithTwo) {
  // The scene is named twice on purpose: it must still be checked and reported once. Here the
  // faults are the answer asked for, so they are read from standard output.
  const SimRun run = RunSim("--validate Broken Broken " + kBad);
  EXPECT_EQ(run.status, 2) << run.out << run.err;
  EXPECT_NE(run.out.find("Broken.json: /objects/"), std::string::npos) << run.out;
  const std::string first = run.out.substr(0, run.out.find('\n'));
  // The search starts just behind the first line, so it finds that line only if it is printed
  // again.
  EXPECT_EQ(run.out.find(first, first.size()), std::string::npos) << "printed twice:\n" << run.out;
}

TEST(SimTest, ValidateAndWavesExitWithTwoOnTwoTowersOfOneId) {
  const std::string playBad = std::string("--assets '") + VESSAR_TEST_DATA + "/PlayBad'";
  const std::string line = "DB_Vessar/TowerDB.json: /components/0/fields/towerList/1: prefabID 3 of 'Copy' is also the "
                           "prefabID of entry 0 ('Gun')";
  const SimRun validate = RunSim("--validate Dup " + playBad);
  EXPECT_EQ(validate.status, 2) << validate.out << validate.err;
  EXPECT_NE(validate.out.find(line), std::string::npos) << validate.out;
  const SimRun waves = RunSim("--waves --scene Dup " + playBad);
  EXPECT_EQ(waves.status, 2) << waves.out << waves.err;
  EXPECT_NE(waves.out.find("fault: "), std::string::npos) << waves.out;
  EXPECT_NE(waves.out.find(line), std::string::npos) << waves.out;
  // Played, the level starts with the same line as a warning.
  const SimRun played = RunSim("--scene Dup --seconds 0.1 " + playBad);
  EXPECT_EQ(played.status, 0) << played.err;
  EXPECT_NE(played.out.find(line), std::string::npos) << played.out;
}

TEST(SimTest, TheDemoLevelsPlayWithoutWarnings) {
  // One level has a fixed path and the other generates its waves. Two minutes of play must log
  // neither a warning nor an error in either.
  for (const char* scene : {"Vessar_Demo_FixedPath", "Infinite"}) {
    SCOPED_TRACE(scene);
    const SimRun run = RunSim(std::string("--scene ") + scene + " --seconds 120 --report json " + kAssets);
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json summary = nlohmann::json::parse(run.out)["summary"];
    EXPECT_EQ(summary["logLines"]["warning"], 0) << run.out;
    EXPECT_EQ(summary["logLines"]["error"], 0) << run.out;
    EXPECT_TRUE(summary["resources"].contains("Gold")) << summary.dump();
  }
}

TEST(SimTest, ListComponentsGivesEachFieldItsTypeDefaultAndMeaning) {
  // No assets are given: the list comes from the component types the program knows, not from
  // content.
  const SimRun run = RunSim("--list-components UnitCreep");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("  moveSpeed: number = 3.0\n      walking speed, units per second [above 0]"),
            std::string::npos)
      << run.out;
  // Type names are case-sensitive. One wrong letter is refused, with the nearest known name as a
  // suggestion.
  const SimRun misspelt = RunSim("--list-components Unitcreep");
  EXPECT_EQ(misspelt.status, 2);
  EXPECT_NE(misspelt.err.find("unknown type 'Unitcreep' (did you mean 'UnitCreep'?)"), std::string::npos)
      << misspelt.err;
}

TEST(SimTest, WavesShowsWhatSpawnsWithoutPlaying) {
  const SimRun run = RunSim("--waves --scene Vessar_Demo_FixedPath " + kAssets);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("  PathNorth: 46.2 units, 4 waypoints"), std::string::npos) << run.out;
  // The time to the end follows from the path above: 46.2 units at speed 3 take 15.4 s.
  EXPECT_NE(run.out.find("wave 1: spawning 7.5 s, next wave after 18 s; reward Gold 30, Crystal 0\n"
                         "  6 x CreepBasic: HP 20, shield 0, speed 3 on PathNorth (15.4 s to the end)"),
            std::string::npos)
      << run.out;
  // Endless waves have no last one, so the count sets where the list stops: wave 3 is there and
  // wave 4 is not. Using the same seed again must give the same waves.
  const SimRun endless = RunSim("--waves --wave-count 3 --scene Infinite --seed 4 " + kAssets);
  ASSERT_EQ(endless.status, 0) << endless.err;
  EXPECT_NE(endless.out.find("wave 3: "), std::string::npos) << endless.out;
  EXPECT_EQ(endless.out.find("wave 4: "), std::string::npos) << endless.out;
  EXPECT_EQ(RunSim("--waves --wave-count 3 --scene Infinite --seed 4 " + kAssets).out, endless.out);
}

}  // namespace

#endif  // VESSAR_SIM
