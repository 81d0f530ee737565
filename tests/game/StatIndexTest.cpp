// Content may name an active stat level that a unit or weapon does not have, or give it no
// stat blocks at all: the index is clamped with a warning, never read outside the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/UnitStat.h"
#include "fps/FPSWeapon.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "units/Unit.h"

namespace vessar::test {
namespace {

std::vector<UnitStat> Blocks(std::vector<float> ranges) {
  std::vector<UnitStat> stats;
  for (float r : ranges) {
    stats.emplace_back();
    stats.back().range = r;
  }
  return stats;
}

struct StatCase {
  const char* name;
  std::vector<float> ranges;  // one stat block per entry
  int activeStat;
  int expectedIndex;
  float expectedRange;
  const char* warning;  // "" when none
};

TEST(StatIndexTest, TheActiveStatIsClampedWithAWarning) {
  const float defaultRange = UnitStat{}.range;
  const std::vector<StatCase> cases = {
      {"in range", {4, 8}, 1, 1, 8, ""},
      {"past the last block", {4, 8}, 3, 1, 8, "/currentActiveStat: 3 is outside the 2 stat block(s); 1 is used"},
      {"negative", {4, 8}, -1, 0, 4, "/currentActiveStat: -1 is outside the 2 stat block(s); 0 is used"},
      {"no stat blocks", {}, 2, 0, defaultRange, "/stats: no stat blocks; default stats are used"},
  };
  for (const StatCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Engine engine;
    platform::LogCapture log;
    {
      platform::SceneObject* t = engine.CreateTemplate("Cannon");
      auto* unit = t->Add<Unit>();
      unit->isTower = true;  // a tower reads its stats; a creep that only walks is not warned about
      unit->levels.stats = Blocks(c.ranges);
      unit->levels.currentActiveStat = c.activeStat;
      Unit* live = engine.Instantiate(*t)->Get<Unit>();
      EXPECT_EQ(live->levels.currentActiveStat, c.expectedIndex);
      EXPECT_FLOAT_EQ(live->GetActiveStat().range, c.expectedRange);
      EXPECT_FLOAT_EQ(live->GetBaseStats().range, c.ranges.empty() ? defaultRange : c.ranges[0]);
    }
    {
      platform::SceneObject* t = engine.CreateTemplate("Rifle");
      auto* weapon = t->Add<FPSWeapon>();
      weapon->stats = Blocks(c.ranges);
      weapon->currentActiveStat = c.activeStat;
      FPSWeapon* live = engine.Instantiate(*t)->Get<FPSWeapon>();
      EXPECT_EQ(live->currentActiveStat, c.expectedIndex);
      EXPECT_FLOAT_EQ(live->GetActiveStat().range, c.expectedRange);
    }
    if (*c.warning) {
      EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, std::string("Unit on 'Cannon': ") + c.warning));
      EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, std::string("FPSWeapon on 'Rifle': ") + c.warning));
    } else {
      EXPECT_TRUE(log.lines().empty());
    }
  }
  // Changed later, past the content check: still read inside the list.
  const std::vector<UnitStat> two = Blocks({4, 8});
  EXPECT_FLOAT_EQ(StatAt(two, 9).range, 8.0f);
  EXPECT_FLOAT_EQ(StatAt({}, 0).range, UnitStat{}.range);
}

}  // namespace
}  // namespace vessar::test
