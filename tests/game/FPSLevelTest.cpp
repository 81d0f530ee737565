// First-person mode in the first demo level as the player meets it: taken over from the tower
// view, the first-person panel with its ammunition, reload text and keys, the strategic camera
// standing still and the build cursor hidden, the sounds, and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Vessar.h"
#include "fps/FPSControl.h"
#include "fps/FPSWeapon.h"
#include "game/GameComponents.h"
#include "paths/IndicatorControl.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/AudioManager.h"
#include "presentation/CameraControl.h"
#include "ui/UI.h"
#include "ui/UIFPS.h"
#include "ui/UIMainControl.h"
#include "ui/UITowerView.h"
#include "ui/UIUnitOverlay.h"
#include "units/UnitTower.h"
#include "waves/UnitCreep.h"

namespace vessar::test {
namespace {

#ifdef VESSAR_ASSETS

constexpr float kFrame = 1.0f / 60.0f;

class FPSLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::RegisterEngineComponents();
    RegisterGameComponents();
    platform::Resources::SetRoot(VESSAR_ASSETS);
    ASSERT_TRUE(scenes.LoadNow("Vessar_Demo_FixedPath"));
    engine.Frame(kFrame);
    for (UnitTower* t : engine.All<UnitTower>())
      if (!t->IsSampleTower() && !tower) tower = t;
    ASSERT_NE(tower, nullptr);
    panel = UIFPS::Instance();
    ASSERT_NE(panel, nullptr);
    switches_ = Vessar::onFPSSwitchCameraE().Subscribe([this] { ++cameraSwitches; });
  }
  void TearDown() override { Vessar::onFPSSwitchCameraE().Unsubscribe(switches_); }

  void Press(platform::Key key) {
    engine.input().QueueKey(key, true);
    engine.Frame(kFrame);
    engine.input().QueueKey(key, false);
    engine.Frame(kFrame);
  }
  // Takes the tower over from its view and waits out the glide.
  void TakeOver() {
    UITowerView::Show(tower);
    engine.Frame(kFrame);
    ASSERT_TRUE(UITowerView::Instance()->butFPSObj->active());
    UITowerView::Instance()->OnFPSButton();
    engine.RunFor(1.1, kFrame);
    ASSERT_TRUE(FPSControl::EnableInput());
  }
  std::string Ammo() const { return UI::ChildPart<platform::Text>(panel->fpsItem.get(), "Text")->text(); }
  std::string ReloadText() const { return panel->lbReloading->text(); }
  bool Playing(const std::string& clip) const {
    for (const auto& s : AudioManager::Instance()->audioSourceList)
      if (s && s->isPlaying() && s->clip.path == clip) return true;
    return false;
  }

  platform::Engine engine;
  platform::SceneManager scenes{engine};
  UnitTower* tower = nullptr;
  UIFPS* panel = nullptr;
  int cameraSwitches = 0;

 private:
  std::uint64_t switches_ = 0;
};

TEST_F(FPSLevelTest, TheTowerViewTakesTheTowerOverAndThePanelShowsTheWeapon) {
  const platform::Vec3 rigBefore = CameraControl::Instance()->transform().position();
  platform::Camera* strategic = platform::Camera::Main(engine);
  UITowerView::Show(tower);
  engine.Frame(kFrame);
  ASSERT_TRUE(UITowerView::Instance()->butFPSObj->active());
  UITowerView::Instance()->OnFPSButton();
  engine.Frame(kFrame);
  EXPECT_TRUE(Playing("Audio/FPSMode"));
  EXPECT_EQ(FPSControl::Instance()->camMain.get(), strategic);
  // The glide starts from the strategic view.
  EXPECT_NEAR(glm::distance(FPSControl::Instance()->camT->position(), strategic->transform().position()), 0.0f, 1.0f);
  engine.RunFor(1.1, kFrame);
  EXPECT_FALSE(UITowerView::IsOn());
  EXPECT_TRUE(UIFPS::IsOn());
  EXPECT_FALSE(UIMainControl::Instance()->enableInput);
  EXPECT_FALSE(engine.input().cursorVisible());
  EXPECT_EQ(cameraSwitches, 1);
  // The level's first weapon is in hand: its icon and a full clip.
  EXPECT_EQ(FPSControl::GetCurrentWeapon()->weaponName, "Rifle");
  EXPECT_EQ(Ammo(), "30/30");
  EXPECT_EQ(UI::ChildPart<platform::Image>(panel->fpsItem.get(), "Icon")->sprite.path, "Icons/Rifle");
  // The strategic camera and the build cursor keep out of it.
  engine.input().QueueKey(platform::Key::LeftArrow, true);
  engine.input().QueueMouseMove({640.0f, 360.0f});
  engine.RunFor(0.5, kFrame);
  engine.input().QueueKey(platform::Key::LeftArrow, false);
  EXPECT_EQ(CameraControl::Instance()->transform().position(), rigBefore);
  CameraControl::SetPosition({3.0f, 0.0f, 3.0f});
  EXPECT_EQ(CameraControl::Instance()->transform().position(), rigBefore);
  EXPECT_FALSE(IndicatorControl::Instance()->indicatorCursorObj->active());
  // The overlays look through the first-person camera.
  EXPECT_EQ(platform::Camera::Main(engine), FPSControl::Instance()->camFPS.get());
  EXPECT_FLOAT_EQ(FPSControl::Instance()->camFPS->nearClip, 0.05f);
}

TEST_F(FPSLevelTest, KeysFireReloadSwitchAndLeave) {
  TakeOver();
  // Space held fires whenever the rifle is ready.
  engine.input().QueueKey(platform::Key::Space, true);
  engine.RunFor(0.5, kFrame);
  engine.input().QueueKey(platform::Key::Space, false);
  engine.Frame(kFrame);
  const int left = FPSControl::GetCurrentAmmoCount();
  EXPECT_LT(left, 30);
  EXPECT_GE(left, 30 - 5);  // one round per 0.12 s
  EXPECT_EQ(Ammo(), std::to_string(left) + "/30");
  EXPECT_GT(FPSControl::GetRecoilModifier(), 0.0f);
  // The reticle's ring spreads with the recoil strength, and the rifle in hand kicks.
  const platform::Vec2 ring = panel->recticleSpreadRectT->size();
  EXPECT_GT(ring.x, panel->recticleSpreadDefaultSize.x);
  EXPECT_LE(ring.x, panel->recticleSpreadDefaultSize.x + 2.0f * UIFPS::kMaxSpread);
  EXPECT_EQ(ring.x, ring.y);
  EXPECT_GT(platform::Angle(FPSControl::Instance()->weaponPivot->localRotation(), platform::Identity()), 0.01f);

  // R reloads: the reticle gives way to "Reloading" with its dots and the fill.
  Press(platform::Key::R);
  EXPECT_TRUE(Playing("Audio/FPSReload"));
  EXPECT_TRUE(panel->reloading);
  EXPECT_FALSE(panel->recticleObj->active());
  EXPECT_TRUE(panel->reloadProgressObj->active());
  std::vector<std::string> texts{ReloadText()};
  for (int i = 0; i < 4; ++i) {
    engine.RunFor(0.25, kFrame);
    texts.push_back(ReloadText());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Reloading", "Reloading.", "Reloading..", "Reloading...", "Reloading"}));
  EXPECT_GT(panel->imgReloadProgress->fillAmount(), 0.5f);
  engine.RunFor(0.6, kFrame);  // the rifle reloads in 1.5 s
  EXPECT_FALSE(panel->reloading);
  EXPECT_EQ(ReloadText(), "");
  EXPECT_TRUE(panel->recticleObj->active());
  EXPECT_EQ(Ammo(), "30/30");

  // E and Q switch; the wheel switches at most once per 0.15 s.
  Press(platform::Key::E);
  EXPECT_EQ(FPSControl::GetCurrentWeapon()->weaponName, "Hand Cannon");
  EXPECT_EQ(Ammo(), "4/4");
  EXPECT_TRUE(Playing("Audio/FPSSwitchWeapon"));
  Press(platform::Key::Q);
  EXPECT_EQ(FPSControl::GetCurrentWeapon()->weaponName, "Rifle");
  for (int i = 0; i < 6; ++i) {  // a notch down each frame for 0.1 s
    engine.input().QueueScroll(-1.0f);
    engine.Frame(kFrame);
  }
  EXPECT_EQ(FPSControl::GetCurrentWeapon()->weaponName, "Hand Cannon");
  engine.RunFor(0.2, kFrame);
  engine.input().QueueScroll(1.0f);
  engine.Frame(kFrame);
  EXPECT_EQ(FPSControl::GetCurrentWeapon()->weaponName, "Rifle");

  // Escape leaves the mode and does not pause the game.
  Press(platform::Key::Escape);
  EXPECT_FALSE(FPSControl::IsInFPSMode());
  EXPECT_TRUE(Playing("Audio/FPSMode"));  // leaving sounds as entering does
  EXPECT_FALSE(UIFPS::IsOn());
  EXPECT_GT(engine.time().timeScale, 0.0f);
  EXPECT_TRUE(engine.input().cursorVisible());
  Press(platform::Key::Escape);  // during the glide back: still no pause
  EXPECT_GT(engine.time().timeScale, 0.0f);
  engine.RunFor(1.1, kFrame);
  EXPECT_EQ(cameraSwitches, 2);
  EXPECT_TRUE(UIMainControl::Instance()->enableInput);
  EXPECT_FALSE(panel->object().active());
  EXPECT_EQ(platform::Camera::Main(engine), CameraControl::Instance()->camT->object().Get<platform::Camera>());
}

TEST_F(FPSLevelTest, HitPointBarsFollowTheFirstPersonCamera) {
  TakeOver();
  engine.RunFor(5.5, kFrame);  // the first wave walks in
  UnitCreep* creep = nullptr;
  for (UnitCreep* c : engine.All<UnitCreep>())
    if (!c->IsDestroyed() && !creep) creep = c;
  ASSERT_NE(creep, nullptr);
  creep->DamageHP(1.0f);
  engine.Frame(kFrame);
  UIUnitOverlay* bar = nullptr;
  for (UIUnitOverlay* o : engine.All<UIUnitOverlay>())
    if (o->unit.get() == creep) bar = o;
  ASSERT_NE(bar, nullptr);
  const platform::Camera* fps = FPSControl::Instance()->camFPS.get();
  const platform::Vec3 screen = fps->WorldToScreen(creep->transform().position() + platform::Vec3(0.0f, 1.0f, 0.0f));
  const float factor = UIMainControl::GetScaleFactor();
  EXPECT_NEAR(bar->transform().localPosition().x, screen.x * factor, 0.5f);
  EXPECT_NEAR(bar->transform().localPosition().y, screen.y * factor, 0.5f);
}

TEST_F(FPSLevelTest, TheMouseAndAFingerOnTheViewTurnIt) {
  TakeOver();
  platform::Transform& pivot = *FPSControl::Instance()->cameraPivot;
  auto heading = [&] { return pivot.eulerDegrees().y; };
  engine.input().QueueMouseMove({640.0f, 360.0f});
  engine.Frame(kFrame);
  float before = heading();
  engine.input().QueueMouseMove({670.0f, 360.0f});  // 30 px: 3 units of axis, 2 degrees each
  engine.Frame(kFrame);
  EXPECT_NEAR(heading() - before, 6.0f, 1e-3f);
  before = heading();
  engine.input().QueueTouch(3, platform::TouchEvent::Down, {640.0f, 420.0f});
  engine.Frame(kFrame);
  engine.input().QueueTouch(3, platform::TouchEvent::Move, {590.0f, 420.0f});
  engine.Frame(kFrame);
  EXPECT_NEAR(heading() - before, -10.0f, 1e-3f);
  engine.input().QueueTouch(3, platform::TouchEvent::Up, {590.0f, 420.0f});
  engine.Frame(kFrame);
  // A finger on the panel's Leave button turns nothing.
  before = heading();
  engine.input().QueueTouch(4, platform::TouchEvent::Down, {100.0f, 46.0f});
  engine.Frame(kFrame);
  engine.input().QueueTouch(4, platform::TouchEvent::Move, {140.0f, 46.0f});
  engine.Frame(kFrame);
  EXPECT_NEAR(heading(), before, 1e-3f);
}

TEST_F(FPSLevelTest, TouchButtonsFireWhileHeldAndLeave) {
  panel->touchMode = true;
  TakeOver();
  panel->OnFireButtonDown();
  EXPECT_EQ(FPSControl::GetCurrentAmmoCount(), 29);
  engine.RunFor(0.3, kFrame);
  panel->OnFireButtonUp();
  const int left = FPSControl::GetCurrentAmmoCount();
  EXPECT_LT(left, 29);
  engine.RunFor(0.3, kFrame);
  EXPECT_EQ(FPSControl::GetCurrentAmmoCount(), left);
  // Space does nothing on a touch screen.
  engine.input().QueueKey(platform::Key::Space, true);
  engine.RunFor(0.3, kFrame);
  EXPECT_EQ(FPSControl::GetCurrentAmmoCount(), left);
  panel->OnExitFPSButton();
  EXPECT_FALSE(FPSControl::IsInFPSMode());
}

// Every demo level has its own rig: the level's three offered weapons, a glide in on a cannon
// placed there and a glide back to the level's strategic camera.
class FPSDemoRigTest : public ::testing::TestWithParam<const char*> {};

TEST_P(FPSDemoRigTest, EachDemoLevelTakesACannonOverAndGivesTheViewBack) {
  platform::RegisterEngineComponents();
  RegisterGameComponents();
  platform::Resources::SetRoot(VESSAR_ASSETS);
  platform::Engine engine;
  platform::SceneManager scenes{engine};
  ASSERT_TRUE(scenes.LoadNow(GetParam()));
  engine.Frame(kFrame);
  FPSControl* control = FPSControl::Instance();
  ASSERT_NE(control, nullptr);
  std::vector<std::string> names;
  for (const auto& w : control->weaponList) names.push_back(w->weaponName);
  EXPECT_EQ(names, (std::vector<std::string>{"Rifle", "Hand Cannon", "Twin Laser"}));  // the railgun waits for research
  EXPECT_FALSE(control->object().active());
  platform::Camera* strategic = platform::Camera::Main(engine);
  ASSERT_NE(strategic, nullptr);
  EXPECT_EQ(control->camMain.get(), strategic);

  platform::SceneObject* cannon = platform::Resources::LoadTemplate("Towers/Cannon");
  ASSERT_NE(cannon, nullptr);
  EXPECT_EQ(cannon->Get<UnitTower>()->FPSWeaponID, 1);
  auto* tower = engine.Instantiate(*cannon, {0.0f, 0.0f, 0.0f}, platform::Identity())->Get<UnitTower>();
  tower->InitTower(99);
  int switches = 0;
  const std::uint64_t token = Vessar::onFPSSwitchCameraE().Subscribe([&] { ++switches; });
  FPSControl::Show(tower);
  engine.RunFor(1.1, kFrame);
  EXPECT_TRUE(FPSControl::EnableInput());
  EXPECT_EQ(platform::Camera::Main(engine), control->camFPS.get());
  EXPECT_TRUE(UIFPS::IsOn());
  FPSControl::Hide();
  engine.RunFor(1.1, kFrame);
  EXPECT_EQ(switches, 2);
  EXPECT_EQ(platform::Camera::Main(engine), strategic);
  EXPECT_FALSE(control->object().active());
  Vessar::onFPSSwitchCameraE().Unsubscribe(token);
}

INSTANTIATE_TEST_SUITE_P(Demos, FPSDemoRigTest,
                         ::testing::Values("Vessar_Demo_FixedPath", "Vessar_Demo_Maze", "Vessar_Demo_Maze_Terrain"));

#endif

}  // namespace
}  // namespace vessar::test
