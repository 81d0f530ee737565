// The level interface template as a level instances it: the HUD's life, waves, resources and
// countdown, and Escape opening the pause menu, on the first demo level played headless.
#include <gtest/gtest.h>

#include <string>

#include "game/GameComponents.h"
#include "core/GameControl.h"
#include "core/GameSpeed.h"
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
#include "paths/IndicatorControl.h"
#include "paths/PathTD.h"
#include "paths/PlatformTD.h"
#include "platform/Renderer.h"
#include "platform/Camera.h"
#include "presentation/CameraControl.h"
#include "platform/ui/RectTransform.h"
#include "ui/UI.h"
#include "ui/UIBuildButton.h"
#include "ui/UIBuildingOverlay.h"
#include "ui/UIHUD.h"
#include "ui/UIMessage.h"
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

// One figure for both speeds: the multiple times fast-forward's 2.5, which a pause ends.
TEST_F(LevelInterfaceTest, SpeedLabelShowsTheSpeedThePlayerSees) {
  struct Case {
    int multiple;
    bool fastForward;
    const char* label;
  };
  const Case cases[] = {{1, false, "1\u00d7"}, {1, true, "2.5\u00d7"}, {2, true, "5\u00d7"},
                        {5, true, "12.5\u00d7"}, {20, true, "50\u00d7"}, {20, false, "20\u00d7"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    while (GameSpeed::multiple() != c.multiple) hud->OnSpeedButton();
    if (GameControl::IsFastForwardOn() != c.fastForward) hud->OnFFButton();
    EXPECT_EQ(ChildText(hud->butSpeed.get()), c.label);
  }
  GameControl::PauseGame();
  EXPECT_EQ(ChildText(hud->butSpeed.get()), "20\u00d7");
  GameSpeed::Set(1);
}

// A restart, the next level and the main menu all start at 1x, as the time scale does; the
// new level's HUD says so.
TEST_F(LevelInterfaceTest, SpeedIsBackToOneAfterARestartOrANewLevel) {
  struct Case {
    const char* name;
    void (*leave)();
    const char* scene;
  };
  const Case cases[] = {{"restart", &GameControl::RestartScene, "Vessar_Demo_Maze"},
                        {"next level", &GameControl::LoadNextScene, "Vessar_Demo_Maze_Terrain"},
                        {"main menu", &GameControl::LoadMainMenu, "Vessar_Menu"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(scenes.LoadNow("Vessar_Demo_Maze"));
    engine.Frame(kFrame);
    hud = engine.First<UIHUD>();
    ASSERT_NE(hud, nullptr);
    hud->OnSpeedButton();
    hud->OnSpeedButton();
    ASSERT_EQ(GameSpeed::multiple(), 5);
    c.leave();
    engine.Frame(kFrame);
    engine.Frame(kFrame);
    EXPECT_EQ(scenes.loadedSceneName(), c.scene);
    EXPECT_EQ(GameSpeed::multiple(), 1);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
    if (UIHUD* next = engine.First<UIHUD>()) {
      EXPECT_EQ(ChildText(next->butSpeed.get()), "1\u00d7");
    }
  }
}

// A refusal shows under the HUD's top row: inside the screen, clear of the countdown, for a wide
// and a squarer window.
TEST_F(LevelInterfaceTest, MessagesKeepClearOfTheCountdownAndInsideTheScreen) {
  const platform::Vec2 sizes[] = {{1280, 720}, {800, 600}, {1920, 1080}};
  engine.RunFor(1.0, kFrame);  // the countdown is running
  for (const platform::Vec2& size : sizes) {
    SCOPED_TRACE(size.x);
    engine.screen().width = static_cast<int>(size.x);
    engine.screen().height = static_cast<int>(size.y);
    UIMessage::DisplayMessage("Insufficient Resource   0");
    engine.RunFor(0.15, kFrame);  // at its largest
    const UIMsgItem* shown = nullptr;
    for (const UIMsgItem& m : UIMessage::Instance()->msgList)
      if (m.rootObj && m.rootObj->active() && m.label->text() == "Insufficient Resource   0") shown = &m;
    ASSERT_NE(shown, nullptr);
    const platform::Rect msg = shown->rootObj->Get<platform::RectTransform>()->screenRect();
    const platform::Rect timer = hud->txtTimer->object().Get<platform::RectTransform>()->screenRect();
    EXPECT_GE(msg.min.x, 0.0f);
    EXPECT_GE(msg.min.y, 0.0f);
    EXPECT_LE(msg.max.x, size.x);
    EXPECT_LE(msg.max.y, size.y);
    EXPECT_LE(msg.max.y, timer.min.y) << "the message reaches up into the countdown";
    engine.RunFor(2.5, kFrame);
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
  std::size_t IndexOf(const std::string& tower) {
    const auto list = BuildManager::GetTowerList();
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i] && list[i]->Get<UnitTower>()->unitName == tower) return i;
    return list.size();
  }
  platform::SceneObject* ButtonOf(const std::string& tower) {
    const std::size_t i = IndexOf(tower);
    const auto& buttons = UIBuildButton::Instance()->buttonList;
    return i < buttons.size() ? buttons[i].get() : nullptr;
  }
  // A free tile of the north platform.
  const platform::Vec3 kFreeTile{-8.25f, 0.0f, 10.75f};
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

// The tooltip's description label holds the template's description and nothing else; range and
// damage per second have a line of their own.
TEST_F(MazeInterfaceTest, TooltipShowsTheDescriptionAndAStatsLineBelowIt) {
  struct Case {
    const char* tower;
    const char* stats;
  };
  const Case cases[] = {{"Cannon", "Range 9 \u00b7 9.5 damage/s"},
                        {"Laser", "Range 8 \u00b7 12.2 damage/s"},
                        {"Mine", "Range 1 \u00b7 Damage 25-30"},
                        {"Amplifier", "Range 6"},
                        {"Wall", ""}};
  UIBuildButton* menu = UIBuildButton::Instance();
  ClickWorld(kFreeTile);
  ASSERT_TRUE(UIBuildButton::IsOn());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tower);
    platform::SceneObject* button = ButtonOf(c.tower);
    ASSERT_NE(button, nullptr);
    menu->OnHoverButton(button);
    const UnitTower* tower = BuildManager::GetSampleTower(static_cast<int>(IndexOf(c.tower)));
    ASSERT_NE(tower, nullptr);
    EXPECT_FALSE(tower->desp.empty());
    EXPECT_EQ(menu->lbTooltipName->text(), c.tower);
    EXPECT_EQ(menu->lbTooltipDesp->text(), tower->desp);
    EXPECT_EQ(menu->lbTooltipStats->text(), c.stats);
    menu->OnExitButton(button);
  }
}

// With 70 gold and 1 crystal the cheap towers stay plain and the others are marked; the
// tooltip writes the short price in its warning colour, and a gain clears the marks.
TEST_F(MazeInterfaceTest, TowersThePlayerCannotAffordAreMarked) {
  UIBuildButton* menu = UIBuildButton::Instance();
  const std::vector<int> start = {Gold(), ResourceManager::GetResourceList()[1].value};
  ResourceManager::SpendResource({start[0] - 70, start[1] - 1});
  ASSERT_EQ(Gold(), 70);
  ClickWorld(kFreeTile);
  ASSERT_TRUE(UIBuildButton::IsOn());
  struct Case {
    const char* tower;
    bool affordable;
  };
  const Case cases[] = {{"Cannon", true},  {"Mine", true},        {"Wall", true},       {"Amplifier", true},
                        {"Laser", false},  {"Pulse Tower", false}, {"Harvester", false}, {"Missile Launcher", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tower);
    platform::SceneObject* mark = UI::Child(ButtonOf(c.tower), "Unaffordable");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->active(), !c.affordable);
  }
  menu->OnHoverButton(ButtonOf("Missile Launcher"));  // 100 gold, 2 crystals: both short
  for (const auto& item : menu->tooltipRscItemList) {
    const platform::Text* price = UI::ChildPart<platform::Text>(item.get(), "Text");
    EXPECT_GT(price->color.y, 0.3f);
    EXPECT_GT(price->color.x, price->color.y + 0.4f) << price->text();
  }
  ResourceManager::GainResource({100, 5});
  EXPECT_FALSE(UI::Child(ButtonOf("Missile Launcher"), "Unaffordable")->active());
  const platform::Text* price = UI::ChildPart<platform::Text>(menu->tooltipRscItemList[0].get(), "Text");
  EXPECT_LT(price->color.x - price->color.y, 0.4f);
}

// The pointer on a tile whose tower would cut every route turns the cursor marker red; on a
// free tile it keeps its authored look. Asking leaves the way around that the last build check
// stored for its build alone.
TEST_F(MazeInterfaceTest, ABlockingTileIsShownAsBlockedUnderThePointer) {
  PlatformTD* platform = nullptr;
  for (const auto& p : BuildManager::Instance()->buildPlatforms)
    if (p && p->object().name == "PlatformNorth") platform = p.get();
  ASSERT_NE(platform, nullptr);
  // Every tile of the platform, the first blocking one.
  const float g = BuildManager::GetGridSize();
  platform::Vec3 blocked(0.0f);
  bool found = false;
  for (int x = 0; x < platform->columns() && !found; ++x)
    for (int z = 0; z < platform->rows() && !found; ++z) {
      const platform::Vec3 local((static_cast<float>(x) - 0.5f * static_cast<float>(platform->columns() - 1)) * g, 0.0f,
                                 (static_cast<float>(z) - 0.5f * static_cast<float>(platform->rows() - 1)) * g);
      const platform::Vec3 tile = BuildManager::GetTilePos(*platform, platform->transform().position() + local);
      if (platform->IsTileBlocked(tile)) {
        blocked = tile;
        found = true;
      }
    }
  ASSERT_TRUE(found);
  EXPECT_FALSE(platform->IsTileBlocked(BuildManager::GetTilePos(*platform, kFreeTile)));

  // The build check of a free tile, then the pointer over the blocking one.
  ASSERT_FALSE(platform->CheckForBlock(BuildManager::GetTilePos(*platform, kFreeTile)));
  const NodeTD* stored = platform->nextBuildNode;
  ASSERT_NE(stored, nullptr);
  std::vector<const void*> ways;
  for (const SubPath& sub : platform->subPathList) ways.push_back(sub.altPath.get());
  EXPECT_TRUE(platform->IsTileBlocked(blocked));
  EXPECT_EQ(platform->nextBuildNode, stored);
  for (std::size_t i = 0; i < ways.size(); ++i) EXPECT_EQ(platform->subPathList[i].altPath.get(), ways[i]);

  struct Case {
    const char* name;
    platform::Vec3 tile;
    bool blocked;
  };
  const Case cases[] = {{"blocking", blocked, true}, {"free", kFreeTile, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const platform::Vec3 s = platform::Camera::Main(engine)->WorldToScreen(c.tile);
    engine.input().QueueMouseMove({s.x, s.y});
    engine.Frame(kFrame);
    platform::SceneObject* cursor = IndicatorControl::Instance()->indicatorCursorObj.get();
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(cursor->active());
    const platform::Color color =
        cursor->transform().child(0)->object().Get<platform::Renderer>()->material.GetColor("_Color");
    EXPECT_EQ(color == IndicatorControl::Blocked(), c.blocked);
    if (!c.blocked) {
      EXPECT_FLOAT_EQ(color.w, 0.3f);  // as the marker's template draws it
    }
  }
}

// The game-over screen keeps its title and shows the level's figures in a label of their own.
TEST_F(MazeInterfaceTest, TheGameOverScreenShowsTheLevelsFigures) {
  ClickWorld(kFreeTile);
  ClickWidget(ButtonOf("Cannon"));
  engine.RunFor(125.0, kFrame);  // the cannon is built; waves come and creeps die
  GameControl::GameOver(false);
  engine.RunFor(0.5, kFrame);
  ASSERT_TRUE(UIGameOver::IsOn());
  UIGameOver* over = UIGameOver::Instance();
  EXPECT_EQ(over->lbTitle->text(), "Level Lost");
  const std::string figures = over->lbFigures->text();
  EXPECT_EQ(figures.rfind("Life left: ", 0), 0u) << figures;
  EXPECT_NE(figures.find("\nTowers built: 1\n"), std::string::npos) << figures;
  // One cannon does not hold the maze: the level is lost before the 125 s are up, and the time
  // stops with it.
  EXPECT_NE(figures.find("\nTime: 1:"), std::string::npos) << figures;
  EXPECT_EQ(figures.find("Creeps killed: 0\n"), std::string::npos) << figures;
}

// What was open when the level ended closes: the tower view with its selection, or the build menu.
TEST_F(MazeInterfaceTest, TheGameOverScreenClosesTheTowerViewAndTheBuildMenu) {
  ClickWorld(kFreeTile);
  ClickWidget(ButtonOf("Cannon"));
  engine.RunFor(3.0, kFrame);
  ClickWorld(kFreeTile + platform::Vec3(0.0f, 0.5f, 0.0f));
  ASSERT_TRUE(UITowerView::IsOn());
  GameControl::GameOver(false);
  engine.RunFor(0.5, kFrame);
  ASSERT_TRUE(UIGameOver::IsOn());
  EXPECT_FALSE(UITowerView::IsOn());

  ASSERT_TRUE(scenes.LoadNow("Vessar_Demo_Maze"));
  engine.Frame(kFrame);
  ClickWorld(kFreeTile);
  ASSERT_TRUE(UIBuildButton::IsOn());
  GameControl::GameOver(true);
  engine.RunFor(0.5, kFrame);
  ASSERT_TRUE(UIGameOver::IsOn());
  EXPECT_FALSE(UIBuildButton::IsOn());
}

TEST(UIGameOverFigures, OneLineEach) {
  struct Case {
    const char* name;
    UIGameOver::Figures figures;
    const char* text;
  };
  const Case cases[] = {
      {"capped life, finite waves", {12, 20, 7, 10, 154, 9, 272.9f},
       "Life left: 12/20\nWaves: 7/10\nCreeps killed: 154\nTowers built: 9\nTime: 4:32"},
      {"no cap, endless waves", {0, -1, 3, 0, 41, 0, 59.99f},
       "Life left: 0\nWaves: 3\nCreeps killed: 41\nTowers built: 0\nTime: 0:59"},
      {"over an hour", {5, 0, 10, 10, 900, 30, 3725.0f},
       "Life left: 5\nWaves: 10/10\nCreeps killed: 900\nTowers built: 30\nTime: 62:05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UIGameOver::FiguresText(c.figures), c.text);
  }
}

// Whatever the window's shape, both spawns and both destinations are in view; the shape the
// level was made for keeps the authored distance.
TEST_F(LevelInterfaceTest, TheCameraFramesTheLevelForAnyWindowShape) {
  CameraControl* rig = engine.First<CameraControl>();
  ASSERT_NE(rig, nullptr);
  const float authored = rig->camT->localPosition().z;
  EXPECT_NEAR(authored, -39.162f, 1e-3f);
  std::vector<platform::Vec3> ends;
  for (const PathTD* path : engine.All<PathTD>()) {
    ends.push_back(path->wpList.front()->position());
    ends.push_back(path->wpList.back()->position());
  }
  ASSERT_EQ(ends.size(), 4u);
  struct Case {
    int width, height;
  };
  const Case cases[] = {{1280, 720}, {800, 600}, {1024, 768}, {720, 1280}, {2560, 1080}, {1920, 1080}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine.screen().width = c.width;
    engine.screen().height = c.height;
    engine.RunFor(3.0, kFrame);  // the camera eases to its new distance
    const platform::Camera* camera = platform::Camera::Main(engine);
    for (const platform::Vec3& p : ends) {
      const platform::Vec3 s = camera->WorldToScreen(p);
      EXPECT_GT(s.z, 0.0f);
      EXPECT_GE(s.x, 0.0f);
      EXPECT_LE(s.x, static_cast<float>(c.width));
      EXPECT_GE(s.y, 0.0f);
      EXPECT_LE(s.y, static_cast<float>(c.height));
    }
    const float z = rig->camT->localPosition().z;
    EXPECT_LE(z, authored + 1e-3f);  // never nearer than authored
    if (c.width * 9 >= c.height * 16) {
      EXPECT_NEAR(z, authored, 1e-2f);
    }
  }
}

TEST(CameraFraming, DistanceGrowsAsTheWindowNarrows) {
  const platform::Quat look = platform::AngleAxis(50.0f, platform::Vec3(1.0f, 0.0f, 0.0f));
  const std::vector<platform::Vec3> points = {{-24, 0, 10}, {20, 0, -2}};
  EXPECT_EQ(CameraControl::FramingDistance(look, {}, {}, 50.0f, 16.0f / 9.0f), 0.0f);
  float previous = 0.0f;
  for (float aspect : {21.0f / 9.0f, 16.0f / 9.0f, 4.0f / 3.0f, 1.0f, 9.0f / 16.0f}) {
    SCOPED_TRACE(aspect);
    const float d = CameraControl::FramingDistance(look, {}, points, 50.0f, aspect);
    EXPECT_GE(d, previous);
    previous = d;
  }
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
