// The wave forecast against play: the shipped levels are played headless and every creep a wave
// sends is counted, by kind, hit points, shield and speed, and set against what the forecast said
// of that wave at the start of the level and again just before the wave began. An endless level's
// waves are generated while play draws from its own stream in between, as towers' rolls do.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/GameControl.h"
#include "game/GameComponents.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "units/Unit.h"
#include "units/UnitTower.h"
#include "waves/SpawnManager.h"
#include "waves/UnitCreep.h"
#include "waves/WaveForecast.h"

namespace vessar::test {
namespace {

// One creep as it entered play, or as the forecast says one will: kind, hit points, shield, speed.
using Creep = std::tuple<std::string, float, float, float>;
using Creeps = std::multiset<Creep>;

Creeps Expected(const WaveForecast& forecast) {
  Creeps creeps;
  for (const SubWaveForecast& sub : forecast.subWaves)
    if (sub.unit && sub.creep)
      for (int i = 0; i < sub.count; ++i) creeps.emplace(sub.unit->name, sub.hp, sub.shield, sub.speed);
  return creeps;
}

std::map<std::string, int> ByKind(const Creeps& creeps) {
  std::map<std::string, int> counts;
  for (const Creep& creep : creeps) counts[std::get<0>(creep)] += 1;
  return counts;
}

std::map<std::string, int> ByKind(const WaveForecast& forecast) {
  std::map<std::string, int> counts;
  for (const KindForecast& kind : forecast.kinds) counts[kind.unit->name] += kind.count;
  return counts;
}

struct Case {
  const char* scene;
  std::uint64_t seed;
  int waves;  // how many to play; 0: the whole list
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.scene << " seed " << c.seed; }

class WaveForecastTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    platform::Resources::SetRoot(VESSAR_ASSETS);
    platform::RegisterEngineComponents();
    RegisterGameComponents();
    previous_ = platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
  }
  void TearDown() override { platform::Log::SetSink(std::move(previous_)); }

  platform::Engine engine;

 private:
  platform::Log::Sink previous_;
};

TEST_P(WaveForecastTest, ThePreviewListsWhatEachWaveSpawns) {
  const Case& c = GetParam();
  engine.Seed(c.seed);
  platform::SceneManager scenes(engine);
  ASSERT_TRUE(scenes.LoadNow(c.scene));
  // No towers: no creep dies, so every creep seen came of its wave and none split from another.
  for (UnitTower* tower : engine.All<UnitTower>(/*includeInactive=*/true)) engine.Destroy(&tower->object());
  engine.Frame(platform::Engine::kDefaultFrameDelta);
  SpawnManager* spawner = SpawnManager::Instance();
  ASSERT_NE(spawner, nullptr);
  GameControl::Instance()->playerLife = 1000000;  // creeps reach the base all level long
  const int waves = c.waves > 0 ? c.waves : static_cast<int>(spawner->waveList.size());

  const std::vector<WaveForecast> atStart = WaveForecast::Range(*spawner, 0, waves);
  ASSERT_EQ(static_cast<int>(atStart.size()), waves);
  std::map<int, WaveForecast> beforeStart;  // the next wave's forecast, taken as the last began
  std::map<int, Creeps> spawned;
  std::set<int> seen;
  platform::Random playDraws(c.seed + 17);
  int lookedAt = -2;
  for (int frame = 0; frame < 60 * 60 * 30; ++frame) {
    if (spawner->currentWaveID != lookedAt) {
      lookedAt = spawner->currentWaveID;
      if (std::optional<WaveForecast> next = WaveForecast::Next(*spawner)) beforeStart.emplace(next->waveID, *next);
    }
    // Start each wave as soon as the one before has spawned, as a player in a hurry does.
    if (!spawner->spawning && spawner->currentWaveID < waves - 1) SpawnManager::Spawn();
    // Play's draws, as many as towers might make, between the waves' own.
    for (std::uint64_t n = playDraws.NextBits() % 4; n > 0; --n) engine.random().NextBits();
    engine.Frame(platform::Engine::kDefaultFrameDelta);
    for (Unit* unit : engine.Live<Unit>()) {
      const auto* creep = dynamic_cast<const UnitCreep*>(unit);
      if (!creep || !seen.insert(creep->instanceID).second) continue;
      spawned[creep->waveID].emplace(creep->object().name, creep->defaultHP, creep->defaultShield, creep->moveSpeed);
    }
    if (spawner->currentWaveID >= waves - 1 && !spawner->spawning) break;
  }
  ASSERT_EQ(spawner->currentWaveID, waves - 1);
  ASSERT_FALSE(spawner->spawning);

  for (int id = 0; id < waves; ++id) {
    SCOPED_TRACE("wave " + std::to_string(id + 1));
    const WaveForecast& early = atStart[static_cast<std::size_t>(id)];
    ASSERT_TRUE(beforeStart.contains(id));
    const WaveForecast& late = beforeStart.at(id);
    EXPECT_EQ(early.waveID, id);
    EXPECT_GT(early.CreepCount(), 0);
    EXPECT_EQ(Expected(early), spawned[id]);
    EXPECT_EQ(Expected(late), spawned[id]);
    EXPECT_EQ(ByKind(early), ByKind(spawned[id]));
    EXPECT_EQ(early.wave.rscGainList, late.wave.rscGainList);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, WaveForecastTest,
                         testing::Values(Case{"Vessar_Demo_FixedPath", 1, 0}, Case{"Vessar_Demo_Maze", 1, 0},
                                         Case{"Infinite", 1, 8}, Case{"Infinite", 4, 8}, Case{"Infinite", 77, 8}),
                         [](const testing::TestParamInfo<Case>& param) {
                           return std::string(param.param.scene) + "_seed" + std::to_string(param.param.seed);
                         });

}  // namespace
}  // namespace vessar::test
