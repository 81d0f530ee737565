// The spawn manager: when waves start in each mode, how a wave's creeps are counted until it is
// cleared, its rewards, and the end of a finite list.
#include <gtest/gtest.h>

#include <set>

#include "LevelFixture.h"
#include "platform/Log.h"

namespace vessar::test {
namespace {

class SpawnManagerTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    path = MakePath(100.0f);
    creep = MakeCreepTemplate(10.0f, 1.0f);
  }

  // Fills the single sub-wave that a default Wave already holds, so the list is indexed without a
  // push. The two zero gains, one per resource kind, keep a clear from changing the player's
  // resources unless a test sets rewards itself.
  static Wave MakeWave(platform::SceneObject* unit, int count = 1, float interval = 1.0f, float duration = 10.0f) {
    Wave wave;
    wave.subWaveList[0].unit = unit;
    wave.subWaveList[0].count = count;
    wave.subWaveList[0].interval = interval;
    wave.duration = duration;
    wave.rscGainList = {0, 0};
    return wave;
  }

  // A level whose spawn manager plays `waves` in `mode`; one frame in, so the first tick is done.
  void MakeSpawnLevel(SpawnMode mode, std::vector<Wave> waves, bool allowSkip = false) {
    MakeLevel(
        [&] {
          spawner->spawnMode = mode;
          spawner->allowSkip = allowSkip;
          spawner->defaultPath = path;
          spawner->waveList = std::move(waves);
        },
        /*withSpawnManager=*/true);
    engine.Frame(platform::Engine::kDefaultFrameDelta);
  }

  // The generator makes every wave one sub-wave of three creeps, a quarter second apart.
  void GenerateThreeCreepWaves() {
    spawner->waveGenerator.unitCount = ProceduralVariable(3.0f, 3.0f);
    spawner->waveGenerator.unitCount.devMultiplier = 0.0f;
    spawner->waveGenerator.subWaveCount = ProceduralVariable(1.0f, 1.0f);
    ProceduralUnitSetting kind;
    kind.unit = creep;
    kind.interval = ProceduralVariable(0.25f, 0.25f);
    spawner->waveGenerator.unitSettingList = {kind};
  }

  PathTD* path = nullptr;
  platform::SceneObject* creep = nullptr;
};

TEST_F(SpawnManagerTest, ContinuousModeTimesWavesByTheirDurations) {
  MakeSpawnLevel(SpawnMode::Continous,
                 {MakeWave(creep, 1, 1, 10), MakeWave(creep, 1, 1, 20), MakeWave(creep, 1, 1, 30)});
  EXPECT_EQ(SpawnManager::GetTotalWaveCount(), 3);
  EXPECT_FALSE(spawner->IsSpawningStarted());
  SpawnManager::Spawn();
  EXPECT_TRUE(GameControl::IsGameStarted());
  EXPECT_EQ(hub.newWave, std::vector<int>{1});
  engine.RunFor(1.0);
  EXPECT_NEAR(SpawnManager::GetTimeToNextSpawn(), 9.0f, 0.05f);

  RunUntil(10.2);
  EXPECT_EQ(hub.newWave, (std::vector<int>{1, 2}));
  RunUntil(30.2);
  EXPECT_EQ(hub.newWave, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(hub.spawnTimer, (std::vector<float>{10.0f, 20.0f}));  // none for the last wave
  EXPECT_EQ(SpawnManager::GetTimeToNextSpawn(), -1.0f);
  EXPECT_EQ(SpawnManager::GetActiveUnitCount(), 3);
}

TEST_F(SpawnManagerTest, AWaveStillSpawningHoldsBackTheNextOne) {
  // Five creeps a second apart take 4 s to spawn, twice the wave's duration.
  MakeSpawnLevel(SpawnMode::Continous, {MakeWave(creep, 5, 1.0f, 2.0f), MakeWave(creep, 1)});
  std::vector<double> starts;
  const auto token = Vessar::onNewWaveE().Subscribe([&](int) { starts.push_back(engine.time().time); });
  const double t0 = engine.time().time;
  SpawnManager::Spawn();
  RunUntil(t0 + 6.0);
  Vessar::onNewWaveE().Unsubscribe(token);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_NEAR(starts[1] - t0, 4.0, 0.05);
}

// One sub-wave setup and the creeps it should give. An override of zero or below leaves the
// template's value in place, as the rows with -1 and 0 show; hp and speed are not compared when
// count is 0, because there is no creep to look at.
struct SubWaveCase {
  int count;
  float delay;
  float overrideHP;
  float overrideMoveSpd;
  float hp;     // base hit points of the spawned creeps
  float speed;  // their speed
};

class SubWaveTest : public SpawnManagerTest, public testing::WithParamInterface<SubWaveCase> {};

TEST_P(SubWaveTest, SpawnsItsCountAfterItsDelayWithTheOverrides) {
  const SubWaveCase& c = GetParam();
  // A single creep must not wait its (long) interval; two come 0.02 s apart.
  Wave wave = MakeWave(creep, c.count, c.count == 1 ? 100.0f : 0.02f);
  wave.subWaveList[0].delay = c.delay;
  wave.subWaveList[0].overrideHP = c.overrideHP;
  wave.subWaveList[0].overrideMoveSpd = c.overrideMoveSpd;
  MakeSpawnLevel(SpawnMode::Round, {wave, MakeWave(creep)});
  platform::LogCapture log;
  const double t0 = engine.time().time;
  SpawnManager::Spawn();
  if (c.delay > 0.0f) {
    RunUntil(t0 + c.delay - 0.05);
    EXPECT_TRUE(LiveCreeps().empty());
  }
  RunUntil(t0 + c.delay + 0.1);
  const std::vector<UnitCreep*> spawned = LiveCreeps();
  ASSERT_EQ(static_cast<int>(spawned.size()), c.count);
  for (const UnitCreep* u : spawned) {
    EXPECT_FLOAT_EQ(u->defaultHP, c.hp);
    EXPECT_FLOAT_EQ(u->moveSpeed, c.speed);
    EXPECT_EQ(u->waveID, 0);
  }
  EXPECT_EQ(creep->Get<UnitCreep>()->defaultHP, 10.0f);  // the template is untouched
  EXPECT_TRUE(log.Contains("wave 1 has done spawning"));
  EXPECT_TRUE(spawner->waveList[0].spawned);
  EXPECT_FALSE(spawner->spawning);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SubWaveTest,
    testing::Values(SubWaveCase{1, 2.0f, -1.0f, -1.0f, 10.0f, 1.0f},  // once at the delay, no interval
                    SubWaveCase{0, 0.0f, -1.0f, -1.0f, 0.0f, 0.0f},   // nothing, and still finished
                    SubWaveCase{2, 0.0f, 0.0f, 0.0f, 10.0f, 1.0f},    // 0 keeps the template's values
                    SubWaveCase{2, 0.0f, 25.0f, 2.5f, 25.0f, 2.5f}));

TEST_F(SpawnManagerTest, NewWaveCountsFromOneAndWaveClearedFromZero) {
  MakeSpawnLevel(SpawnMode::WaveCleared, {MakeWave(creep, 2, 0.5f), MakeWave(creep)});
  platform::LogCapture log;
  SpawnManager::Spawn();
  engine.RunFor(1.0);
  EXPECT_TRUE(log.Contains("spawning wave1"));
  KillAll();
  EXPECT_EQ(hub.newWave, (std::vector<int>{1, 2}));
  EXPECT_EQ(hub.waveCleared, std::vector<int>{0});
  EXPECT_TRUE(log.Contains("wave1 is cleared"));
}

TEST_F(SpawnManagerTest, WaveClearedModeStartsTheNextWaveInTheSameStepAndTheLastClearWins) {
  MakeSpawnLevel(SpawnMode::WaveCleared, {MakeWave(creep, 2, 0.5f), MakeWave(creep, 1)});
  SpawnManager::Spawn();
  engine.RunFor(1.0);
  ASSERT_EQ(LiveCreeps().size(), 2u);
  LiveCreeps()[0]->Destroyed();
  EXPECT_EQ(hub.newWave, std::vector<int>{1});  // one creep of the wave is left
  LiveCreeps()[0]->Destroyed();
  EXPECT_EQ(hub.newWave, (std::vector<int>{1, 2}));
  EXPECT_TRUE(hub.gameOver.empty());

  engine.RunFor(0.5);
  KillAll();
  EXPECT_EQ(hub.waveCleared, (std::vector<int>{0, 1}));
  EXPECT_TRUE(SpawnManager::IsAllWaveCleared());
  EXPECT_EQ(hub.gameOver, std::vector<bool>{true});
  EXPECT_TRUE(GameControl::HasPlayerWon());
}

TEST_F(SpawnManagerTest, RoundModeWaitsForTheCurrentWaveToBeCleared) {
  MakeSpawnLevel(SpawnMode::Round, {MakeWave(creep), MakeWave(creep), MakeWave(creep)});
  SpawnManager::Spawn();
  engine.RunFor(0.5);
  SpawnManager::Spawn();  // the first wave still has its creep
  EXPECT_EQ(hub.newWave, std::vector<int>{1});
  EXPECT_EQ(hub.enableSpawn, 0);
  KillAll();
  EXPECT_EQ(hub.enableSpawn, 1);
  EXPECT_EQ(hub.newWave, std::vector<int>{1});  // no start by itself
  SpawnManager::Spawn();
  EXPECT_EQ(hub.newWave, (std::vector<int>{1, 2}));
}

class SkipTest : public SpawnManagerTest, public testing::WithParamInterface<bool> {};

TEST_P(SkipTest, SkippingNeedsAllowSkipAndTheSpawnButtonComesBackAfterSpawning) {
  const bool allowSkip = GetParam();
  MakeSpawnLevel(SpawnMode::Continous, {MakeWave(creep, 1, 1, 30), MakeWave(creep, 1, 1, 30), MakeWave(creep)},
                 allowSkip);
  SpawnManager::Spawn();
  engine.RunFor(1.0);
  EXPECT_EQ(hub.enableSpawn, allowSkip ? 1 : 0);
  SpawnManager::Spawn();
  EXPECT_EQ(hub.newWave.size(), allowSkip ? 2u : 1u);
  if (allowSkip) {
    EXPECT_FLOAT_EQ(spawner->spawnCD, 30.0f);  // the skipped-to wave's duration
  }
}

INSTANTIATE_TEST_SUITE_P(AllowSkip, SkipTest, testing::Bool());

TEST_F(SpawnManagerTest, AutoStartCountsDownAndStartsTheFirstWave) {
  // Uses MakeLevel directly because the auto-start settings have to be in place when the level is
  // built, and MakeSpawnLevel has no parameters for them.
  MakeLevel(
      [&] {
        spawner->autoStart = true;
        spawner->autoStartDelay = 2.0f;
        spawner->defaultPath = path;
        spawner->waveList = {MakeWave(creep), MakeWave(creep)};
      },
      true);
  EXPECT_TRUE(SpawnManager::AutoStart());
  engine.RunFor(1.0);
  EXPECT_NEAR(SpawnManager::GetAutoStartDelay(), 1.0f, 0.05f);
  EXPECT_TRUE(hub.newWave.empty());
  // Brings the total to 2.1 s, just past the delay of 2 s.
  engine.RunFor(1.1);
  EXPECT_EQ(hub.newWave, std::vector<int>{1});
}

TEST_F(SpawnManagerTest, AClearedWavePaysItsRewards) {
  Wave wave = MakeWave(creep);
  wave.rscGainList = {10, 2};
  wave.lifeGain = 3;
  MakeSpawnLevel(SpawnMode::Round, {wave, MakeWave(creep)});
  SpawnManager::Spawn();
  engine.RunFor(0.5);
  KillAll();
  EXPECT_EQ(GameControl::GetPlayerLife(), 13);
  EXPECT_EQ(hub.life, std::vector<int>{3});
  EXPECT_EQ(ResourceManager::GetResourceList()[0].value, 15);
  EXPECT_EQ(ResourceManager::GetResourceList()[1].value, 9);
}

TEST_F(SpawnManagerTest, ACreepThatSplitsKeepsItsWaveOpenUntilItsChildrenAreCleared) {
  platform::SceneObject* child = MakeCreepTemplate(10.0f, 1.0f);
  auto* parent = creep->Get<UnitCreep>();
  parent->spawnUponDestroyed = child;
  parent->spawnUponDestroyedCount = 2;
  MakeSpawnLevel(SpawnMode::Round, {MakeWave(creep), MakeWave(creep)});
  SpawnManager::Spawn();
  engine.RunFor(0.5);
  ASSERT_EQ(LiveCreeps().size(), 1u);
  LiveCreeps()[0]->Destroyed();
  EXPECT_TRUE(hub.waveCleared.empty());
  ASSERT_EQ(LiveCreeps().size(), 2u);
  EXPECT_EQ(SpawnManager::GetActiveUnitCount(), 2);
  std::set<int> serials;
  for (UnitCreep* c : engine.All<UnitCreep>()) serials.insert(c->instanceID);
  EXPECT_EQ(serials, (std::set<int>{0, 1, 2}));  // unique and consecutive, split creeps included

  LiveCreeps()[0]->Destroyed();
  EXPECT_TRUE(hub.waveCleared.empty());
  LiveCreeps()[0]->Destroyed();
  EXPECT_EQ(hub.waveCleared, std::vector<int>{0});
  EXPECT_EQ(SpawnManager::GetActiveUnitCount(), 0);

  SpawnManager::Spawn();  // the next wave's creep takes the next serial
  engine.RunFor(0.5);
  ASSERT_EQ(LiveCreeps().size(), 1u);
  EXPECT_EQ(LiveCreeps()[0]->instanceID, 3);
}

// A split creep reuses a pooled object that an earlier wave may have given a speed override: it
// walks at its own template's speed.
TEST_F(SpawnManagerTest, ASplitCreepFromThePoolWalksAtItsTemplatesSpeed) {
  platform::SceneObject* child = MakeCreepTemplate(10.0f, 2.0f);
  auto* parent = creep->Get<UnitCreep>();
  parent->spawnUponDestroyed = child;
  parent->spawnUponDestroyedCount = 2;
  Wave fastChildren = MakeWave(child, 2, 0.1f);
  fastChildren.subWaveList[0].overrideMoveSpd = 9.0f;
  MakeSpawnLevel(SpawnMode::Round, {fastChildren, MakeWave(creep), MakeWave(creep)});
  SpawnManager::Spawn();
  engine.RunFor(0.5);
  ASSERT_EQ(LiveCreeps().size(), 2u);
  EXPECT_FLOAT_EQ(LiveCreeps()[0]->moveSpeed, 9.0f);
  KillAll();
  engine.RunFor(0.1);  // both back in the pool

  SpawnManager::Spawn();
  engine.RunFor(0.5);
  ASSERT_EQ(LiveCreeps().size(), 1u);
  LiveCreeps()[0]->Destroyed();
  ASSERT_EQ(LiveCreeps().size(), 2u);
  for (UnitCreep* c : LiveCreeps()) EXPECT_FLOAT_EQ(c->moveSpeed, 2.0f);
}

// In an endless list there is always a further wave to skip to: the spawn button comes back
// after every wave has finished spawning, not only after the first.
class EndlessSkipTest : public SpawnManagerTest, public testing::WithParamInterface<SpawnMode> {};

TEST_P(EndlessSkipTest, TheSpawnButtonComesBackAfterEveryWave) {
  MakeLevel(
      [&] {
        spawner->spawnMode = GetParam();
        spawner->spawnLimit = SpawnLimit::Infinite;
        spawner->allowSkip = true;
        spawner->defaultPath = path;
        spawner->waveGenerator.unitCount = ProceduralVariable(1.0f, 1.0f);
        spawner->waveGenerator.unitCount.devMultiplier = 0.0f;
        spawner->waveGenerator.subWaveCount = ProceduralVariable(1.0f, 1.0f);
        ProceduralUnitSetting kind;
        kind.unit = creep;
        spawner->waveGenerator.unitSettingList = {kind};
      },
      true);
  engine.Frame(platform::Engine::kDefaultFrameDelta);
  SpawnManager::Spawn();
  for (int wave = 1; wave <= 3; ++wave) {
    SCOPED_TRACE(wave);
    engine.RunFor(1.0);  // spawned, and half a second more
    EXPECT_EQ(hub.enableSpawn, wave);
    SpawnManager::Spawn();  // the player skips ahead
    EXPECT_EQ(hub.newWave.size(), static_cast<std::size_t>(wave + 1));
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, EndlessSkipTest, testing::Values(SpawnMode::Continous, SpawnMode::WaveCleared));

TEST_F(SpawnManagerTest, ACreepAtTheDestinationIsClearedAndCostsLife) {
  path->wpList.back()->SetPosition({1.0f, 0.0f, 0.0f});
  MakeSpawnLevel(SpawnMode::WaveCleared, {MakeWave(creep), MakeWave(creep)});
  SpawnManager::Spawn();
  engine.RunFor(1.5);
  EXPECT_EQ(hub.waveCleared, std::vector<int>{0});
  EXPECT_EQ(hub.newWave, (std::vector<int>{1, 2}));
  EXPECT_EQ(GameControl::GetPlayerLife(), 9);
}

TEST_F(SpawnManagerTest, NothingSpawnsOrCountsAfterTheLevelIsOver) {
  MakeSpawnLevel(SpawnMode::Round, {MakeWave(creep), MakeWave(creep)});
  SpawnManager::Spawn();
  engine.RunFor(0.5);
  GameControl::GameOver(false);
  KillAll();
  EXPECT_TRUE(hub.waveCleared.empty());
  EXPECT_EQ(SpawnManager::GetActiveUnitCount(), 1);
  SpawnManager::Spawn();
  EXPECT_EQ(hub.newWave, std::vector<int>{1});
}

class MissingCreepTest : public SpawnManagerTest, public testing::WithParamInterface<SpawnMode> {};

TEST_P(MissingCreepTest, ASubWaveWithoutACreepWarnsAndDoesNotBlockLaterWaves) {
  Wave empty = MakeWave(nullptr, 3, 1.0f, 1.0f);
  Wave mixed = MakeWave(creep, 1, 1.0f, 1.0f);
  mixed.subWaveList.push_back(SubWave{});  // no creep template
  // Capture begins before the level is built, so the warning is found whether it comes during
  // setup or when the sub-wave is due.
  platform::LogCapture log;
  MakeSpawnLevel(GetParam(), {empty, mixed, MakeWave(creep)});
  SpawnManager::Spawn();
  engine.RunFor(3.0);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "No creep prefab has been assigned to sub-wave"));
  // The wave without creeps is cleared as soon as it is done, and the next one starts.
  ASSERT_FALSE(hub.waveCleared.empty());
  EXPECT_EQ(hub.waveCleared.front(), 0);
  // The number depends on the mode. With WaveCleared the living creep of the second wave holds the
  // third back, giving 2; Continous may have started the third by its timer as well.
  EXPECT_GE(hub.newWave.size(), 2u);
  EXPECT_TRUE(spawner->waveList[1].spawned);
}

TEST_F(SpawnManagerTest, AnEndlessListWithoutCreepKindsRunsOnWithoutNesting) {
  MakeLevel(
      [&] {
        spawner->spawnMode = SpawnMode::WaveCleared;
        spawner->spawnLimit = SpawnLimit::Infinite;
        spawner->defaultPath = path;
      },
      true);
  engine.Frame(platform::Engine::kDefaultFrameDelta);
  platform::LogCapture log;
  SpawnManager::Spawn();
  engine.RunFor(1.0);
  // Every wave is empty: cleared as it starts, and followed by the next one a frame later.
  EXPECT_NEAR(static_cast<double>(hub.waveCleared.size()), 61.0, 1.0);
  EXPECT_EQ(hub.newWave.size(), hub.waveCleared.size());
}

INSTANTIATE_TEST_SUITE_P(Modes, MissingCreepTest, testing::Values(SpawnMode::Continous, SpawnMode::WaveCleared));

// A wave called before the manager's first tick (a build script's "0 next-wave") spawns the
// generated wave, endless or in place of an authored one, as a call one frame later would.
TEST_F(SpawnManagerTest, AGeneratedWaveCalledBeforeTheFirstTickSpawns) {
  for (const bool endless : {true, false}) {
    SCOPED_TRACE(endless ? "endless" : "finite, generated");
    MakeLevel(
        [&] {
          spawner->spawnMode = SpawnMode::WaveCleared;
          spawner->spawnLimit = endless ? SpawnLimit::Infinite : SpawnLimit::Finite;
          spawner->procedurallyGenerateWave = !endless;
          spawner->defaultPath = path;
          GenerateThreeCreepWaves();
          spawner->waveList = {MakeWave(creep), MakeWave(creep)};  // one creep each, if not replaced
        },
        true);
    const std::size_t wavesBefore = hub.newWave.size();
    const std::size_t clearedBefore = hub.waveCleared.size();
    SpawnManager::Spawn();
    engine.RunFor(3.0);
    EXPECT_EQ(LiveCreeps().size(), 3u);
    EXPECT_EQ(hub.newWave.size(), wavesBefore + 1);
    KillAll();
    EXPECT_EQ(hub.waveCleared.size(), clearedBefore + 1);
    engine.Destroy(level);
    engine.Frame(platform::Engine::kDefaultFrameDelta);
  }
}

TEST_F(SpawnManagerTest, AnEndlessListGeneratesEachWaveAndDropsItOnceCleared) {
  MakeLevel(
      [&] {
        spawner->spawnMode = SpawnMode::WaveCleared;
        spawner->spawnLimit = SpawnLimit::Infinite;
        spawner->defaultPath = path;
        GenerateThreeCreepWaves();
        spawner->waveList = {MakeWave(creep)};  // ignored: an endless list is generated
      },
      true);
  engine.Frame(platform::Engine::kDefaultFrameDelta);
  EXPECT_EQ(SpawnManager::GetTotalWaveCount(), -1);
  EXPECT_TRUE(spawner->waveList.empty());
  EXPECT_EQ(spawner->waveGenerator.rscSettingList.size(), 2u);  // one per resource kind
  SpawnManager::Spawn();
  for (int wave = 0; wave < 3; ++wave) {
    engine.RunFor(3.0);
    ASSERT_EQ(LiveCreeps().size(), 3u);
    ASSERT_EQ(spawner->waveList.size(), 1u);
    EXPECT_EQ(spawner->waveList[0].waveID, wave);
    KillAll();
  }
  EXPECT_EQ(hub.waveCleared, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(hub.newWave, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_FALSE(SpawnManager::IsAllWaveCleared());
  EXPECT_TRUE(hub.gameOver.empty());
}

// A level without any path: the generator has nowhere to put a wave. An endless list stops
// spawning; a generated finite list keeps the waves as authored.
class NoPathTest : public LevelFixture, public testing::WithParamInterface<SpawnLimit> {};

TEST_P(NoPathTest, TheGeneratorWithoutAPathLeavesTheLevelRunning) {
  platform::SceneObject* creep = MakeCreepTemplate();
  platform::LogCapture log;
  MakeLevel(
      [&] {
        spawner->spawnMode = SpawnMode::WaveCleared;
        spawner->spawnLimit = GetParam();
        spawner->procedurallyGenerateWave = true;
        ProceduralUnitSetting kind;
        kind.unit = creep;
        spawner->waveGenerator.unitSettingList = {kind};
        Wave authored;
        authored.subWaveList[0].unit = creep;
        spawner->waveList = {authored};
      },
      true);
  engine.Frame(platform::Engine::kDefaultFrameDelta);
  SpawnManager::Spawn();
  engine.RunFor(2.0);
  SpawnManager::Spawn();

  EXPECT_TRUE(log.Contains("no path at all"));
  EXPECT_EQ(hub.newWave, std::vector<int>{1});
  if (GetParam() == SpawnLimit::Infinite) {
    EXPECT_TRUE(spawner->waveList.empty());
    EXPECT_TRUE(LiveCreeps().empty());
  } else {
    ASSERT_EQ(spawner->waveList.size(), 1u);
    EXPECT_EQ(spawner->waveList[0].subWaveList[0].unit.get(), creep);
    EXPECT_EQ(LiveCreeps().size(), 1u);
  }
  EXPECT_FALSE(GameControl::IsGameOver());
}

INSTANTIATE_TEST_SUITE_P(Limits, NoPathTest, testing::Values(SpawnLimit::Infinite, SpawnLimit::Finite));

}  // namespace
}  // namespace vessar::test
