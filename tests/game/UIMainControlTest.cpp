// The level's interface root, pause and game-over menus, and the HUD's strings, on the headless
// interface model: Escape order, transitions that must not revive an ended level, fades, the
// scale factor.
#include <gtest/gtest.h>

#include <cmath>

#include "LevelFixture.h"
#include "abilities/AbilityManager.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UIGameOver.h"
#include "ui/UIHUD.h"
#include "ui/UIMainControl.h"
#include "ui/UIPauseMenu.h"

namespace vessar::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class UIMainControlTest : public LevelFixture {
 protected:
  // A level, and an interface with the main control, the pause menu and the game-over screen.
  void MakeInterface(bool alwaysShowNext = true) {
    MakeLevel();
    canvas = engine.CreateObject("UI");
    canvas->Add<platform::RectTransform>();
    canvas->Add<platform::Canvas>();
    main = canvas->Add<UIMainControl>();
    main->alwaysShowNextButton = alwaysShowNext;
    platform::SceneObject* pause = engine.CreateObject("PauseMenu", &canvas->transform());
    pause->Add<platform::RectTransform>();
    pauseMenu = pause->Add<UIPauseMenu>();
    gameOverObj = engine.CreateObject("GameOver", &canvas->transform());
    gameOverObj->Add<platform::RectTransform>();
    platform::SceneObject* title = engine.CreateObject("Title", &gameOverObj->transform());
    title->Add<platform::RectTransform>();
    nextButton = engine.CreateObject("ButtonNext", &gameOverObj->transform());
    nextButton->Add<platform::RectTransform>();
    gameOver = gameOverObj->Add<UIGameOver>();
    gameOver->lbTitle = title->Add<platform::Text>();
    gameOver->buttonNext = nextButton;
    engine.Frame(kFrame);
  }
  void PressEscape() {
    engine.input().QueueKey(platform::Key::Escape, true);
    engine.Frame(kFrame);
    engine.input().QueueKey(platform::Key::Escape, false);
    engine.Frame(kFrame);
  }
  float PauseAlpha() { return pauseMenu->canvasGroup->alpha(); }

  platform::SceneObject* canvas = nullptr;
  UIMainControl* main = nullptr;
  UIPauseMenu* pauseMenu = nullptr;
  platform::SceneObject* gameOverObj = nullptr;
  platform::SceneObject* nextButton = nullptr;
  UIGameOver* gameOver = nullptr;
};

TEST(UIHUDTextTest, LifeWaveAndCountdownStrings) {
  EXPECT_EQ(UIHUD::LifeText(12, 20), "12/20");
  EXPECT_EQ(UIHUD::LifeText(12, 0), "12");   // no cap: the bare number
  EXPECT_EQ(UIHUD::LifeText(12, -1), "12");
  EXPECT_EQ(UIHUD::WaveText(3, 10), "3/10");
  EXPECT_EQ(UIHUD::WaveText(3, 0), "3");     // endless waves
  struct Case {
    float t;
    const char* text;
  };
  const Case cases[] = {{12.5f, "Next Wave in 12.5s"}, {150.0f, "Next Wave in 2m"}, {60.0f, "Next Wave in 1m"},
                        {59.96f, "Next Wave in 60.0s"}, {0.04f, "Next Wave in 0.0s"}, {0.0f, ""},
                        {-3.0f, ""},                     {NAN, ""},                    {3600.0f, "Next Wave in 60m"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_EQ(UIHUD::CountdownText(c.t), c.text);
  }
}

TEST_F(UIMainControlTest, EscapePausesWithTheMenuAndEscapeAgainResumes) {
  MakeInterface();
  platform::LogCapture log;
  PressEscape();
  EXPECT_TRUE(GameControl::IsGamePaused());
  EXPECT_FLOAT_EQ(engine.time().timeScale, 0.0f);
  EXPECT_TRUE(UIPauseMenu::IsOn());
  EXPECT_TRUE(log.Contains("_PauseGame"));
  engine.RunFor(0.5, kFrame);  // the fade runs on real time while the game is paused
  EXPECT_FLOAT_EQ(PauseAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(pauseMenu->transform().localPosition().y, 0.0f);

  PressEscape();
  EXPECT_TRUE(GameControl::IsGamePlaying());
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
  EXPECT_FALSE(UIPauseMenu::IsOn());
  EXPECT_TRUE(log.Contains("_ResumeGame"));
  engine.RunFor(0.5, kFrame);
  EXPECT_FLOAT_EQ(PauseAlpha(), 0.0f);
  EXPECT_FLOAT_EQ(pauseMenu->transform().localPosition().x, UIPauseMenu::kParked);
}

// The pause menu re-shown within the hide's 0.25 s must stay on screen and opaque.
TEST_F(UIMainControlTest, PauseMenuShownAgainDuringItsHideStays) {
  MakeInterface();
  PressEscape();
  engine.RunFor(0.5, kFrame);
  PressEscape();  // resume: fade out, park after 0.25 s
  PressEscape();  // pause again at once
  engine.RunFor(0.6, kFrame);
  EXPECT_TRUE(UIPauseMenu::IsOn());
  EXPECT_FLOAT_EQ(PauseAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(pauseMenu->transform().localPosition().y, 0.0f);
  EXPECT_FLOAT_EQ(pauseMenu->transform().localPosition().x, 0.0f);
}

TEST_F(UIMainControlTest, EscapeWhileSelectingAnAbilityTargetDoesNotPause) {
  MakeInterface();
  platform::SceneObject* o = engine.CreateObject("Abilities");
  AbilityManager* abilities = o->Add<AbilityManager>();
  abilities->Init();  // the instance from its Init on
  abilities->isSelectingTarget = true;
  engine.Frame(kFrame);
  PressEscape();
  EXPECT_TRUE(GameControl::IsGamePlaying());
  EXPECT_FALSE(UIPauseMenu::IsOn());
}

// After the end of the level nothing may pause or revive it: Escape, the pause operations and
// the perk menu leave the game over and the time scale as they are.
TEST_F(UIMainControlTest, NothingRevivesAnEndedLevel) {
  MakeInterface();
  GameControl::GameOver(false);
  const float scale = engine.time().timeScale;
  PressEscape();
  UIMainControl::TogglePause();
  UIMainControl::PauseGame();
  UIMainControl::ResumeGame();
  UIMainControl::OnPerkMenu();
  UIMainControl::ClosePerkMenu();
  engine.RunFor(0.5, kFrame);
  EXPECT_TRUE(GameControl::IsGameOver());
  EXPECT_FLOAT_EQ(engine.time().timeScale, scale);
  EXPECT_FALSE(UIPauseMenu::IsOn());
}

// The perk menu opened during play and the level lost before it closes: closing must not set
// the time scale back to 1 over the game-over screen.
TEST_F(UIMainControlTest, PerkMenuClosedAfterGameOverKeepsTheLevelEnded) {
  MakeInterface();
  UIMainControl::OnPerkMenu();
  EXPECT_TRUE(GameControl::IsGamePaused());
  EXPECT_FLOAT_EQ(engine.time().timeScale, 0.0f);
  UIMainControl::ClosePerkMenu();  // waits 0.25 s of real time before the time scale returns
  GameControl::GameOver(false);
  engine.RunFor(0.5, kFrame);
  EXPECT_TRUE(GameControl::IsGameOver());
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);  // set by the resume before the loss
  UIMainControl::OnPerkMenu();
  EXPECT_TRUE(GameControl::IsGameOver());
}

TEST_F(UIMainControlTest, GameOverScreenAfterATenthOfASecond) {
  struct Case {
    bool alwaysShowNext;
    bool won;
    const char* title;
    bool next;
  };
  const Case cases[] = {{true, false, "Level Lost", true},
                        {false, false, "Level Lost", false},
                        {false, true, "Level Cleared!", true},
                        {true, true, "Level Cleared!", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.alwaysShowNext << " " << c.won);
    MakeInterface(c.alwaysShowNext);
    EXPECT_FALSE(gameOverObj->active());
    GameControl::GameOver(c.won);
    engine.Frame(0.05f);
    EXPECT_FALSE(gameOverObj->active());
    engine.RunFor(0.5, kFrame);
    EXPECT_TRUE(gameOverObj->active());
    EXPECT_TRUE(UIGameOver::IsOn());
    EXPECT_EQ(gameOver->lbTitle->text(), c.title);
    EXPECT_EQ(nextButton->active(), c.next);
    EXPECT_FLOAT_EQ(gameOver->canvasGroup->alpha(), 1.0f);
    engine.Destroy(canvas);
    engine.Destroy(level);
    engine.Frame(kFrame);
  }
}

TEST_F(UIMainControlTest, FadeOfNoDurationIsInstantAndANewFadeStopsTheRunningOne) {
  MakeInterface();
  platform::SceneObject* panel = engine.CreateObject("Panel", &canvas->transform());
  panel->Add<platform::RectTransform>();
  auto* group = panel->Add<platform::OpacityGroup>();
  UIMainControl::FadeOut(group, 0.0f, panel);
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  EXPECT_FALSE(panel->active());
  UIMainControl::FadeIn(group, -1.0f, panel);
  EXPECT_TRUE(panel->active());
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);

  // Hidden and shown again within the fade: the hide must not deactivate it when it would end.
  UIMainControl::FadeOut(group, 0.25f, panel);
  engine.Frame(0.1f);
  UIMainControl::FadeIn(group, 0.25f, panel);
  engine.RunFor(1.0, kFrame);
  EXPECT_TRUE(panel->active());
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

TEST_F(UIMainControlTest, FadesRunOnRealTimeAndShowTheStartValueFirst) {
  MakeInterface();
  engine.time().timeScale = 0.0f;
  platform::SceneObject* panel = engine.CreateObject("Panel", &canvas->transform());
  panel->Add<platform::RectTransform>();
  auto* group = panel->Add<platform::OpacityGroup>();
  group->SetAlpha(0.4f);
  UIMainControl::FadeIn(group, 0.5f);
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  engine.Frame(0.25f);
  EXPECT_NEAR(group->alpha(), 0.5f, 1e-4f);
  engine.Frame(0.3f);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

TEST_F(UIMainControlTest, ScaleFactorFromTheFirstScaler) {
  MakeInterface();
  EXPECT_FLOAT_EQ(UIMainControl::GetScaleFactor(), 1.0f);  // no scaler
  engine.screen().width = 1000;
  struct Case {
    float referenceWidth;
    platform::ScaleMode mode;
    float factor;
  };
  const Case cases[] = {{2000.0f, platform::ScaleMode::ScaleWithScreenSize, 2.0f},
                        {1000.0f, platform::ScaleMode::ConstantPixelSize, 0.5f},  // equal: not greater
                        {500.0f, platform::ScaleMode::ConstantPixelSize, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.referenceWidth);
    platform::SceneObject* o = engine.CreateObject("Scaled");
    o->SetActive(false);
    o->Add<platform::RectTransform>();
    auto* scaler = o->Add<platform::CanvasScaler>();
    scaler->referenceResolution = {c.referenceWidth, 600.0f};
    scaler->scaleFactor = 2.0f;
    auto* control = o->Add<UIMainControl>();
    control->scalerList.emplace_back(scaler);
    o->SetActive(true);
    engine.Frame(kFrame);
    EXPECT_EQ(scaler->mode, c.mode);
    EXPECT_FLOAT_EQ(UIMainControl::GetScaleFactor(), c.factor);
    engine.Destroy(o);
    engine.Frame(kFrame);
  }
}

TEST_F(UIMainControlTest, StaticOperationsAreNeutralWithoutAnInterface) {
  EXPECT_FLOAT_EQ(UIMainControl::GetScaleFactor(), 1.0f);
  EXPECT_FALSE(UIMainControl::InTouchMode());
  EXPECT_FALSE(UIMainControl::EnableHPOverlay());
  UIMainControl::TogglePause();
  UIMainControl::FadeIn(nullptr);
  UIPauseMenu::Show();
  UIGameOver::Show(true);
  EXPECT_FALSE(UIPauseMenu::IsOn());
}

}  // namespace
}  // namespace vessar::test
