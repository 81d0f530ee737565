// A balance run on one thread and on every core: the same report, byte for byte, in both
// formats, since every run has its own engine and the results are kept in seed order.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "BalanceRun.h"
#include "platform/Engine.h"

namespace vessar::test {
namespace {

struct Written {
  std::string text;
  std::string json;
};

Written Balance(int threads) {
  sim::SimOptions options;
  options.scene = "Vessar_Demo_Maze";
  options.assets = VESSAR_ASSETS;
  options.seconds = 60.0;  // four waves: enough to tell seeds apart
  options.autoplay = "default";
  sim::BalanceReport report;
  std::string error;
  EXPECT_TRUE(sim::BalanceRun::Play(options, 1, 20, threads, report, error)) << error;
  std::ostringstream text, json;
  sim::BalanceRun::WriteText(report, text);
  sim::BalanceRun::WriteJson(report, json);
  return {text.str(), json.str()};
}

TEST(BalanceRunTest, TwentySeedsReportTheSameOnOneThreadAndOnAll) {
  const Written alone = Balance(1);
  const Written all = Balance(static_cast<int>(std::max(2u, std::thread::hardware_concurrency())));
  EXPECT_EQ(all.text, alone.text);
  EXPECT_EQ(all.json, alone.json);
  EXPECT_NE(alone.text.find("Balance of Vessar_Demo_Maze: 20 runs, seeds 1..20"), std::string::npos) << alone.text;
  // The seeds played different games: not every run dealt the same damage.
  const nlohmann::json doc = nlohmann::json::parse(alone.json);
  ASSERT_EQ(doc["perSeed"].size(), 20u);
  bool differ = false;
  for (const nlohmann::json& run : doc["perSeed"]) differ = differ || run["byKind"] != doc["perSeed"][0]["byKind"];
  EXPECT_TRUE(differ);
  EXPECT_EQ(platform::Engine::Bound(), nullptr);
}

}  // namespace
}  // namespace vessar::test
