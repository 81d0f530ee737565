// A first-person weapon on its own: trigger pulls against its cooldown, clip and reload, timed
// by the game time that passes whatever the frame rate or time scale.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FPSFixture.h"

namespace vessar::test {
namespace {

class FPSWeaponTest : public FPSFixture {
 protected:
  // A live weapon made from a template, so that its clip is filled on creation as in play.
  FPSWeapon* MakeWeapon(float clipSize, float cooldown, float reloadDuration) {
    platform::SceneObject* t = engine.CreateTemplate("Rifle");
    auto* w = t->Add<FPSWeapon>();
    w->stats[0].clipSize = clipSize;
    w->stats[0].cooldown = cooldown;
    w->stats[0].reloadDuration = reloadDuration;
    return engine.Instantiate(*t)->Get<FPSWeapon>();
  }
};

TEST_F(FPSWeaponTest, AClipOfThreeFiresAtItsCooldownAtEveryFrameRateAndTimeScale) {
  struct Case {
    const char* name;
    float frame;
    float timeScale;
  };
  for (const Case& c : {Case{"20 fps", 1.0f / 20.0f, 1.0f}, Case{"30 fps", 1.0f / 30.0f, 1.0f},
                        Case{"60 fps", 1.0f / 60.0f, 1.0f}, Case{"60 fps at 2.5x", 1.0f / 60.0f, 2.5f}}) {
    SCOPED_TRACE(c.name);
    engine.time().timeScale = c.timeScale;
    FPSWeapon* w = MakeWeapon(3.0f, 0.2f, 1.0f);
    ASSERT_EQ(w->currentAmmo, 3);
    // The trigger is held: a pull every frame, as the panel makes them.
    std::vector<double> fired;
    int refused = 0;
    const double start = engine.time().time;
    while (engine.time().time < start + 0.9) {
      if (w->Shoot()) {
        fired.push_back(engine.time().time);
      } else if (!fired.empty()) {
        ++refused;
      }
      engine.Frame(c.frame);
    }
    ASSERT_EQ(fired.size(), 3u);
    // Each gap is the cooldown, rounded up to whole frames of game time, and never shorter.
    const double step = static_cast<double>(c.frame) * c.timeScale;
    const double expected = std::ceil(0.2 / step - 1e-3) * step;
    for (std::size_t i = 1; i < fired.size(); ++i) {
      EXPECT_GE(fired[i] - fired[i - 1], 0.2 - 1e-4);
      EXPECT_NEAR(fired[i] - fired[i - 1], expected, 1e-4);
    }
    // The third round started the reload at once; the pulls during it fired nothing and the
    // reload ran once, refilling the clip a second later.
    EXPECT_GT(refused, 0);
    EXPECT_TRUE(w->IsReloading());
    EXPECT_TRUE(reloads.empty());  // no first-person control to tell
    // A second of game time after the third round, to the frame.
    while (engine.time().time + step < fired.back() + 1.0 - 0.5 * step) engine.Frame(c.frame);
    EXPECT_TRUE(w->IsReloading());
    engine.Frame(c.frame);
    EXPECT_FALSE(w->IsReloading());
    EXPECT_EQ(w->currentAmmo, 3);
    engine.Destroy(&w->object());
  }
}

TEST_F(FPSWeaponTest, AReloadLastsItsDurationAndASecondRequestKeepsTheFirst) {
  MakeLevel();
  FPSWeapon* w = MakeWeapon(5.0f, 0.1f, 1.0f);
  ASSERT_TRUE(w->Shoot());
  engine.Frame(kFrame);
  w->Reload();
  ASSERT_TRUE(w->IsReloading());
  engine.RunFor(0.5, kFrame);
  const float left = w->reloadDuration;
  EXPECT_NEAR(left, 0.5f, 0.02f);
  w->Reload();  // ignored: the countdown neither restarts nor stacks
  EXPECT_FLOAT_EQ(w->reloadDuration, left);
  EXPECT_NEAR(w->GetReloadProgress(), 0.5f, 0.02f);
  engine.RunFor(0.5 + 2 * kFrame, kFrame);
  EXPECT_FALSE(w->IsReloading());
  EXPECT_EQ(w->currentAmmo, 5);
  EXPECT_FLOAT_EQ(w->GetReloadProgress(), 1.0f);
}

TEST_F(FPSWeaponTest, TriggerPullsAgainstAnEmptyOrFullClip) {
  MakeLevel();
  FPSWeapon* w = MakeWeapon(4.0f, 0.2f, 1.0f);
  // A full clip: a reload request does nothing.
  w->Reload();
  EXPECT_FALSE(w->IsReloading());
  // An empty clip that is not reloading (a switch cut its reload short): the pull starts the
  // reload and fires nothing.
  w->currentAmmo = 0;
  EXPECT_FALSE(w->Shoot());
  EXPECT_TRUE(w->IsReloading());
  EXPECT_EQ(w->currentAmmo, 0);
}

TEST_F(FPSWeaponTest, PuttingTheWeaponAwayClearsItsTimers) {
  MakeLevel();
  FPSWeapon* w = MakeWeapon(3.0f, 0.5f, 1.0f);
  ASSERT_TRUE(w->Shoot());
  engine.Frame(kFrame);
  EXPECT_TRUE(w->IsOnCooldown());
  w->object().SetActive(false);
  w->object().SetActive(true);
  EXPECT_FALSE(w->IsOnCooldown());
  EXPECT_TRUE(w->Shoot());
  EXPECT_EQ(w->currentAmmo, 1);
}

TEST_F(FPSWeaponTest, DerivedTimesAndClipKeepTheirFloors) {
  MakeLevel();
  struct Case {
    const char* name;
    float clip, cooldown, reload;
    int clipSize;
    float gotCooldown, gotReload;
  };
  for (const Case& c : {Case{"a fractional clip rounds down", 2.7f, 0.3f, 1.0f, 2, 0.3f, 1.0f},
                        Case{"a tiny cooldown and no reload time are raised", 3.0f, 0.02f, 0.0f, 3, 0.05f, 0.05f}}) {
    SCOPED_TRACE(c.name);
    FPSWeapon* w = MakeWeapon(c.clip, c.cooldown, c.reload);
    EXPECT_EQ(w->GetClipSize(), c.clipSize);
    EXPECT_EQ(w->currentAmmo, c.clipSize);
    EXPECT_FLOAT_EQ(w->GetCooldown(), c.gotCooldown);
    EXPECT_FLOAT_EQ(w->GetReloadDuration(), c.gotReload);
  }
}

}  // namespace
}  // namespace vessar::test
