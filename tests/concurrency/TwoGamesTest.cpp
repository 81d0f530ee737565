// Two games at once: engines on two threads play two levels with their own seeds, and each
// report is the same, byte for byte, as the same run played alone. Also run under
// ThreadSanitizer (scripts/build --tsan), which would report any state the two engines share
// without a lock.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SimRun.h"
#include "platform/Engine.h"

namespace vessar::test {
namespace {

struct LevelRun {
  std::string name;
  sim::SimOptions options;
};

struct Result {
  int exit = -1;
  std::string out;
  std::string err;
};

Result Play(const sim::SimOptions& options) {
  std::ostringstream out, err;
  Result result;
  result.exit = sim::RunSim(options, out, err);
  result.out = out.str();
  result.err = err.str();
  return result;
}

sim::SimOptions Options(const std::string& scene, std::uint64_t seed, double seconds, const std::string& build = "") {
  sim::SimOptions options;
  options.scene = scene;
  options.assets = VESSAR_ASSETS;
  options.seed = seed;
  options.seconds = seconds;
  options.report = "json";
  options.build = build;
  return options;
}

std::vector<LevelRun> Runs() {
  return {
      {"FixedPath seed 3", Options("Vessar_Demo_FixedPath", 3, 45.0)},
      {"Maze seed 2 with its build script",
       Options("Vessar_Demo_Maze", 2, 45.0, std::string(VESSAR_ASSETS) + "/Sim/Vessar_Demo_Maze.build")},
  };
}

TEST(TwoGamesTest, TwoLevelsOnTwoThreadsReportAsEachDoesAlone) {
  const std::vector<LevelRun> runs = Runs();
  std::vector<Result> alone;
  for (const LevelRun& run : runs) alone.push_back(Play(run.options));

  std::vector<Result> together(runs.size());
  {
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < runs.size(); ++i)
      threads.emplace_back([&, i] { together[i] = Play(runs[i].options); });
    for (std::thread& t : threads) t.join();
  }

  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(runs[i].name);
    EXPECT_EQ(alone[i].exit, sim::kExitOk) << alone[i].err;
    EXPECT_NE(alone[i].out.find("\"scene\""), std::string::npos);
    EXPECT_EQ(together[i].exit, alone[i].exit);
    EXPECT_EQ(together[i].out, alone[i].out);
    EXPECT_EQ(together[i].err, alone[i].err);
  }
  EXPECT_NE(alone[0].out, alone[1].out);
  // Each run's engine was bound to its own thread only.
  EXPECT_EQ(platform::Engine::Bound(), nullptr);
}

}  // namespace
}  // namespace vessar::test
