// First-person control on a small level: the weapons it takes, entering and leaving with its
// refusals and glides, the camera handover, aiming, recoil, the trigger pull through every
// muzzle, switching, and leaving when the manned tower or the level ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/GameControl.h"
#include "platform/Input.h"
#include "units/AttackInstance.h"
#include "FPSFixture.h"

namespace vessar::test {
namespace {

using platform::Vec3;

// Gives the plain tests a suite name of their own. Helpers and event records come from the
// fixture, which gtest builds anew for each test, so counters such as weaponSwitches start at 0
// every time.
class FPSControlTest : public FPSFixture {};

TEST_F(FPSControlTest, TakesTheOfferedDatabaseWeaponsAndHidesTheRig) {
  // Two ways to leave a weapon out are mixed here: prefabID 1 is disabled in its own data, while 3
  // is barred by the rig's unavailableIDList. What remains, 0 and 2, keeps the database order.
  MakeLevelWithWeapons({{.prefabID = 0}, {.prefabID = 1, .disabled = true}, {.prefabID = 2}, {.prefabID = 3}});
  MakeRig([](FPSControl& c) { c.unavailableIDList = {3}; });
  EXPECT_EQ(PrefabIDs(), (std::vector<int>{0, 2}));
  EXPECT_EQ(control->availableIDList, (std::vector<int>{0, 2}));
  EXPECT_TRUE(FPSControl::IsIDAvailable(0));
  EXPECT_FALSE(FPSControl::IsIDAvailable(3));
  // Instances under the weapon pivot, only the first in hand; the rig waits, hidden.
  for (const auto& w : control->weaponList) {
    EXPECT_EQ(w->transform().parent(), control->weaponPivot.get());
    // Active and in hand must agree for each weapon, so this one comparison catches both a hidden
    // current weapon and a second visible one.
    EXPECT_EQ(w->object().active(), w.get() == control->currentWeapon.get());
  }
  EXPECT_EQ(FPSControl::GetCurrentWeapon()->prefabID, 0);
  EXPECT_FALSE(control->object().active());
  EXPECT_EQ(platform::Camera::Main(engine), mainCamera);
  // The first-person camera starts off, under the strategic camera's sky.
  EXPECT_FALSE(fpsCamera->enabled());
  EXPECT_TRUE(fpsCamera->stars);
  EXPECT_EQ(fpsCamera->backgroundColor, mainCamera->backgroundColor);
}

TEST_F(FPSControlTest, AuthoringFaultsAreWarnedAtCreation) {
  // One fault per weapon: the first has an empty clip, the second has muzzles with nothing to
  // shoot, the third is sound. All three still enter the list, which gives the index range 0..2 in
  // the warning below.
  MakeLevelWithWeapons({{.prefabID = 0, .clipSize = 0.0f}, {.prefabID = 1, .withShot = false}, {.prefabID = 2}});
  MakeRig([](FPSControl& c) {
    // Both values lie above their range and are pulled to its upper end: index 7 becomes 2, the
    // last of three weapons, and recoil mode 5 becomes 2.
    c.currentWeaponID = 7;
    c.recoilMode = 5;
  });
  // Searches for a fragment in any recorded warning, so neither the order of the warnings nor text
  // around the fragment matters.
  auto warned = [this](const std::string& fragment) {
    return std::any_of(warnings.begin(), warnings.end(), [&](const std::string& w) { return w.find(fragment) != std::string::npos; });
  };
  EXPECT_TRUE(warned("FPSWeapon 'W0' (prefabID 0): no clipSize"));
  EXPECT_TRUE(warned("FPSWeapon 'W1' (prefabID 1): its muzzles have no shootObject"));
  EXPECT_TRUE(warned("FPSControl on 'FirstPersonRig': currentWeaponID 7 is outside 0..2; using 2"));
  EXPECT_TRUE(warned("recoilMode 5 is not 0, 1 or 2; using 2"));
  EXPECT_EQ(control->currentWeaponID, 2);
  EXPECT_EQ(FPSControl::GetCurrentWeapon()->prefabID, 2);
  EXPECT_EQ(control->recoilMode, 2);
}

TEST_F(FPSControlTest, SwitchingWrapsAroundAndPublishesOnce) {
  MakeLevelWithWeapons({{.prefabID = 0}, {.prefabID = 1}, {.prefabID = 2}});
  MakeRig();
  // The index starts at 0, so one step back wraps to 2, the last of three; the step forward below
  // wraps from 2 to 0. Each step adds exactly one switch event.
  FPSControl::SelectPrevWeapon();
  EXPECT_EQ(control->currentWeaponID, 2);
  EXPECT_EQ(FPSControl::GetCurrentWeapon()->prefabID, 2);
  EXPECT_EQ(weaponSwitches, 1);
  EXPECT_FALSE(control->weaponList[0]->object().active());
  EXPECT_TRUE(control->weaponList[2]->object().active());
  FPSControl::SelectNextWeapon();
  EXPECT_EQ(control->currentWeaponID, 0);
  EXPECT_EQ(weaponSwitches, 2);
  // Weapons that come from the towers never switch.
  control->useTowerWeapon = true;
  FPSControl::SelectPrevWeapon();
  EXPECT_EQ(control->currentWeaponID, 0);
  EXPECT_EQ(weaponSwitches, 2);
}

// One way to be turned away: the level's weapons, whether the tower supplies the weapon, the id
// the tower names, and the message the player must see.
struct Refusal {
  const char* name;
  std::vector<WeaponSpec> weapons;
  bool towerWeapons;
  int towerWeaponID;
  const char* message;
};

class FPSRefusalTest : public FPSFixture, public ::testing::WithParamInterface<Refusal> {};

TEST_P(FPSRefusalTest, EntryIsRefusedWithoutAWeaponToHold) {
  const Refusal& c = GetParam();
  MakeLevelWithWeapons(c.weapons);
  MakeRig([&](FPSControl& ctl) { ctl.useTowerWeapon = c.towerWeapons; });
  // Read before the attempt because the expected count differs by case: 0 when the level has no
  // weapon, otherwise what the weapon in hand holds.
  const int ammo = FPSControl::GetCurrentAmmoCount();
  FPSControl::Show(TowerWithWeapon(c.towerWeaponID));
  engine.Frame(kFrame);
  EXPECT_EQ(messages, std::vector<std::string>{c.message});
  EXPECT_FALSE(FPSControl::IsInFPSMode());
  // A refusal must leave no half-entered state: no mode event, no camera handover, pointer still
  // visible and rig still hidden.
  EXPECT_TRUE(mode.empty());
  EXPECT_EQ(cameraSwitches, 0);
  EXPECT_TRUE(engine.input().cursorVisible());
  EXPECT_FALSE(control->object().active());
  // Nothing is fired, and the ammunition reads as it did (0 with nothing in hand).
  FPSControl::Fire();
  EXPECT_EQ(shots, 0);
  EXPECT_EQ(FPSControl::GetCurrentAmmoCount(), ammo);
}

// The first case has an empty weapon list; the second has a tower with id -1; the third asks for
// id 9 where the level holds only 0, and reads like the second to the player. The name of each
// case becomes part of the gtest test name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, FPSRefusalTest,
    ::testing::Values(Refusal{"NoWeaponInTheLevel", {}, false, 0, "No available weapon"},
                      Refusal{"TowerWithoutWeapon", {{.prefabID = 0}}, true, -1, "Tower doesn't have a weapon"},
                      Refusal{"TowerWeaponTheLevelLacks", {{.prefabID = 0}}, true, 9, "Tower doesn't have a weapon"}),
    [](const ::testing::TestParamInfo<Refusal>& p) { return std::string(p.param.name); });

TEST_F(FPSControlTest, AVisitGlidesInHandsTheCameraOverAndGlidesBack) {
  MakeLevelWithWeapons({{.prefabID = 0, .clipSize = 10.0f}, {.prefabID = 1}});
  MakeRig();
  UnitTower* tower = TowerWithWeapon(0, {4.0f, 0.0f, 2.0f});
  FPSControl::Show(tower);
  // Entering: the rig stands above the tower, the pointer is hidden, the camera changes hands.
  EXPECT_TRUE(FPSControl::IsInFPSMode());
  // The event comes from Show itself, before any frame has run, so listeners learn of the mode at
  // the start of the glide and not at its end.
  EXPECT_EQ(mode, std::vector<bool>{true});
  EXPECT_FALSE(engine.input().cursorVisible());
  EXPECT_TRUE(control->object().active());
  EXPECT_EQ(control->transform().position(), Vec3(4.0f, FPSControl::kHeightAboveTower, 2.0f));
  EXPECT_EQ(cameraSwitches, 1);
  EXPECT_EQ(platform::Camera::Main(engine), fpsCamera);
  EXPECT_EQ(platform::Camera::Listener(engine), fpsCamera);
  EXPECT_FALSE(mainCamera->isMain);
  // During the glide there is no input, and another Show or a Hide changes nothing.
  engine.RunFor(0.5, kFrame);
  EXPECT_TRUE(control->lerping);
  EXPECT_FALSE(FPSControl::EnableInput());
  // Had either call been accepted, the mode record would hold more than its single true.
  FPSControl::Hide();
  FPSControl::Show(tower);
  EXPECT_EQ(mode, std::vector<bool>{true});
  const Vec3 half = control->camT->position();
  // Halfway through the glide the camera's height should be near the mean of the strategic
  // camera's 20 and the rig's height. The tolerance of 0.5 allows for the glide being sampled at
  // whole frames.
  EXPECT_NEAR(half.y, (20.0f + FPSControl::kHeightAboveTower) / 2.0f, 0.5f);
  // The other half of the glide, plus two frames so that rounding in the frame steps can't leave
  // it just short of its end.
  engine.RunFor(0.5 + 2 * kFrame, kFrame);
  EXPECT_TRUE(FPSControl::EnableInput());
  EXPECT_EQ(control->camT->position(), control->transform().position());
  // The rig's camera has its own 60 degrees again, not the strategic camera's 50.
  EXPECT_FLOAT_EQ(fpsCamera->fieldOfView, 60.0f);
  EXPECT_EQ(cameraSwitches, 1);

  // A shot, then leaving: the strategic camera has the view again and the rig hides.
  FPSControl::Fire();
  EXPECT_EQ(FPSControl::GetCurrentAmmoCount(), 9);
  // Switches away after the shot, so the next visit can show two things: that the second weapon is
  // still in hand, and that the first still has 9 of its 10 rounds.
  FPSControl::SelectNextWeapon();
  FPSControl::Hide();
  // Hide ends the mode and frees the pointer at once, while the camera handover waits for the
  // glide back; code that listens to both events must not expect them together.
  EXPECT_EQ(mode, (std::vector<bool>{true, false}));
  EXPECT_TRUE(engine.input().cursorVisible());
  EXPECT_EQ(cameraSwitches, 1);  // the first-person camera keeps the view until the glide ends
  engine.RunFor(FPSControl::kGlideDuration + 2 * kFrame, kFrame);
  EXPECT_EQ(cameraSwitches, 2);
  EXPECT_EQ(platform::Camera::Main(engine), mainCamera);
  EXPECT_EQ(platform::Camera::Listener(engine), mainCamera);
  EXPECT_FALSE(fpsCamera->enabled());
  EXPECT_FALSE(control->object().active());
  EXPECT_FALSE(control->lerping);
  EXPECT_EQ(control->camT->position(), mainCamera->transform().position());
  // Outside the mode a Hide does nothing.
  FPSControl::Hide();
  EXPECT_EQ(mode.size(), 2u);

  // The next visit keeps the weapon in hand and its ammunition; two camera events a visit.
  EnterOn(tower);
  EXPECT_EQ(FPSControl::GetCurrentWeapon()->prefabID, 1);
  FPSControl::SelectPrevWeapon();
  EXPECT_EQ(FPSControl::GetCurrentAmmoCount(), 9);
  // Checked on the second visit too, since a value taken over from the strategic camera during the
  // first would only show here.
  EXPECT_FLOAT_EQ(fpsCamera->fieldOfView, 60.0f);
  Leave();
  // Two visits with one handover in and one out each: 2 * 2 = 4.
  EXPECT_EQ(cameraSwitches, 4);
}

TEST_F(FPSControlTest, ShowWithoutATowerIsIgnored) {
  MakeLevelWithWeapons({{.prefabID = 0}});
  MakeRig();
  FPSControl::Show(nullptr);
  engine.Frame(kFrame);
  EXPECT_FALSE(FPSControl::IsInFPSMode());
  EXPECT_TRUE(mode.empty());
  // Unlike the refusals above, a null tower gives the player no message.
  EXPECT_TRUE(messages.empty());
}

TEST_F(FPSControlTest, ATowerBringsItsOwnWeaponAndSwitchingIsOff) {
  MakeLevelWithWeapons({{.prefabID = 2}, {.prefabID = 4}, {.prefabID = 5}});
  MakeRig([](FPSControl& c) { c.useTowerWeapon = true; });
  EnterOn(TowerWithWeapon(4));
  EXPECT_EQ(FPSControl::GetCurrentWeapon()->prefabID, 4);
  // currentWeaponID is an index into weaponList, not a prefabID: id 4 is second in the list 2, 4,
  // 5, hence 1.
  EXPECT_EQ(control->currentWeaponID, 1);
  EXPECT_FALSE(control->weaponList[0]->object().active());
  FPSControl::SelectNextWeapon();
  EXPECT_EQ(FPSControl::GetCurrentWeapon()->prefabID, 4);
  // Covers both steps: taking the tower's weapon on entry raises no switch event, and the
  // SelectNextWeapon call that was ignored raises none either.
  EXPECT_EQ(weaponSwitches, 0);
}

TEST_F(FPSControlTest, AimingTurnsThePivotAndNeverTipsPastSeventyDegrees) {
  MakeLevelWithWeapons({{.prefabID = 0}});
  MakeRig();
  EnterOn(TowerWithWeapon(0));
  struct Case {
    const char* name;
    float x, y;
    float pitch;  // after the move, from the strategic camera's 45 degrees
  };
  // A negative y looks down: -5 adds 10 degrees to the starting 45 and gives 55. The moves of 1000
  // would pass the limit many times over and must stop at -70 or 70.
  for (const Case& c : {Case{"a small move down", 0.0f, -5.0f, 55.0f}, Case{"far up", 0.0f, 1000.0f, -70.0f},
                        Case{"far down", 0.0f, -1000.0f, 70.0f}, Case{"sideways keeps the pitch", 30.0f, 0.0f, 45.0f}}) {
    SCOPED_TRACE(c.name);
    // Each case starts again from pitch 45 and yaw 10, so the result of one move can't leak into
    // the next.
    control->cameraPivot->SetRotation(platform::Euler(45.0f, 10.0f, 0.0f));
    control->Aim(c.x, c.y, kFrame);
    const Vec3 e = control->cameraPivot->eulerDegrees();
    // Euler angles may be read back in the range 0 to 360, where a pitch of -70 appears as 290;
    // taking off 360 makes it comparable.
    EXPECT_NEAR(e.x > 180.0f ? e.x - 360.0f : e.x, c.pitch, 1e-3f);
    // Both yaws are brought into 0..360 before the comparison; adding 360 first keeps a small
    // negative angle from staying negative through fmod.
    EXPECT_NEAR(std::fmod(e.y + 360.0f, 360.0f), std::fmod(10.0f + c.x * control->aimSensitivity + 360.0f, 360.0f), 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
  }
  // Held against the stop frame after frame, the pitch stays there.
  for (int i = 0; i < 30; ++i) control->Aim(0.0f, 50.0f, kFrame);
  const Vec3 e = control->cameraPivot->eulerDegrees();
  // The pitch is known to be upward here, so the reading is 290 and 360 can be taken off without a
  // test.
  EXPECT_NEAR(e.x - 360.0f, -70.0f, 1e-3f);
}

TEST_F(FPSControlTest, RecoilDecaysToNothingEvenAtLongFrames) {
  MakeLevelWithWeapons({{.prefabID = 0}});
  struct Case {
    const char* name;
    int recoilMode;
  };
  MakeRig();
  EnterOn(TowerWithWeapon(0));
  // The modes share one rig, so the strength is set back to 0 for each. Mode 1 puts the kick of 5
  // into recoilModifier; mode 2 leaves that at 0 but still recoils and shakes; mode 0 starts
  // nothing.
  for (const Case& c : {Case{"weapon kick", 1}, Case{"camera kick", 2}, Case{"no recoil", 0}}) {
    SCOPED_TRACE(c.name);
    control->recoilMode = c.recoilMode;
    control->recoilModifier = 0.0f;
    control->Recoil(5.0f);
    EXPECT_EQ(control->recoiling, c.recoilMode != 0);
    EXPECT_EQ(control->shaking, c.recoilMode != 0);
    EXPECT_FLOAT_EQ(control->recoilModifier, c.recoilMode == 1 ? 5.0f : 0.0f);
    // Frames of 1/8 s: the kick's decay of 1 - 20 dt would flip its sign and grow it; clamped, one
    // such frame ends it.
    engine.Frame(0.125f);
    EXPECT_EQ(control->recoilDir, Vec3(0.0f));
    // The direction is already zero after the first frame, but the recoiling flag is only required
    // to clear by the second.
    engine.Frame(0.125f);
    EXPECT_FALSE(control->recoiling);
    // The strength falls every frame and never below nothing; the shake runs out in its second.
    float last = control->recoilModifier;
    // Forty frames of 1/8 s make 5 seconds, well beyond the one second of shake, so the strength
    // has time to sink below the 1e-3 checked at the end.
    for (int i = 0; i < 40; ++i) {
      engine.Frame(0.125f);
      EXPECT_GE(control->recoilModifier, 0.0f);
      EXPECT_LE(control->recoilModifier, last);
      last = control->recoilModifier;
    }
    EXPECT_FALSE(control->shaking);
    EXPECT_LT(FPSControl::GetRecoilModifier(), 1e-3f);
  }
  // The weapon pivot eases back to rest.
  control->weaponPivot->SetLocalRotation(platform::Euler(10.0f, 5.0f, 0.0f));
  // Two seconds at 60 frames per second. The pivot only has to come within 0.05 of rest, since an
  // easing motion approaches its target without having to land on it.
  for (int i = 0; i < 120; ++i) engine.Frame(kFrame);
  EXPECT_LT(platform::Angle(control->weaponPivot->localRotation(), platform::Identity()), 0.05f);
}

TEST_F(FPSControlTest, ATriggerPullFiresOneSharedAttackThroughEveryMuzzle) {
  MakeLevelWithWeapons({{.prefabID = 0, .clipSize = 5.0f, .muzzles = 3}});
  MakeRig();
  EnterOn(TowerWithWeapon(0));
  FPSControl::Fire();
  std::vector<ShootObject*> fired;
  // Counts only the objects that carry an attack, which is what marks a projectile as fired.
  for (ShootObject* so : engine.All<ShootObject>())
    if (so->attInstance) fired.push_back(so);
  ASSERT_EQ(fired.size(), 3u);
  for (ShootObject* so : fired) {
    // The pointers themselves must match: the three projectiles refer to one attack, not to three
    // equal copies.
    EXPECT_EQ(so->attInstance, fired[0]->attInstance);
    EXPECT_EQ(so->attInstance->srcWeapon.get(), FPSControl::GetCurrentWeapon());
  }
  const FPSWeapon* w = FPSControl::GetCurrentWeapon();
  // Projectile i is matched with muzzle i, so this also relies on the engine listing the
  // projectiles in the order they were fired.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(fired[i]->shootPoint.get(), w->shootPoints[i].get());
  // A pull costs one round however many muzzles it uses: 5 - 1 = 4, not 5 - 3 = 2. The total stays
  // at the clip size.
  EXPECT_EQ(FPSControl::GetCurrentAmmoCount(), 4);
  EXPECT_EQ(FPSControl::GetTotalAmmoCount(), 5);
  EXPECT_EQ(shots, 1);
  // Cooling down: the next pull is no shot.
  FPSControl::Fire();
  // No frame has run since the first pull, so none of the 0.2 s cooldown has passed.
  EXPECT_EQ(shots, 1);
}

TEST_F(FPSControlTest, ReloadEventsAreForTheWeaponInHand) {
  MakeLevelWithWeapons({{.prefabID = 0, .clipSize = 3.0f, .reloadDuration = 1.0f}, {.prefabID = 1}});
  MakeRig();
  EnterOn(TowerWithWeapon(0));
  FPSControl::Reload();  // a full clip
  EXPECT_TRUE(reloads.empty());
  FPSControl::Fire();
  FPSControl::Reload();
  EXPECT_EQ(reloads, std::vector<bool>{true});
  EXPECT_FLOAT_EQ(FPSControl::GetReloadProgress(), 0.0f);
  engine.RunFor(0.5, kFrame);
  // Half of the one-second reload has run. The tolerance of 0.03 is a little under two frames of
  // 1/60 s.
  EXPECT_NEAR(FPSControl::GetReloadProgress(), 0.5f, 0.03f);
  FPSControl::Reload();  // already reloading
  // A second Reload must neither raise another event nor start the wait again; the reload still
  // ends on time below.
  EXPECT_EQ(reloads, std::vector<bool>{true});
  engine.RunFor(0.5 + 2 * kFrame, kFrame);
  EXPECT_EQ(reloads, (std::vector<bool>{true, false}));
  EXPECT_EQ(FPSControl::GetCurrentAmmoCount(), 3);
  // A weapon put away in the middle of a reload comes back with its clip as it was; its next pull
  // starts the reload again.
  control->currentWeapon->currentAmmo = 1;
  // Spends the last round, which starts a reload without a call to Reload; that is the third
  // event, after the true and false of the first reload.
  FPSControl::Fire();
  EXPECT_EQ(reloads.size(), 3u);
  FPSControl::SelectNextWeapon();
  FPSControl::SelectPrevWeapon();
  EXPECT_FALSE(control->currentWeapon->IsReloading());
  // The clip comes back at 0: putting the weapon away drops the reload and does not fill the clip.
  EXPECT_EQ(FPSControl::GetCurrentAmmoCount(), 0);
  FPSControl::Fire();
  EXPECT_TRUE(control->currentWeapon->IsReloading());
  EXPECT_EQ(reloads.back(), true);
}

TEST_F(FPSControlTest, TheModeEndsWhenTheMannedTowerOrTheLevelDoes) {
  enum class End { Sold, Destroyed, GameOver };
  struct Case {
    const char* name;
    End end;
    // When true, the end comes a quarter second after Show, before the camera has arrived and
    // while a Hide from the player would still be ignored.
    bool duringGlide;
  };
  const Case cases[] = {
      {"the tower is sold", End::Sold, false},
      {"the tower is destroyed", End::Destroyed, false},
      {"the level is over", End::GameOver, false},
      {"the tower is sold while gliding in", End::Sold, true},
  };
  MakeLevelWithWeapons({{.prefabID = 0}});
  MakeRig();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UnitTower* tower = TowerWithWeapon(0);
    UnitTower* other = TowerWithWeapon(0, {-4.0f, 0.0f, 0.0f});
    // The rig and the records serve all the cases, so both are cleared here. Each case must also
    // have left the mode completely, or the next Show would find the rig still gliding.
    mode.clear();
    cameraSwitches = 0;
    FPSControl::Show(tower);
    // The glide lasts about a second: 1.1 s is past its end, 0.25 s is well inside it.
    engine.RunFor(c.duringGlide ? 0.25 : 1.1, kFrame);
    Vessar::OnTowerSold(other);  // another tower leaving changes nothing
    engine.Frame(kFrame);
    ASSERT_TRUE(FPSControl::IsInFPSMode());
    // Selling is played through the event alone and destruction through the engine alone, so each
    // path has to end the mode without help from the other.
    switch (c.end) {
      case End::Sold: Vessar::OnTowerSold(tower); break;
      case End::Destroyed: engine.Destroy(&tower->object()); break;
      case End::GameOver: GameControl::GameOver(false); break;
    }
    // One frame is all the control gets to notice the end, whichever path it came by.
    engine.Frame(kFrame);
    EXPECT_FALSE(FPSControl::IsInFPSMode());
    EXPECT_EQ(mode, (std::vector<bool>{true, false}));
    EXPECT_TRUE(engine.input().cursorVisible());
    engine.RunFor(1.1, kFrame);
    // One handover in and one out, also when the visit was cut short during the glide in.
    EXPECT_EQ(cameraSwitches, 2);
    EXPECT_EQ(platform::Camera::Main(engine), mainCamera);
    EXPECT_FALSE(control->object().active());
  }
}

TEST_F(FPSControlTest, ARigOnTheManagersObjectLogsAnErrorAndLeavesItActive) {
  MakeLevelWithWeapons({{.prefabID = 0}});
  // A rig hides itself by switching off its own object. On the managers' object that would switch
  // off GameControl and its neighbours too, so the control must stand down instead.
  auto* misplaced = level->Add<FPSControl>();
  misplaced->Init();
  engine.Frame(kFrame);
  EXPECT_TRUE(level->active());
  EXPECT_TRUE(gameControl->object().activeInTree());
  EXPECT_FALSE(misplaced->HasInstances());  // no weapon made under the managers' object
  EXPECT_TRUE(std::any_of(infos.begin(), infos.end(), [](const std::string& l) {
    return l.find("FPSControl on 'Level': the object also carries GameControl") != std::string::npos;
  }));
  FPSControl::Show(TowerWithWeapon(0));
  // The misplaced control stays out of use afterwards, even for a tower with a weapon the level
  // has.
  EXPECT_FALSE(FPSControl::IsInFPSMode());
  EXPECT_TRUE(level->active());
}

TEST_F(FPSControlTest, AWeaponAddedDuringTheLevelIsAppendedOnce) {
  // The disabled weapon 3 is not taken at creation, yet its template exists and can be added later
  // as an unlocked one.
  MakeLevelWithWeapons({{.prefabID = 0}, {.prefabID = 3, .disabled = true}});
  MakeRig();
  platform::SceneObject* unlocked = platform::Resources::LoadTemplate("Test/Weapon3");
  ASSERT_NE(unlocked, nullptr);
  FPSControl::AddNewWeapon(unlocked);
  // Repeats are recognised both for a weapon added during play (3) and for one the rig took from
  // the database (0), so the list ends as 0, 3.
  FPSControl::AddNewWeapon(unlocked);
  FPSControl::AddNewWeapon(platform::Resources::LoadTemplate("Test/Weapon0"));
  EXPECT_EQ(PrefabIDs(), (std::vector<int>{0, 3}));
  EXPECT_EQ(FPSControl::GetCurrentWeapon()->prefabID, 0);  // not selected
  EXPECT_EQ(control->weaponList[1]->transform().parent(), control->weaponPivot.get());
  EXPECT_FALSE(control->weaponList[1]->object().active());
  FPSControl::SelectNextWeapon();
  EXPECT_EQ(FPSControl::GetCurrentWeapon()->prefabID, 3);
}

TEST_F(FPSControlTest, AnEmptyHandTakesTheFirstWeaponAdded) {
  // The only weapon is disabled, so the rig comes up with an empty list and nothing in hand.
  MakeLevelWithWeapons({{.prefabID = 3, .disabled = true}});
  MakeRig();
  EXPECT_EQ(FPSControl::GetCurrentWeapon(), nullptr);
  EXPECT_EQ(FPSControl::GetTotalAmmoCount(), 0);
  FPSControl::AddNewWeapon(platform::Resources::LoadTemplate("Test/Weapon3"));
  ASSERT_NE(FPSControl::GetCurrentWeapon(), nullptr);
  EXPECT_EQ(FPSControl::GetCurrentWeapon()->prefabID, 3);
  EnterOn(TowerWithWeapon(3));
  // The same entry would be refused with "No available weapon" had the added weapon not been put
  // in hand.
  EXPECT_TRUE(FPSControl::IsInFPSMode());
}

TEST_F(FPSControlTest, WithoutARigEveryQueryIsNeutral) {
  // MakeRig is left out on purpose: the class-wide calls below have no control to reach and must
  // answer false, null or 0 without raising a mode event.
  MakeLevelWithWeapons({{.prefabID = 0}});
  EXPECT_FALSE(FPSControl::ActiveInScene());
  EXPECT_FALSE(FPSControl::IsInFPSMode());
  EXPECT_FALSE(FPSControl::EnableInput());
  EXPECT_FALSE(FPSControl::IsIDAvailable(0));
  FPSControl::Show(TowerWithWeapon(0));
  FPSControl::Fire();
  FPSControl::Hide();
  EXPECT_EQ(FPSControl::GetCurrentWeapon(), nullptr);
  EXPECT_EQ(FPSControl::GetCurrentAmmoCount(), 0);
  EXPECT_TRUE(mode.empty());
}

}  // namespace
}  // namespace vessar::test
