// The game's class-wide state ends with the engine that filled it: two levels played one after
// another in one process start alike, and a manager of a second engine that runs beside the
// first is refused.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/DamageTable.h"
#include "core/GameContext.h"
#include "core/GameControl.h"
#include "core/ResourceManager.h"
#include "core/Vessar.h"
#include "game/GameComponents.h"
#include "perks/PerkManager.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "units/ObjectPoolManager.h"
#include "waves/SpawnManager.h"

namespace vessar::test {
namespace {

class EngineTeardownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::RegisterEngineComponents();
    RegisterGameComponents();
    platform::Resources::SetMemoryFile("DB_Vessar/ResourceDB", R"({"components": [{"type": "ResourceDB",
      "fields": {"rscList": [{"ID": 0, "name": "Gold", "value": 5}]}}]})");
    platform::Resources::SetMemoryFile("DB_Vessar/TowerDB",
                                       R"({"components": [{"type": "TowerDB", "fields": {"towerList": []}}]})");
    platform::Resources::SetMemoryFile("DB_Vessar/DamageTableDB", R"({"components": [{"type": "DamageTableDB",
      "fields": {"armorTypeList": [{"name": "Plate", "modifiers": [0.5]}], "damageTypeList": [{"name": "Fire"}]}}]})");
    // The level carries its amounts from the last level won, and starts with 250 otherwise.
    platform::Resources::SetMemoryFile("Scenes/Level", R"({"objects": [{"name": "Level", "components": [
      {"type": "ResourceManager", "fields": {"carryFromLastScene": true}},
      {"type": "DamageTable"}, {"type": "SpawnManager"}, {"type": "PerkManager"}, {"type": "GameControl"}]}]})");
  }
  void TearDown() override { platform::Resources::ClearMemoryFiles(); }
};

// What one level leaves behind in the class-wide state, and what it saw at its start.
struct LevelRun {
  int startGold = -1;
  bool databasesLoaded = false;
  std::size_t armorTypes = 0;
  std::size_t lifeSubscribers = 0;
};

LevelRun PlayLevelAndWin(std::vector<int>& lifeSeen) {
  LevelRun run;
  platform::Engine engine;
  platform::SceneManager scenes(engine);
  EXPECT_TRUE(scenes.LoadNow("Level"));
  run.startGold = ResourceManager::GetResourceList().empty() ? -1 : ResourceManager::GetResourceList()[0].value;
  run.databasesLoaded = GameContext::Of(engine).databasesLoaded;
  run.armorTypes = DamageTable::GetAllArmorType().size();
  // A subscriber the level never removes, as a forgotten interface panel would be.
  Vessar::onLifeE().Subscribe([&lifeSeen](int change) { lifeSeen.push_back(change); });
  run.lifeSubscribers = Vessar::onLifeE().Count();
  GameControl::GainLife(1);
  ResourceManager::GainResource({100});
  GameControl::GameOver(true);  // a win: its amounts are carried to the next level of this game
  engine.RunFor(0.1);
  return run;
}

TEST_F(EngineTeardownTest, TwoLevelsOneAfterAnotherStartAlike) {
  std::vector<int> lifeSeen;
  const LevelRun first = PlayLevelAndWin(lifeSeen);
  // The engine is gone, and with it everything its level registered: this thread has no engine
  // now, so class-wide calls give their neutral values.
  ASSERT_EQ(platform::Engine::Bound(), nullptr);
  EXPECT_EQ(GameControl::Instance(), nullptr);
  EXPECT_EQ(ResourceManager::Instance(), nullptr);
  EXPECT_EQ(SpawnManager::Instance(), nullptr);
  EXPECT_EQ(ObjectPoolManager::Instance(), nullptr);
  EXPECT_TRUE(Vessar::onLifeE().Empty());
  EXPECT_TRUE(DamageTable::GetAllArmorType().empty());

  const LevelRun second = PlayLevelAndWin(lifeSeen);
  for (const LevelRun* run : {&first, &second}) {
    SCOPED_TRACE(run == &first ? "first" : "second");
    EXPECT_EQ(run->startGold, 5);  // the database amount: a new game carries nothing over
    EXPECT_TRUE(run->databasesLoaded);
    EXPECT_EQ(run->armorTypes, 1u);
    EXPECT_EQ(run->lifeSubscribers, 1u);  // its own subscriber only
  }
  EXPECT_EQ(lifeSeen, (std::vector<int>{1, 1}));
}

TEST_F(EngineTeardownTest, EachLiveEngineHasItsOwnManagersAndTheBoundOneAnswers) {
  platform::Engine first;
  platform::SceneManager firstScenes(first);
  ASSERT_TRUE(firstScenes.LoadNow("Level"));
  GameControl* running = GameControl::Instance();
  ASSERT_NE(running, nullptr);
  {
    platform::LogCapture log;
    platform::Engine second;  // bound to this thread from here on
    platform::SceneObject* level = second.CreateObject("Other level");
    auto* spawner = level->Add<SpawnManager>();
    auto* control = level->Add<GameControl>();
    EXPECT_EQ(GameControl::Instance(), control);
    EXPECT_EQ(SpawnManager::Instance(), spawner);
    {
      platform::EngineBinding binding(first);
      EXPECT_EQ(GameControl::Instance(), running);
      EXPECT_EQ(&SpawnManager::Instance()->engine(), &first);
    }
    EXPECT_EQ(GameControl::Instance(), control);
    EXPECT_FALSE(log.Contains(platform::LogLevel::Error, "GameControl"));
  }
  // The second engine's end hands the thread back to the first, whose managers stayed in place.
  EXPECT_EQ(GameControl::Instance(), running);
  ASSERT_NE(SpawnManager::Instance(), nullptr);
  EXPECT_EQ(&SpawnManager::Instance()->engine(), &first);
}

}  // namespace
}  // namespace vessar::test
