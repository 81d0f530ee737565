// The level interface template as a level instances it: the HUD's life, waves, resources and
// countdown, and Escape opening the pause menu, on the first demo level played headless.
#include <gtest/gtest.h>

#include <string>

#include "game/GameComponents.h"
#include "core/GameControl.h"
#include "core/ResourceManager.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Transform.h"
#include "ui/PieLayout.h"
#include "platform/ui/Text.h"
#include "paths/BuildManager.h"
#include "platform/Camera.h"
#include "presentation/CameraControl.h"
#include "platform/ui/RectTransform.h"
#include "ui/UI.h"
#include "ui/UIBuildButton.h"
#include "ui/UIBuildingOverlay.h"
#include "ui/UIHUD.h"
#include "ui/UITowerView.h"
#include "units/UnitTower.h"
#include "ui/UIMainControl.h"
#include "ui/UIGameOver.h"
#include "ui/UIPauseMenu.h"

namespace vessar::test {
namespace {

#ifdef VESSAR_ASSETS

constexpr float kFrame = 1.0f / 60.0f;

std::string ChildText(platform::SceneObject* o) {
  for (platform::Transform* c : o->transform().children())
    if (c->object().name == "Text") return c->object().Get<platform::Text>()->text();
  return "<no Text child>";
}

class LevelInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::RegisterEngineComponents();
    RegisterGameComponents();
    platform::Resources::SetRoot(VESSAR_ASSETS);
    ASSERT_TRUE(scenes.LoadNow("Vessar_Demo_FixedPath"));
    engine.Frame(kFrame);
    hud = engine.First<UIHUD>();
    ASSERT_NE(hud, nullptr);
  }
  platform::Engine engine;
  platform::SceneManager scenes{engine};
  UIHUD* hud = nullptr;
};

TEST_F(LevelInterfaceTest, HudShowsLifeWavesResourcesAndCountdown) {
  EXPECT_NE(UIMainControl::Instance(), nullptr);
  EXPECT_EQ(hud->txtLife->text(), "20");  // no life cap: the bare number
  EXPECT_EQ(hud->txtWave->text(), "0/10");
  ASSERT_EQ(hud->rscItemList.size(), 2u);
  EXPECT_EQ(hud->rscItemList[1]->name, "Rsc2");
  EXPECT_EQ(ChildText(hud->rscItemList[0].get()), "200");
  EXPECT_EQ(ChildText(hud->rscItemList[1].get()), "10");
  EXPECT_EQ(ChildText(hud->butSpawn.get()), "Spawn");  // as authored before the first wave
  EXPECT_EQ(ChildText(hud->butSpeed.get()), "1\u00d7");

  engine.RunFor(6.0, kFrame);  // the first wave starts by itself after 5 s
  EXPECT_EQ(hud->txtWave->text(), "1/10");
  EXPECT_EQ(ChildText(hud->butSpawn.get()), "Next Wave");
  EXPECT_EQ(hud->txtTimer->text().rfind("Next Wave in ", 0), 0u) << hud->txtTimer->text();
}

TEST_F(LevelInterfaceTest, EscapeOpensThePauseMenuOfTheTemplate) {
  engine.input().QueueKey(platform::Key::Escape, true);
  engine.Frame(kFrame);
  EXPECT_TRUE(GameControl::IsGamePaused());
  EXPECT_TRUE(UIPauseMenu::IsOn());
  engine.RunFor(0.5, kFrame);
  EXPECT_FLOAT_EQ(UIPauseMenu::Instance()->canvasGroup->alpha(), 1.0f);
}

// The fast-forward button toggles the 2.5x switch and its icon shows only while it is off; the
// speed button cycles 1x to 20x and back, labelled.
TEST_F(LevelInterfaceTest, FastForwardAndSpeedButtons) {
  platform::SceneObject* icon = nullptr;
  for (platform::Transform* c : hud->butFF->transform().children())
    if (c->object().name == "Image") icon = &c->object();
  ASSERT_NE(icon, nullptr);
  hud->OnFFButton();
  EXPECT_TRUE(GameControl::IsFastForwardOn());
  EXPECT_FALSE(icon->active());
  hud->OnFFButton();
  EXPECT_FALSE(GameControl::IsFastForwardOn());
  EXPECT_TRUE(icon->active());

  const char* labels[] = {"2\u00d7", "5\u00d7", "10\u00d7", "20\u00d7", "1\u00d7"};
  for (const char* label : labels) {
    hud->OnSpeedButton();
    EXPECT_EQ(ChildText(hud->butSpeed.get()), label);
  }
}

// The maze level as the player plays it, by clicks alone: a click on a tile opens the build menu
// as a pie around it, a click on the first button builds a cannon there with its construction
// bar, a click on the tower opens the tower view, whose buttons upgrade it to lvl2 and sell it.
class MazeInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::RegisterEngineComponents();
    RegisterGameComponents();
    platform::Resources::SetRoot(VESSAR_ASSETS);
    ASSERT_TRUE(scenes.LoadNow("Vessar_Demo_Maze"));
    engine.Frame(kFrame);
  }
  void ClickAt(const platform::Vec2& p) {
    engine.input().QueueMouseMove(p);
    engine.Frame(kFrame);
    engine.input().QueueMouseButton(0, true);
    engine.Frame(kFrame);
    engine.input().QueueMouseButton(0, false);
    engine.Frame(kFrame);
  }
  void ClickWorld(const platform::Vec3& world) {
    const platform::Vec3 s = platform::Camera::Main(engine)->WorldToScreen(world);
    ClickAt({s.x, s.y});
  }
  void ClickWidget(platform::SceneObject* o) {
    const platform::Rect r = o->Get<platform::RectTransform>()->screenRect();
    ClickAt((r.min + r.max) * 0.5f);
  }
  int Gold() { return ResourceManager::GetResourceList()[0].value; }
  platform::Engine engine;
  platform::SceneManager scenes{engine};
};

TEST_F(MazeInterfaceTest, BuildUpgradeAndSellByClicks) {
  const platform::Vec3 tile(-8.25f, 0.0f, 10.75f);
  UIBuildButton* menu = UIBuildButton::Instance();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->buttonList.size(), BuildManager::GetTowerList().size());
  ClickWorld(tile);
  ASSERT_TRUE(UIBuildButton::IsOn());
  ASSERT_FALSE(menu->activeButtonList.empty());
  engine.RunFor(0.3, kFrame);
  // The first button sits where the pie puts it around the tile's screen point.
  std::vector<platform::Vec3> pie;
  const platform::Vec3 c = platform::Camera::Main(engine)->WorldToScreen(tile) * UIMainControl::GetScaleFactor();
  PieLayout::Positions({c.x, c.y, 0.0f}, static_cast<int>(menu->activeButtonList.size()), pie);
  platform::SceneObject* cannonButton = menu->buttonList[0].get();
  EXPECT_EQ(UI::ChildPart<platform::Text>(cannonButton, "Text")->text(), "Cannon");
  EXPECT_NEAR(cannonButton->transform().localPosition().x, pie[0].x, 1e-3f);

  const int goldBefore = Gold();
  const int towersBefore = BuildManager::GetTowerCount();
  ClickWidget(cannonButton);
  EXPECT_EQ(BuildManager::GetTowerCount(), towersBefore + 1);
  EXPECT_LT(Gold(), goldBefore);
  EXPECT_FALSE(UIBuildButton::IsOn());
  EXPECT_TRUE(UIBuildingOverlay::Instance()->buildingBarList[0]->active());

  engine.RunFor(3.0, kFrame);
  ClickWorld(tile + platform::Vec3(0.0f, 0.5f, 0.0f));
  ASSERT_TRUE(UITowerView::IsOn());
  UITowerView* view = UITowerView::Instance();
  EXPECT_EQ(view->lbTowerName->text(), "Cannon");
  EXPECT_EQ(view->lbTowerLevel->text(), "lvl1");
  engine.RunFor(0.3, kFrame);
  ClickWidget(view->butUpgradeObj1.get());
  EXPECT_EQ(view->lbTowerLevel->text(), "lvl2");
  EXPECT_TRUE(UITowerView::IsOn());

  engine.RunFor(3.0, kFrame);
  UnitTower* tower = view->currentTower.get();
  ASSERT_NE(tower, nullptr);
  const int goldBeforeSale = Gold();
  ClickWidget(view->butSellObj.get());
  EXPECT_FALSE(UITowerView::IsOn());
  engine.RunFor(3.0, kFrame);
  EXPECT_GT(Gold(), goldBeforeSale);
}

TEST_F(MazeInterfaceTest, AutoCenterMovesTheRigOverAFreeTileButNotOverARefusedPoint) {
  UIMainControl* control = engine.First<UIMainControl>();
  CameraControl* rig = engine.First<CameraControl>();
  ASSERT_NE(control, nullptr);
  ASSERT_NE(rig, nullptr);
  control->autoCenterCamera = true;
  const platform::Vec3 tile(-8.25f, 0.0f, 10.75f);
  ClickWorld(tile);
  ASSERT_TRUE(UIBuildButton::IsOn());
  EXPECT_NEAR(rig->transform().position().x, tile.x, 1e-3f);
  EXPECT_NEAR(rig->transform().position().z, tile.z, 1e-3f);

  // Off every platform the tap is refused: the rig stays where it is.
  const platform::Vec3 before = rig->transform().position();
  ClickWorld(platform::Vec3(30.0f, 0.0f, -20.0f));
  EXPECT_NEAR(rig->transform().position().x, before.x, 1e-3f);
  EXPECT_NEAR(rig->transform().position().z, before.z, 1e-3f);
}

TEST_F(MazeInterfaceTest, TheGameOverScreenLeadsToTheNextLevelOrTheMenu) {
  struct Case {
    const char* button;
    const char* scene;
  };
  const Case cases[] = {{"NextButton", "Vessar_Demo_Maze_Terrain"}, {"MenuButton", "Vessar_Menu"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(scenes.LoadNow("Vessar_Demo_Maze"));
    engine.Frame(kFrame);
    GameControl::GameOver(true);
    engine.RunFor(0.5, kFrame);
    ASSERT_TRUE(UIGameOver::IsOn());
    platform::SceneObject* box = UI::Child(&UIGameOver::Instance()->object(), "Box");
    ASSERT_NE(box, nullptr);
    ClickWidget(UI::Child(box, c.button));
    engine.Frame(kFrame);
    EXPECT_EQ(scenes.loadedSceneName(), c.scene);
  }
}

#endif

}  // namespace
}  // namespace vessar::test
