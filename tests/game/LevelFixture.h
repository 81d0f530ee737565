#pragma once
// A tiny level for the referee, resource and wave tests: a resource database with two kinds in
// memory, one object with the game control, the resource manager and (when asked) the spawn
// manager, straight paths, creep templates, and a record of every hub event the tests read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameComponents.h"
#include "core/GameControl.h"
#include "core/ResourceManager.h"
#include "core/Vessar.h"
#include "paths/PathTD.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "waves/SpawnManager.h"
#include "waves/UnitCreep.h"
#include "TestPath.h"

namespace vessar::test {

// Every hub event the level tests look at, in order, while it lives.
class HubRecorder {
 public:
  HubRecorder() {
    life_ = Vessar::onLifeE().Subscribe([this](int v) { life.push_back(v); });
    fastForward_ = Vessar::onFastForwardE().Subscribe([this](bool on) { fastForward.push_back(on); });
    gameOver_ = Vessar::onGameOverE().Subscribe([this](bool won) { gameOver.push_back(won); });
    newWave_ = Vessar::onNewWaveE().Subscribe([this](int w) { newWave.push_back(w); });
    waveCleared_ = Vessar::onWaveClearedE().Subscribe([this](int w) { waveCleared.push_back(w); });
    enableSpawn_ = Vessar::onEnableSpawnE().Subscribe([this] { ++enableSpawn; });
    spawnTimer_ = Vessar::onSpawnTimerE().Subscribe([this](float t) { spawnTimer.push_back(t); });
    resource_ = Vessar::onResourceE().Subscribe([this](const std::vector<int>& d) { resource.push_back(d); });
  }
  ~HubRecorder() {
    Vessar::onLifeE().Unsubscribe(life_);
    Vessar::onFastForwardE().Unsubscribe(fastForward_);
    Vessar::onGameOverE().Unsubscribe(gameOver_);
    Vessar::onNewWaveE().Unsubscribe(newWave_);
    Vessar::onWaveClearedE().Unsubscribe(waveCleared_);
    Vessar::onEnableSpawnE().Unsubscribe(enableSpawn_);
    Vessar::onSpawnTimerE().Unsubscribe(spawnTimer_);
    Vessar::onResourceE().Unsubscribe(resource_);
  }
  HubRecorder(const HubRecorder&) = delete;
  HubRecorder& operator=(const HubRecorder&) = delete;

  std::vector<int> life;
  std::vector<bool> fastForward;
  std::vector<bool> gameOver;
  std::vector<int> newWave;
  std::vector<int> waveCleared;
  int enableSpawn = 0;
  std::vector<float> spawnTimer;
  std::vector<std::vector<int>> resource;

 private:
  std::uint64_t life_, fastForward_, gameOver_, newWave_, waveCleared_, enableSpawn_, spawnTimer_, resource_;
};

inline const char* kResourceDB = R"({
  "name": "ResourceDB",
  "components": [{"type": "ResourceDB", "fields": {"rscList": [
    {"ID": 0, "name": "Gold", "value": 5},
    {"ID": 1, "name": "Crystal", "value": 7}
  ]}}]
})";

class LevelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::RegisterEngineComponents();
    RegisterGameComponents();
    platform::Resources::SetMemoryFile("DB_Vessar/ResourceDB", kResourceDB);
    // The game's own towers stay out of these small levels.
    platform::Resources::SetMemoryFile("DB_Vessar/TowerDB", R"({"name": "TowerDB", "components": [{"type": "TowerDB"}]})");
    engine.Seed(3);
  }
  void TearDown() override { platform::Resources::ClearMemoryFiles(); }

  // The level's managers on one object, set up by `configure` before they come alive.
  template <class Configure>
  void MakeLevel(Configure configure, bool withSpawnManager = false) {
    platform::SceneObject* o = engine.CreateTemplate("Level");
    gameControl = o->Add<GameControl>();
    resources = o->Add<ResourceManager>();
    if (withSpawnManager) spawner = o->Add<SpawnManager>();
    configure();
    level = engine.Instantiate(*o);
    gameControl = level->Get<GameControl>();
    resources = level->Get<ResourceManager>();
    spawner = level->Get<SpawnManager>();
  }
  void MakeLevel() {
    MakeLevel([] {});
  }

  // A straight path of `length` along x, at height z, walked without a per-creep offset.
  PathTD* MakePath(float length, float z = 0.0f) {
    PathTD* path = MakeTestPath(engine, {{0.0f, 0.0f, z}, {length, 0.0f, z}});
    path->dynamicOffset = 0.0f;
    return path;
  }

  // A creep template: never ticked, only copied by the pool.
  platform::SceneObject* MakeCreepTemplate(float hp = 10.0f, float speed = 1.0f, int lifeCost = 1) {
    platform::SceneObject* t = engine.CreateTemplate("Creep");
    auto* creep = t->Add<UnitCreep>();
    creep->defaultHP = hp;
    creep->moveSpeed = speed;
    creep->lifeCost = lifeCost;
    return t;
  }

  std::vector<UnitCreep*> LiveCreeps() {
    std::vector<UnitCreep*> live;
    for (UnitCreep* c : engine.All<UnitCreep>())
      if (!c->destroyed) live.push_back(c);
    return live;
  }
  void KillAll() {
    for (UnitCreep* c : LiveCreeps()) c->Destroyed();
  }

  // Runs whole frames until game time reaches `t`.
  void RunUntil(double t) {
    while (engine.time().time < t - 1e-9) engine.Frame(platform::Engine::kDefaultFrameDelta);
  }

  platform::Engine engine;
  HubRecorder hub;
  platform::SceneObject* level = nullptr;
  GameControl* gameControl = nullptr;
  ResourceManager* resources = nullptr;
  SpawnManager* spawner = nullptr;
};

}  // namespace vessar::test
