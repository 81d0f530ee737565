/*
 * Checks how a tower picks, keeps and loses a target, when its volleys fall, and how its turret
 * and barrel turn towards the target. Some tests call the choosing, scanning or aiming methods
 * directly on a placed tower, so no frame timing is involved. Others step the engine frame by
 * frame and read the outcome from creep HP, the tower's target and the rising edge of
 * turretOnCooldown. Templates get their stats, muzzles and moving parts before a tower is made
 * from them. The timing tests turn off resetTargetAfterShoot, so that a volley does not cost the
 * tower its target and a new scan does not blur the intervals.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/GameControl.h"
#include "platform/Random.h"
#include "TowerFixture.h"

using namespace vessar;
using namespace vessar::test;
using platform::Vec3;

namespace {

class TargetingTest : public TowerFixture {
 protected:
  // The base SetUp has to run first, because MakeLevel builds on the fixture it prepares.
  // GoogleTest makes a new fixture object for each test, so no tower or creep carries over.
  void SetUp() override {
    TowerFixture::SetUp();
    MakeLevel();
  }
  // Places a turret at the origin. The shot argument overwrites whatever shootObject the given
  // stat holds, so with the default null the turret has nothing to fire; that suits tests that
  // only look at choosing or scanning.
  UnitTower* Turret(platform::SceneObject* shot = nullptr, UnitStat stat = MakeStat()) {
    stat.shootObject = shot;
    return Place(MakeTowerTemplate(TowerType::Turret, stat), Vec3(0.0f));
  }
};

// Each priority runs on the same six creeps, laid out so that the expected one is either the sole
// best or the earliest of several equals. For Toughest that is creep 0 with 90 HP; for First it is
// the smallest distFromDestination.
TEST_F(TargetingTest, PrioritiesPickByTheirMeasureAndTiesGoToTheEarliest) {
  struct Case {
    TargetPriority priority;
    int expected;  // index into the creeps below
  };
  const std::vector<Case> cases = {
      {TargetPriority::Nearest, 1}, {TargetPriority::Weakest, 2}, {TargetPriority::Toughest, 0},
      {TargetPriority::First, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.priority));
    platform::Engine& e = engine;
    // Creeps of the previous case must go, since expected is an index into the six made below and
    // a leftover with equal measure would come earlier and win the tie.
    for (UnitCreep* old : e.All<UnitCreep>()) e.Destroy(&old->object());
    e.Frame(platform::Engine::kDefaultFrameDelta);
    std::vector<UnitCreep*> creeps = {StandingCreep(Vec3(5, 0, 0), 90), StandingCreep(Vec3(2, 0, 0), 50),
                                      StandingCreep(Vec3(0, 0, 4), 20), StandingCreep(Vec3(-2, 0, 0), 50),
                                      StandingCreep(Vec3(0, 0, -2), 50), StandingCreep(Vec3(0, 0, 8), 20)};
    for (std::size_t i = 0; i < creeps.size(); ++i) creeps[i]->distFromDestination = 10.0f + static_cast<float>(i);
    // Distances run from 10 to 15 by index, so creep 0 would win First; lowering creep 3 to 1
    // makes the answer differ from plain creation order.
    creeps[3]->distFromDestination = 1.0f;
    UnitTower* tower = Turret();
    tower->targeting.targetPriority = c.priority;
    // Ties: creeps 1, 3 and 4 are all 2 away (Nearest); creeps 2 and 5 both have 20 HP (Weakest).
    EXPECT_EQ(tower->ChooseTarget(), creeps[static_cast<std::size_t>(c.expected)]);
    // Both ways of choosing must agree, on ties too.
    EXPECT_EQ(tower->ChooseTargetFromList(), tower->ChooseTarget());
    e.Destroy(&tower->object());
  }
}

// A creep in reach with 0 HP does not count as a candidate for Toughest: the result is null, not
// that creep, on both ways of choosing.
TEST_F(TargetingTest, ToughestAmongUnitsWithoutHitPointsChoosesNone) {
  StandingCreep(Vec3(2, 0, 0))->HP = 0.0f;
  UnitTower* tower = Turret();
  tower->targeting.targetPriority = TargetPriority::Toughest;
  EXPECT_EQ(tower->ChooseTarget(), nullptr);
  EXPECT_EQ(tower->ChooseTargetFromList(), nullptr);
}

// Compares two ways of choosing on generated layouts instead of fixed answers. The layout comes
// from its own generator with a fixed seed, so reseeding the engine inside the loop does not
// change it and a failing round can be repeated.
TEST_F(TargetingTest, TheHashWalkChoosesAsTheListQueryOnRandomFields) {
  platform::Random field(11);
  const std::vector<TargetPriority> priorities = {TargetPriority::Nearest, TargetPriority::Weakest,
                                                   TargetPriority::Toughest, TargetPriority::First,
                                                   TargetPriority::Random};
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    for (int i = 0; i < 60; ++i) {
      // HP takes only a few multiples of 10 and the distance below only a few whole numbers, so
      // among 60 creeps many share a value and the tie rule is put to work.
      UnitCreep* c = StandingCreep(Vec3(field.Range(-15.0f, 15.0f), 0.0f, field.Range(-15.0f, 15.0f)),
                                   static_cast<float>(field.RangeInt(1, 6) * 10));
      c->distFromDestination = static_cast<float>(field.RangeInt(0, 8));
      // About one creep in ten is flagged while its object still stands in the field, so both ways
      // must treat such a creep alike.
      if (field.RangeInt(0, 10) == 0) c->destroyed = true;
    }
    UnitStat stat = MakeStat(5.0f, 1.0f, field.Range(3.0f, 12.0f));
    stat.minRange = field.RangeInt(0, 3) == 0 ? 2.0f : 0.0f;
    UnitTower* tower = Place(MakeTowerTemplate(TowerType::Turret, stat),
                             Vec3(field.Range(-5.0f, 5.0f), 0.0f, field.Range(-5.0f, 5.0f)));
    // Rounds 0, 3, 6 and so on narrow the choice to a field of view around a random yaw; the
    // others look all round.
    tower->targeting.directionalTargeting = round % 3 == 0;
    tower->targeting.dirScanRot = platform::Euler(0.0f, field.Range(0.0f, 360.0f), 0.0f);
    for (TargetPriority p : priorities) {
      tower->targeting.targetPriority = p;
      // A different seed for each round and priority: round 3 with a priority of value 2 gives 34
      // - 2 = 32.
      const std::uint64_t seed = static_cast<std::uint64_t>(round * 10 + static_cast<int>(p));
      engine.Seed(seed);
      Unit* fromList = tower->ChooseTargetFromList();
      // The first choice may have drawn random numbers. Seeding again gives the second the same
      // draws, without which the Random priority could differ by chance.
      engine.Seed(seed);
      EXPECT_EQ(tower->ChooseTarget(), fromList) << "priority " << static_cast<int>(p);
    }
    engine.Frame(platform::Engine::kDefaultFrameDelta);
  }
}

// The limit for keeping a target is wider than the one for taking it, so a creep moving along the
// edge is not dropped and taken again at each scan. With a field of 60 degrees a creep is taken
// within 30 and still held at 34.
TEST_F(TargetingTest, DirectionalTargetingAcquiresWithinHalfTheFieldAndLosesBeyondSixTenths) {
  UnitTower* tower = Turret();
  tower->targeting.directionalTargeting = true;
  tower->targeting.dirScanFOV = 60.0f;
  // Gives a point 5 units from the origin at an angle measured from +z towards +x: 0 degrees is
  // (0, 0, 5) and 90 degrees is (5, 0, 0).
  auto at = [](float degrees) {
    return Vec3(std::sin(degrees * platform::kDeg2Rad), 0.0f, std::cos(degrees * platform::kDeg2Rad)) * 5.0f;
  };
  UnitCreep* outside = StandingCreep(at(32.0f));
  tower->ScanForTarget();
  EXPECT_EQ(tower->target.get(), nullptr);
  UnitCreep* inside = StandingCreep(at(28.0f));
  tower->ScanForTarget();
  EXPECT_EQ(tower->target.get(), inside);
  inside->transform().SetPosition(at(34.0f));
  tower->ScanForTarget();
  EXPECT_EQ(tower->target.get(), inside);
  inside->transform().SetPosition(at(36.0f));
  tower->ScanForTarget();
  // Null here also shows that the scan took no replacement: the other creep still stands at 32
  // degrees, beyond the 30 needed to be taken.
  EXPECT_EQ(tower->target.get(), nullptr);
  (void)outside;
}

// The towers are never placed and differ only in instanceID, so the phase has to come from the
// serial.
TEST_F(TargetingTest, ScansOfTowersPlacedTogetherFallOnDifferentFrames) {
  std::vector<float> phases;
  for (int serial = 1; serial <= 6; ++serial) {
    UnitTower t;
    t.instanceID = serial;
    phases.push_back(t.ScanPhase());
  }
  for (float p : phases) {
    EXPECT_GE(p, 0.0f);
    EXPECT_LT(p, 0.1f);
  }
  std::sort(phases.begin(), phases.end());
  // Sorting puts neighbours side by side, so checking adjacent pairs covers all pairs. The gap
  // asked for, 1/120 s, is half a frame at 60 frames a second; six phases within 0.1 s leave about
  // 0.0167 s each on average.
  for (std::size_t i = 1; i < phases.size(); ++i) EXPECT_GT(phases[i] - phases[i - 1], 1.0f / 120.0f);
}

// With no shoot object the creep keeps its 100 HP, yet the cooldown must still run; otherwise the
// turret would try again, and could warn, every frame.
TEST_F(TargetingTest, ATurretWithoutAShootObjectWarnsOnceAndStillCoolsDown) {
  UnitTower* tower = Turret(nullptr, MakeStat(5.0f, 0.5f));
  UnitCreep* creep = StandingCreep(Vec3(3, 0, 0));
  int volleys = 0;
  bool wasOnCooldown = false;
  for (int frame = 0; frame < 180; ++frame) {
    engine.Frame(platform::Engine::kDefaultFrameDelta);
    // Counts a volley when the cooldown flag goes from off to on, not for each frame it stays on.
    // At 60 frames a second the loop lasts 3 s, room for at most about six cooldowns of 0.5 s,
    // fewer after the first scan and the stretched first cooldown.
    if (tower->targeting.turretOnCooldown && !wasOnCooldown) ++volleys;
    wasOnCooldown = tower->targeting.turretOnCooldown;
  }
  EXPECT_EQ(creep->HP, 100.0f);
  EXPECT_GE(volleys, 4);
  EXPECT_LE(volleys, 6);
  const auto count = std::count_if(warnings.begin(), warnings.end(),
                                   [](const std::string& w) { return w.find("no shoot object") != std::string::npos; });
  EXPECT_EQ(count, 1);
}

TEST_F(TargetingTest, VolleyTimingWithWindUpAndMuzzleDelay) {
  // Cooldown 1, two muzzles 0.1 apart: shots at 0 and 0.1 after the volley starts. The cooldown
  // after the first volley is stretched by the tower's share of it (serial 1: 0.618), the next
  // ones are one second each.
  platform::SceneObject* shot = MakeShotTemplate(ShootObjectType::Effect);
  platform::SceneObject* t = MakeTowerTemplate(TowerType::Turret, [&] {
    UnitStat s = MakeStat(1.0f, 1.0f);
    s.shootObject = shot;
    return s;
  }());
  platform::SceneObject* m1 = engine.CreateTemplate("M1", &t->transform());
  platform::SceneObject* m2 = engine.CreateTemplate("M2", &t->transform());
  auto* tmpl = t->Get<UnitTower>();
  tmpl->targeting.shootPoints = {&m1->transform(), &m2->transform()};
  tmpl->targeting.delayBetweenShootPoint = 0.1f;
  gameControl->resetTargetAfterShoot = false;
  Place(t, Vec3(0.0f));
  UnitCreep* creep = StandingCreep(Vec3(3, 0, 0), 1000.0f);
  // An effect strikes 0.125 s after it is fired; each muzzle carries half the damage.
  std::vector<double> hits;
  float hp = creep->HP;
  for (int frame = 0; frame < 240; ++frame) {
    engine.Frame(platform::Engine::kDefaultFrameDelta);
    if (creep->HP < hp) hits.push_back(engine.time().time);
    hp = creep->HP;
  }
  ASSERT_GE(hits.size(), 5u);
  // Half a point is exact in float, so plain equality works. It also proves that no frame hid two
  // strikes, since hits gains one entry per frame however much HP fell.
  EXPECT_EQ(creep->HP, 1000.0f - 0.5f * static_cast<float>(hits.size()));
  EXPECT_NEAR(hits[1] - hits[0], 0.1, 0.02);
  // Entries 0 and 1 are the two muzzles of the first volley, 2 and 3 the second, 4 opens the
  // third. The strike delay is the same for each shot and cancels out; 0.02 leaves room for times
  // being read once per frame.
  EXPECT_NEAR(hits[2] - hits[0], 1.0 + 0.618, 0.02);
  EXPECT_NEAR(hits[3] - hits[2], 0.1, 0.02);
  EXPECT_NEAR(hits[4] - hits[2], 1.0, 0.02);
}

TEST_F(TargetingTest, TurretsPlacedTogetherAndKeptBusyFireOnDifferentFrames) {
  // Twelve turrets placed in one frame, each with a creep of its own that never dies: the first
  // volleys come within the scan period, every later one is spread over the cooldown.
  platform::SceneObject* shot = MakeShotTemplate(ShootObjectType::Effect);
  platform::SceneObject* t = MakeTowerTemplate(TowerType::Turret, [&] {
    UnitStat s = MakeStat(5.0f, 1.0f);
    s.shootObject = shot;
    return s;
  }());
  gameControl->resetTargetAfterShoot = false;
  std::vector<UnitCreep*> creeps;
  for (int i = 0; i < 12; ++i) {
    // Pairs stand 20 apart with each creep 3 from its own turret, so a drop in HP can be put down
    // to one turret.
    const Vec3 at(20.0f * static_cast<float>(i), 0.0f, 0.0f);
    Place(t, at, i + 1);
    creeps.push_back(StandingCreep(at + Vec3(3.0f, 0.0f, 0.0f), 1e6f, i));
  }
  std::vector<float> hp(creeps.size(), 1e6f);
  int mostInOneFrame = 0;
  int hits = 0;
  for (int frame = 0; frame < 60 * 4; ++frame) {
    engine.Frame(platform::Engine::kDefaultFrameDelta);
    int struck = 0;
    for (std::size_t i = 0; i < creeps.size(); ++i) {
      if (creeps[i]->HP < hp[i]) ++struck;
      hp[i] = creeps[i]->HP;
    }
    hits += struck;
    // The first 60 frames are left out because the opening volleys crowd into the scan period;
    // only later ones are spread over the cooldown.
    if (frame >= 60) mostInOneFrame = std::max(mostInOneFrame, struck);
  }
  // Even a first cooldown stretched to nearly 2 s leaves strikes at about 0.2, 2.2 and 3.2 s, so
  // three per turret fit in the 4 s.
  EXPECT_GE(hits, 12 * 3);
  EXPECT_LE(mostInOneFrame, 2);
}

TEST_F(TargetingTest, AStunnedTurretNeitherScansNorTurns) {
  platform::SceneObject* t = MakeTowerTemplate(TowerType::Turret);
  platform::SceneObject* turret = engine.CreateTemplate("Turret", &t->transform());
  t->Get<UnitTower>()->turretObject = &turret->transform();
  UnitTower* tower = Place(t, Vec3(0.0f));
  tower->ApplyStun(1.0f);
  StandingCreep(Vec3(3, 0, 0));
  RunUntil(0.5);
  EXPECT_EQ(tower->target.get(), nullptr);
  RunUntil(1.5);
  EXPECT_NE(tower->target.get(), nullptr);
  const platform::Transform* aim = tower->transform().Find("Turret");
  // The creep stands on +x, 90 degrees from the turret's unturned +z, so more than 45 means it has
  // turned past halfway since the stun ended.
  EXPECT_GT(platform::Angle(aim->rotation(), platform::Identity()), 45.0f);
}

TEST_F(TargetingTest, AnIdleTurretStartsItsVolleyInTheFirstFrameWithAStepAfterItsScanPicks) {
  // The turret sleeps between scans while it has nothing to shoot; it must still open fire as
  // soon as aiming (in the fixed step) has put the new target in line.
  platform::SceneObject* shot = MakeShotTemplate(ShootObjectType::Effect);
  // The uneven waits let the creep arrive at different points between two scans, so the result
  // does not hang on one lucky phase.
  for (double arrival : {0.5, 0.73, 1.01, 1.337}) {
    SCOPED_TRACE(arrival);
    UnitTower* tower = Turret(shot);
    gameControl->resetTargetAfterShoot = false;
    RunUntil(engine.time().time + arrival);
    UnitCreep* creep = StandingCreep(tower->transform().position() + Vec3(3, 0, 0), 1e6f);
    int acquired = -1;
    int volley = -1;
    std::int64_t stepsAtAcquired = 0;
    int firstStepFrame = -1;
    for (int frame = 0; frame < 60 && volley < 0; ++frame) {
      engine.Frame(platform::Engine::kDefaultFrameDelta);
      if (acquired >= 0 && firstStepFrame < 0 && engine.time().fixedStepCount > stepsAtAcquired) firstStepFrame = frame;
      if (acquired < 0 && tower->target.get() == creep) {
        acquired = frame;
        // Read after the acquiring frame has ended, so steps already run in that frame do not
        // count; only a later step can aim at the new target.
        stepsAtAcquired = engine.time().fixedStepCount;
        EXPECT_FALSE(tower->targeting.turretOnCooldown);
      }
      if (tower->targeting.turretOnCooldown) volley = frame;
    }
    ASSERT_GE(acquired, 0);
    EXPECT_LE(acquired, 7);  // within the scan period
    EXPECT_EQ(volley, firstStepFrame);
    // The next turret is placed at the same spot, so the old pair is removed to keep it from
    // finding the old creep.
    engine.Destroy(&tower->object());
    engine.Destroy(&creep->object());
    engine.Frame(platform::Engine::kDefaultFrameDelta);
  }
}

TEST_F(TargetingTest, AimingTurnsTurretAndBarrelAsTheWorldRotationsWould) {
  // Aiming works in the turret's parent frame; one step must equal the turn worked out on world
  // rotations and the barrel's refreshed world position, for turned towers, scaled turrets and
  // barrels off the turret's centre; a tilted tower turns its parts on rotations, an upright
  // one on angles, and parts turned by someone else between steps are read afresh.
  struct Case {
    float towerYaw;
    float turretScale;
    Vec3 barrelOffset;
    bool barrel;
    float towerPitch = 0.0f;
  };
  const Case cases[] = {
      {0.0f, 1.0f, Vec3(0.0f), true},         {30.0f, 1.0f, Vec3(0.0f, 0.3f, 0.2f), true},
      {-120.0f, 2.0f, Vec3(0.1f, 0.4f, -0.3f), true}, {75.0f, 1.0f, Vec3(0.0f), false},
      {-45.0f, 0.5f, Vec3(0.0f), false},      {20.0f, 1.0f, Vec3(0.0f, 0.2f, 0.1f), true, 15.0f},
  };
  int serial = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "yaw " << c.towerYaw << " pitch " << c.towerPitch << " scale " << c.turretScale
                                    << " barrel " << c.barrel);
    platform::SceneObject* t = MakeTowerTemplate(TowerType::Turret);
    platform::SceneObject* turret = engine.CreateTemplate("Turret", &t->transform());
    turret->transform().SetLocalPosition(Vec3(0.0f, 1.2f, 0.0f));
    turret->transform().SetLocalScale(Vec3(c.turretScale));
    auto* tmpl = t->Get<UnitTower>();
    tmpl->turretObject = &turret->transform();
    tmpl->targeting.turretRotateSpeed = 6.0f;
    if (c.barrel) {
      platform::SceneObject* barrel = engine.CreateTemplate("Barrel", &turret->transform());
      barrel->transform().SetLocalPosition(c.barrelOffset);
      tmpl->targeting.barrelObject = &barrel->transform();
    }
    const Vec3 at(50.0f * static_cast<float>(serial), 0.0f, 0.0f);
    // Instantiated directly because the tower needs a pitch and yaw, so InitTower is called here.
    // The serial also spaces the cases 50 units apart, as earlier towers and creeps stay in place.
    auto* tower = engine.Instantiate(*t, at, platform::Euler(c.towerPitch, c.towerYaw, 0.0f))->Get<UnitTower>();
    tower->InitTower(serial++);
    UnitCreep* creep = StandingCreep(at + Vec3(3.0f, 0.5f, 2.0f), 1e6f);
    // The target is set by hand and no frames run, so AimTurret is the only thing that turns the
    // parts.
    tower->target = creep;
    platform::Transform* tt = tower->turretObject.get();
    platform::Transform* bt = tower->targeting.barrelObject.get();
    const float dt = 1.0f / 60.0f;
    // The share of the remaining turn covered in one step: 6 / 60 = 0.1.
    const float r = tower->targeting.turretRotateSpeed * dt;
    for (int step = 0; step < 5; ++step) {
      SCOPED_TRACE(step);
      if (step == 3) {
        // Turns both parts from outside after three steps; a rotation remembered from step 2 would
        // now give a wrong result.
        tt->SetLocalRotation(platform::Euler(0.0f, 40.0f, 0.0f));
        if (bt) bt->SetLocalRotation(platform::Euler(-10.0f, 0.0f, 0.0f));
      }
      const Vec3 aim = creep->GetTargetT()->position();
      const Vec3 turretPos = tt->position();
      // With a barrel the turret only yaws; without one it faces the target itself.
      const Vec3 facing = c.barrel ? Vec3(aim.x, turretPos.y, aim.z) : aim;
      const platform::Quat wantedTurret = platform::FacingRotation(facing - turretPos);
      // Worked out before AimTurret, which overwrites the rotations this starts from; barrelBefore
      // is saved for the same reason.
      const platform::Quat turretExpected = platform::Slerp(tt->rotation(), wantedTurret, r);
      const platform::Quat barrelBefore = bt ? bt->localRotation() : platform::Identity();
      tower->AimTurret(dt);
      EXPECT_LT(platform::Angle(tt->rotation(), turretExpected), 0.01f);
      if (bt) {
        // Read after AimTurret on purpose: turning the turret moves a barrel that sits off its
        // centre, and the pitch must come from the new position.
        const Vec3 d = aim - bt->position();
        // A target above the barrel gives a negative pitch: d = (3, 1, 2) has length 3.74, so the
        // angle is about -15.5 degrees. The clamp keeps rounding from pushing the ratio past 1,
        // where asin gives NaN.
        const float pitch = std::asin(std::clamp(-d.y / glm::length(d), -1.0f, 1.0f)) * platform::kRad2Deg;
        const platform::Quat barrelExpected =
            platform::Slerp(barrelBefore, platform::AngleAxis(pitch, platform::Right()), r);
        EXPECT_LT(platform::Angle(bt->localRotation(), barrelExpected), 0.01f);
      }
    }
  }
}

}  // namespace
