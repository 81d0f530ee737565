// The towers a level places in advance, on the first demo level: the one on a build platform
// belongs to it (its tile is taken until it is sold), the one beside the paths stands alone, and
// both can be selected like any tower the player built.
#include <gtest/gtest.h>

#include "game/GameComponents.h"
#include "core/GameControl.h"
#include "core/ResourceManager.h"
#include "paths/BuildManager.h"
#include "paths/PlatformTD.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Transform.h"
#include "units/UnitTower.h"

namespace vessar::test {
namespace {

#ifdef VESSAR_ASSETS

constexpr float kFrame = 1.0f / 60.0f;

BuildInfo TileUnder(float x, float z) {
  return BuildManager::CheckBuildRay(platform::Ray{platform::Vec3(x, 1000.0f, z), platform::Vec3(0.0f, -1.0f, 0.0f)});
}

class PrePlacedTowerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::RegisterEngineComponents();
    RegisterGameComponents();
    platform::Resources::SetRoot(VESSAR_ASSETS);
    ASSERT_TRUE(scenes.LoadNow("Vessar_Demo_FixedPath"));
    engine.Frame(kFrame);  // the game control registers the level's towers on its first tick
  }

  UnitTower* TowerNear(float x, float z) {
    for (UnitTower* tower : engine.All<UnitTower>()) {
      if (tower->isSampleTower) continue;
      const platform::Vec3 p = tower->transform().position();
      if (std::abs(p.x - x) < 0.5f && std::abs(p.z - z) < 0.5f) return tower;
    }
    return nullptr;
  }

  platform::Engine engine;
  platform::SceneManager scenes{engine};
};

TEST_F(PrePlacedTowerTest, TheTowerOnAPlatformTakesItsTileUntilItIsSold) {
  // Authored near the tile's centre, moved onto it.
  UnitTower* cannon = TowerNear(-15.75f, 3.75f);
  ASSERT_NE(cannon, nullptr);
  EXPECT_NEAR(cannon->transform().position().x, -15.75f, 1e-4f);
  EXPECT_NEAR(cannon->transform().position().z, 3.75f, 1e-4f);
  const BuildInfo taken = TileUnder(-15.75f, 3.75f);
  EXPECT_EQ(taken.status, TileStatus::NoPlatform);  // what a taken tile reads as
  ASSERT_TRUE(taken.platform);
  EXPECT_EQ(taken.platform->object().name, "PlatformWest");
  EXPECT_EQ(TileUnder(-14.25f, 3.75f).status, TileStatus::Available);  // the tile beside it

  const int goldBefore = ResourceManager::GetResourceList()[0].value;
  cannon->Sell();
  engine.RunFor(3.0, kFrame);
  EXPECT_EQ(TowerNear(-15.75f, 3.75f), nullptr);
  EXPECT_GT(ResourceManager::GetResourceList()[0].value, goldBefore);  // the refund of a tower the player never paid for
  const BuildInfo freed = TileUnder(-15.75f, 3.75f);
  ASSERT_EQ(freed.status, TileStatus::Available);
  EXPECT_EQ(BuildManager::BuildTower(0, &freed), "");
}

TEST_F(PrePlacedTowerTest, TheLevelsTowersCanBeSelectedOnAndOffThePlatforms) {
  platform::Camera* camera = platform::Camera::Main(engine);
  ASSERT_NE(camera, nullptr);
  struct Case {
    float x, z;
    bool onPlatform;
  };
  for (const Case c : {Case{-15.75f, 3.75f, true}, Case{20.0f, 6.0f, false}}) {
    SCOPED_TRACE(c.x);
    UnitTower* tower = TowerNear(c.x, c.z);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(static_cast<bool>(TileUnder(c.x, c.z).platform), c.onPlatform);
    const platform::Vec3 screen = camera->WorldToScreen(tower->transform().position() + platform::Vec3(0, 0.5f, 0));
    EXPECT_EQ(UnitTower::Select(screen), tower);
    EXPECT_EQ(tower->Upgrade(), "");  // a level's tower is upgraded like a built one
  }
}

#endif  // VESSAR_ASSETS

}  // namespace
}  // namespace vessar::test
