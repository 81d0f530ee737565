// What is only shown draws from the presentation stream: a level played with a floating-text
// panel listening and without one gives the same story for the same seed. Here a tower shoots
// every creep of a wave with chances to miss and to strike critically, creeps walk with drawn
// offsets and pay drawn rewards, and each hit asks for a floating number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "game/GameComponents.h"
#include "core/GameControl.h"
#include "core/ResourceManager.h"
#include "core/TextOverlay.h"
#include "core/Vessar.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Resources.h"
#include "units/AttackInstance.h"
#include "waves/SpawnManager.h"
#include "waves/UnitCreep.h"
#include "LevelFixture.h"
#include "TestPath.h"

namespace vessar::test {
namespace {

struct Story {
  std::vector<std::string> lines;
  int floatingTexts = 0;
};

Story Play(bool floatingTexts, std::uint64_t seed) {
  Story story;
  platform::Engine engine;
  engine.Seed(seed);
  HubRecorder hub;
  platform::Event<void(const TextOverlay&)>::Token panel = 0;
  if (floatingTexts) panel = TextOverlay::onTextOverlayE().Subscribe([&](const TextOverlay&) { ++story.floatingTexts; });

  PathTD* path = MakeTestPath(engine, {{0.0f, 0.0f, 0.0f}, {30.0f, 0.0f, 0.0f}});
  path->dynamicOffset = 0.5f;  // each creep draws its offset from the play stream
  platform::SceneObject* creepTemplate = engine.CreateTemplate("Creep");
  auto* creep = creepTemplate->Add<UnitCreep>();
  creep->defaultHP = 40.0f;
  creep->moveSpeed = 2.0f;
  creep->valueRscMin = {1, 0};
  creep->valueRscMax = {9, 3};

  platform::SceneObject* level = engine.CreateTemplate("Level");
  level->Add<GameControl>();
  level->Add<ResourceManager>();
  auto* spawner = level->Add<SpawnManager>();
  spawner->spawnMode = SpawnMode::Continous;
  spawner->defaultPath = path;
  Wave wave;
  wave.subWaveList[0].unit = creepTemplate;
  wave.subWaveList[0].count = 12;
  wave.subWaveList[0].interval = 0.5f;
  wave.duration = 30.0f;
  wave.rscGainList = {0, 0};
  spawner->waveList = {wave};
  engine.Instantiate(*level);

  Unit* tower = engine.CreateObject("Tower")->Add<Unit>();
  tower->levels.stats = {UnitStat{}};
  tower->levels.stats[0].hit = 0.7f;
  tower->levels.stats[0].damageMin = 2.0f;
  tower->levels.stats[0].damageMax = 9.0f;
  tower->levels.stats[0].crit.chance = 0.3f;
  tower->levels.stats[0].crit.dmgMultiplier = 2.0f;
  tower->Init();

  engine.Frame(platform::Engine::kDefaultFrameDelta);
  SpawnManager::Spawn();
  for (int frame = 0; frame < 60 * 20; ++frame) {
    engine.Frame(platform::Engine::kDefaultFrameDelta);
    if (frame % 10 != 0) continue;
    for (UnitCreep* c : engine.All<UnitCreep>()) {
      if (c->destroyed) continue;
      AttackInstance attack(tower, c);
      attack.Process();
      c->ApplyEffect(attack);
      story.lines.push_back(fmt::format("{} creep {} at {:.4f} hp {:.3f}{}", frame, c->instanceID,
                                        c->transform().position().z, c->HP, attack.missed ? " missed" : ""));
    }
  }
  for (const auto& r : hub.resource) story.lines.push_back(fmt::format("resource {}", fmt::join(r, ",")));
  for (int l : hub.life) story.lines.push_back(fmt::format("life {}", l));
  for (int w : hub.waveCleared) story.lines.push_back(fmt::format("cleared {}", w));
  if (panel) TextOverlay::onTextOverlayE().Unsubscribe(panel);
  return story;
}

TEST(PresentationRandomTest, TheSameSeedTellsTheSameStoryWithFloatingTextsOnAndOff) {
  platform::RegisterEngineComponents();
  RegisterGameComponents();
  platform::Resources::SetMemoryFile("DB_Vessar/ResourceDB", kResourceDB);
  for (std::uint64_t seed : {1u, 7u}) {
    SCOPED_TRACE(seed);
    const Story shown = Play(true, seed);
    const Story hidden = Play(false, seed);
    EXPECT_GT(shown.floatingTexts, 20);  // the panel had numbers to show
    EXPECT_EQ(hidden.floatingTexts, 0);
    EXPECT_GT(shown.lines.size(), 40u);
    EXPECT_EQ(shown.lines, hidden.lines);
  }
  platform::Resources::ClearMemoryFiles();
}

}  // namespace
}  // namespace vessar::test
