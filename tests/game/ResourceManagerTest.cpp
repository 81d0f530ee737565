// The player's resource amounts: prices, spending, gains with bonuses, regeneration and the
// starting amounts of a level.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "platform/Log.h"

namespace vessar::test {
namespace {

class ResourceManagerTest : public LevelFixture {
 protected:
  // The amounts are set inside the callback that MakeLevel takes. The list may be shorter than the
  // resource list, as the first test shows.
  void MakeLevelWith(std::vector<int> amounts) {
    MakeLevel([&] { resources->startingValueList = amounts; });
  }
  // Collects the plain values in resource order, so a test can compare all the amounts with one
  // expected vector.
  static std::vector<int> Amounts() {
    std::vector<int> values;
    for (const Rsc& rsc : ResourceManager::GetResourceList()) values.push_back(rsc.value);
    return values;
  }
};

TEST_F(ResourceManagerTest, StartingAmountsOverrideTheDatabaseWhereGiven) {
  // One amount is given for two resources: the first becomes 100 and the second keeps its 7 from
  // the database.
  MakeLevelWith({100});
  EXPECT_EQ(Amounts(), (std::vector<int>{100, 7}));
  EXPECT_EQ(ResourceManager::Carried().initialValueList, (std::vector<int>{100, 7}));
  EXPECT_EQ(ResourceManager::GetResourceList()[1].name, "Crystal");
}

// The result is an index into the price list, or -1 when everything can be paid. With 100 and 20
// held, {50, 30} gives 1, {101, 30} is short in both and gives 0, and a price equal to the
// holdings counts as enough.
TEST_F(ResourceManagerTest, HasSufficientResourceNamesTheFirstShortResource) {
  MakeLevelWith({100, 20});
  struct Case {
    std::vector<int> price;
    int result;
  };
  for (const Case& c : {Case{{50, 30}, 1}, Case{{100, 20}, -1}, Case{{101, 30}, 0}, Case{{0, 0}, -1}}) {
    EXPECT_EQ(ResourceManager::HasSufficientResource(c.price), c.result);
  }
  platform::LogCapture log;
  // A price of the wrong length has its own result, -99, so it can't be taken for an index or for
  // -1. The log line gives the length held and then the length passed.
  EXPECT_EQ(ResourceManager::HasSufficientResource({10}), -99);
  EXPECT_TRUE(log.Contains("error, resource number doesnt match!    2     1"));
}

TEST_F(ResourceManagerTest, SpendingPublishesNegativeChangesAndLeavesThePriceAlone) {
  MakeLevelWith({100, 20});
  const std::vector<int> price{30, 5};
  ResourceManager::SpendResource(price);
  EXPECT_EQ(Amounts(), (std::vector<int>{70, 15}));
  // Listeners get the price with its signs turned, so this checks that the caller's own vector was
  // not negated to build that event.
  EXPECT_EQ(price, (std::vector<int>{30, 5}));
  ASSERT_EQ(hub.resource.size(), 1u);
  EXPECT_EQ(hub.resource[0], (std::vector<int>{-30, -5}));

  ResourceManager::SpendResource({500, 0});  // more than there is: stops at 0
  EXPECT_EQ(Amounts(), (std::vector<int>{0, 15}));
}

// One gain and its outcome: `delta` is expected both as the published event and as the change to
// the starting 100 and 100.
struct GainCase {
  std::vector<int> gain;
  std::vector<float> mul;
  bool useMul;
  std::vector<int> delta;
};

class GainTest : public ResourceManagerTest, public testing::WithParamInterface<GainCase> {};

TEST_P(GainTest, GainsApplyTheBonusAndTruncate) {
  const GainCase& c = GetParam();
  MakeLevelWith({100, 100});
  ResourceManager::GainResource(c.gain, c.mul, c.useMul);
  ASSERT_EQ(hub.resource.size(), 1u);
  EXPECT_EQ(hub.resource[0], c.delta);
  EXPECT_EQ(Amounts(), (std::vector<int>{100 + c.delta[0], 100 + c.delta[1]}));
}

// The bonus is a fraction added to 1, and the product loses its decimals. The float 0.7f is
// slightly under 0.7, so plain truncation of 100 * 1.7 could give 169 where 170 is expected.
INSTANTIATE_TEST_SUITE_P(
    Bonuses, GainTest,
    testing::Values(GainCase{{5, 3}, {0.5f, 0.5f}, true, {7, 4}},     // 7.5 and 4.5 truncated
                    GainCase{{5, 3}, {0.5f, 0.5f}, false, {5, 3}},    // no bonus at all
                    GainCase{{5, 3}, {}, true, {5, 3}},               // no bonus given
                    GainCase{{10, 10}, {0.25f}, true, {12, 10}},      // a short list counts the rest as 0
                    GainCase{{-4, 9}, {0.5f, -0.5f}, true, {-6, 4}},  // towards zero
                    // Decimal bonuses give the whole number a person expects, not the float's.
                    GainCase{{100, 60}, {0.05f, 0.05f}, true, {105, 63}},
                    GainCase{{200, 90}, {0.05f, 0.3f}, true, {210, 117}},
                    GainCase{{100, 10}, {0.7f, 0.1f}, true, {170, 11}},
                    GainCase{{-10, 1000000}, {0.3f, 0.07f}, true, {-13, 1070000}}));

TEST_F(ResourceManagerTest, ListsOfTheWrongLengthChangeNothing) {
  MakeLevelWith({10, 10});
  // Neither call applies the part of its list that would fit: the amounts stay at 10 and 10, and
  // no event goes out.
  ResourceManager::GainResource({5});
  ResourceManager::SpendResource({1, 2, 3});
  EXPECT_TRUE(hub.resource.empty());
  platform::LogCapture log;
  ResourceManager::SetResourceValue({1});
  EXPECT_TRUE(log.Contains("error, resource number doesnt match!"));
  EXPECT_EQ(Amounts(), (std::vector<int>{10, 10}));
  // A list of the right length is taken, with negative entries raised to 0.
  ResourceManager::SetResourceValue({-5, 3});
  EXPECT_EQ(Amounts(), (std::vector<int>{0, 3}));
  EXPECT_TRUE(hub.resource.empty());  // setting is not an event
}

// Fractions carry over between payments. Gold at 0.4 a second reaches 1.2 after three seconds,
// pays 1 and keeps 0.2, which makes a full unit again at five seconds.
TEST_F(ResourceManagerTest, RegenerationPaysWholeUnitsAndWaitsWhilePaused) {
  MakeLevel([&] {
    resources->startingValueList = {0, 0};
    resources->enableRscGen = true;
    resources->rscGenRateList = {0.4f, 1.5f};
  });
  std::vector<std::pair<double, std::vector<int>>> gains;
  const auto token = Vessar::onResourceE().Subscribe(
      [&](const std::vector<int>& d) { gains.emplace_back(engine.time().time, d); });
  RunUntil(8.1);
  // The handler refers to the local `gains`, so it must be gone before the test returns.
  Vessar::onResourceE().Unsubscribe(token);
  // Gold (0.4/s) gains at 3, 5 and 8 s; crystal (1.5/s) gains 1, 2, 1, 2, ... every second.
  std::vector<int> goldSeconds;
  // Payments come on a frame near the whole second, so adding 0.5 before the cast rounds to the
  // nearest one.
  for (const auto& [time, delta] : gains)
    if (delta[0] > 0) goldSeconds.push_back(static_cast<int>(time + 0.5));
  EXPECT_EQ(goldSeconds, (std::vector<int>{3, 5, 8}));
  ASSERT_EQ(gains.size(), 8u);
  EXPECT_EQ(gains[0].second, (std::vector<int>{0, 1}));
  EXPECT_EQ(gains[1].second, (std::vector<int>{0, 2}));
  EXPECT_EQ(Amounts(), (std::vector<int>{3, 12}));

  GameControl::PauseGame();
  engine.RunFor(5.0);
  EXPECT_EQ(Amounts(), (std::vector<int>{3, 12}));
}

}  // namespace
}  // namespace vessar::test
