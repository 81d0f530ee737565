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

#include "LevelFixture.h"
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
                                         Case{"Vessar_Demo_Maze_Terrain", 2, 0},
                                         Case{"Infinite", 1, 8}, Case{"Infinite", 4, 8}, Case{"Infinite", 77, 8}),
                         [](const testing::TestParamInfo<Case>& param) {
                           return std::string(param.param.scene) + "_seed" + std::to_string(param.param.seed);
                         });

// What a forecast says of each sub-wave: kind, count, hit points, speed, path.
std::vector<std::tuple<std::string, int, float, float, const PathTD*>> Summary(const WaveForecast& forecast) {
  std::vector<std::tuple<std::string, int, float, float, const PathTD*>> rows;
  for (const SubWaveForecast& sub : forecast.subWaves)
    rows.emplace_back(sub.unit ? sub.unit->name : "-", sub.count, sub.hp, sub.speed, sub.path);
  return rows;
}

class WaveForecastRulesTest : public LevelFixture {};

// Overrides above 0 replace the template's values, a sub-wave without a path takes the default
// one, and the kinds add up over sub-waves: none for a sub-wave with no template or no creeps.
TEST_F(WaveForecastRulesTest, AnAuthoredWaveReadsAsTheSpawnerSpawnsIt) {
  platform::SceneObject* walker = MakeCreepTemplate(10.0f, 2.0f);
  walker->name = "Walker";
  platform::SceneObject* runner = MakeCreepTemplate(6.0f, 5.0f);
  runner->name = "Runner";
  PathTD* north = MakePath(10.0f);
  PathTD* south = MakePath(10.0f, 5.0f);
  MakeLevel(
      [&] {
        spawner->defaultPath = north;
        Wave wave;
        wave.subWaveList.assign(5, SubWave{});
        wave.subWaveList[0].unit = walker;
        wave.subWaveList[0].count = 3;
        wave.subWaveList[0].overrideHP = 50.0f;
        wave.subWaveList[1].unit = runner;
        wave.subWaveList[1].count = 2;
        wave.subWaveList[1].path = south;
        wave.subWaveList[2].unit = walker;
        wave.subWaveList[2].overrideHP = 0.0f;  // not above 0: the template's
        wave.subWaveList[2].overrideMoveSpd = 4.0f;
        wave.subWaveList[3].count = 4;  // no template: spawns nothing
        wave.subWaveList[4].unit = runner;
        wave.subWaveList[4].count = 0;
        wave.rscGainList = {30, 1};
        spawner->waveList = {wave};
      },
      true);
  engine.Frame(platform::Engine::kDefaultFrameDelta);

  std::optional<WaveForecast> first = WaveForecast::Next(*spawner);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->waveID, 0);
  using Row = std::tuple<std::string, int, float, float, const PathTD*>;
  EXPECT_EQ(Summary(*first), (std::vector<Row>{{"Walker", 3, 50.0f, 2.0f, north},
                                               {"Runner", 2, 6.0f, 5.0f, south},
                                               {"Walker", 1, 10.0f, 4.0f, north},
                                               {"-", 4, 0.0f, 0.0f, north},
                                               {"Runner", 0, 6.0f, 5.0f, north}}));
  ASSERT_EQ(first->kinds.size(), 2u);
  EXPECT_EQ(first->kinds[0].unit, walker);
  EXPECT_EQ(first->kinds[0].count, 4);
  EXPECT_EQ(first->kinds[1].unit, runner);
  EXPECT_EQ(first->kinds[1].count, 2);
  EXPECT_EQ(first->CreepCount(), 6);
  EXPECT_EQ(first->wave.rscGainList, (std::vector<int>{30, 1}));

  for (int id : {-1, 1, 7}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(WaveForecast::Of(*spawner, id));
  }
  EXPECT_TRUE(WaveForecast::Range(*spawner, 0, 3).size() == 1u);
  SpawnManager::Spawn();
  engine.Frame(platform::Engine::kDefaultFrameDelta);
  EXPECT_FALSE(WaveForecast::Next(*spawner));  // the last wave has started
  EXPECT_TRUE(WaveForecast::Of(*spawner, 0));
}

// An endless list: a wave in play reads from its record, one cleared and dropped is none, and
// the waves to come are the ones the forecast gave at the start, however often it was asked.
TEST_F(WaveForecastRulesTest, AnEndlessListForecastsAheadAndForgetsClearedWaves) {
  platform::SceneObject* walker = MakeCreepTemplate();
  PathTD* path = MakePath(100.0f);
  MakeLevel(
      [&] {
        spawner->spawnMode = SpawnMode::Round;
        spawner->spawnLimit = SpawnLimit::Infinite;
        spawner->defaultPath = path;
        spawner->waveGenerator.unitCount = ProceduralVariable(3.0f, 30.0f);
        spawner->waveGenerator.subWaveCount = ProceduralVariable(1.0f, 3.0f);
        ProceduralUnitSetting kind;
        kind.unit = walker;
        kind.interval = ProceduralVariable(0.25f, 0.25f);
        spawner->waveGenerator.unitSettingList = {kind};
      },
      true);
  engine.Frame(platform::Engine::kDefaultFrameDelta);
  const std::vector<WaveForecast> ahead = WaveForecast::Range(*spawner, 0, 4);
  ASSERT_EQ(ahead.size(), 4u);
  for (int asked = 0; asked < 3; ++asked) EXPECT_EQ(Summary(WaveForecast::Range(*spawner, 0, 4)[3]), Summary(ahead[3]));
  EXPECT_EQ(Summary(*WaveForecast::Of(*spawner, 2)), Summary(ahead[2]));

  for (int wave = 0; wave < 3; ++wave) {
    SCOPED_TRACE(wave);
    ASSERT_EQ(Summary(*WaveForecast::Next(*spawner)), Summary(ahead[static_cast<std::size_t>(wave)]));
    SpawnManager::Spawn();
    engine.RunFor(8.0);  // spawned, still walking
    std::optional<WaveForecast> inPlay = WaveForecast::Of(*spawner, wave);
    ASSERT_TRUE(inPlay);
    EXPECT_EQ(Summary(*inPlay), Summary(ahead[static_cast<std::size_t>(wave)]));
    EXPECT_EQ(static_cast<int>(LiveCreeps().size()), ahead[static_cast<std::size_t>(wave)].CreepCount());
    KillAll();
    EXPECT_FALSE(WaveForecast::Of(*spawner, wave));  // cleared: dropped from the list
    EXPECT_TRUE(WaveForecast::Range(*spawner, wave, 2).empty());
  }
  EXPECT_EQ(Summary(*WaveForecast::Next(*spawner)), Summary(ahead[3]));
}

}  // namespace
}  // namespace vessar::test
