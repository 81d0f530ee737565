// The level comes up through the steps each folder registered, in their order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameComponents.h"
#include "core/GameControl.h"
#include "core/LevelBringUp.h"
#include "paths/PathTD.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "units/ObjectPoolManager.h"
#include "TestPath.h"

namespace vessar::test {
namespace {

std::vector<std::string> gRan;

TEST(LevelBringUpTest, EachFolderAddsItsStepAndTheGameControlRunsThemInOrder) {
  platform::RegisterEngineComponents();
  RegisterGameComponents();
  RegisterGameComponents();  // registering again adds nothing twice
  // The perks after the resources and before the build and ability managers, which read the
  // perks' unlocks; the markers last, with the grid size the build manager settled on.
  EXPECT_EQ(LevelBringUp::Names(),
            (std::vector<std::string>{"object pool", "paths", "databases", "links", "resources", "perks", "build",
                                      "abilities", "first-person", "indicators", "play check"}));
  EXPECT_EQ(LevelBringUp::Names(LevelBringUp::When::FirstTick), std::vector<std::string>{"pre-placed towers"});

  // A step of another folder, slotted between paths and databases: it sees the pool and the
  // initialised paths, and runs before the databases load.
  LevelBringUp::Add(LevelBringUp::kPaths + 1, "test probe", [](platform::Engine& engine) {
    gRan.push_back(ObjectPoolManager::Instance() ? "pool" : "no pool");
    for (PathTD* path : engine.All<PathTD>(true)) gRan.push_back(path->GetPathWPCount() == 2 ? "path" : "no path");
  });
  {
    platform::Engine engine;
    platform::SceneObject* pathObject = engine.CreateTemplate("Path");
    auto* path = pathObject->Add<PathTD>();
    path->createPathLine = false;
    for (float x : {0.0f, 5.0f}) {
      platform::SceneObject* wp = engine.CreateTemplate("WP", &pathObject->transform());
      wp->transform().SetPosition({x, 0.0f, 0.0f});
      path->wpList.push_back(&wp->transform());
    }
    engine.Instantiate(*pathObject);
    engine.CreateObject("Level")->Add<GameControl>();
    EXPECT_EQ(gRan, (std::vector<std::string>{"pool", "path"}));
  }
  LevelBringUp::Remove("test probe");
  gRan.clear();
}

TEST(LevelBringUpTest, FirstTickStepsRunAtTheGameControlsFirstTickAfterTheCreationSteps) {
  platform::RegisterEngineComponents();
  RegisterGameComponents();
  LevelBringUp::Add(LevelBringUp::kDatabases + 1, "test create", [](platform::Engine&) { gRan.push_back("create"); });
  LevelBringUp::Add(
      0, "test first tick", [](platform::Engine&) { gRan.push_back("first tick"); }, LevelBringUp::When::FirstTick);
  {
    platform::Engine engine;
    engine.CreateObject("Level")->Add<GameControl>();
    EXPECT_EQ(gRan, std::vector<std::string>{"create"});
    engine.RunFor(0.1);
    EXPECT_EQ(gRan, (std::vector<std::string>{"create", "first tick"}));  // once
  }
  LevelBringUp::Remove("test create");
  LevelBringUp::Remove("test first tick");
  gRan.clear();
}

}  // namespace
}  // namespace vessar::test
