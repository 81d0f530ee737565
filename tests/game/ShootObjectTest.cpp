/*
 * Fires shots from towers and a first-person weapon at creeps, and checks when each lands, whom it
 * hurts and how much health is left. Shots come from the object pool and carry a shared attack, so
 * the tests also cover a victim reused in flight, an attacker that is gone and two shots sharing
 * one attack. The second group covers what towers and creeps receive over time: support buffs,
 * damage over time and ability bonuses. Both fixtures build the level before any unit is placed,
 * and expected results are read after running the engine to a given game time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fps/FPSWeapon.h"
#include "platform/LineRenderer.h"
#include "units/ObjectPoolManager.h"
#include "units/AttackInstance.h"
#include "TowerFixture.h"

using namespace vessar;
using namespace vessar::test;
using platform::Vec3;

namespace {

class ShootObjectTest : public TowerFixture {
 protected:
  void SetUp() override {
    TowerFixture::SetUp();
    MakeLevel();
  }
  // Makes and processes the attack, then hands it to a shot spawned from the pool. The pointer
  // returned is pooled too, so it is good for reading only while the shot is still out.
  ShootObject* Fire(platform::SceneObject* shotTemplate, Unit* attacker, Unit* victim, const Vec3& from) {
    SharedAttack attack = MakeSharedAttack(attacker, victim);
    attack->Process();
    auto* shot = ObjectPoolManager::Spawn(shotTemplate, from, platform::Identity())->Get<ShootObject>();
    shot->Shoot(attack, nullptr);
    return shot;
  }
};

TEST_F(ShootObjectTest, ProjectileSpeedFollowsTheFixedStepAtAnyTimeScale) {
  for (float scale : {1.0f, 3.0f}) {
    SCOPED_TRACE(scale);
    engine.time().timeScale = scale;
    UnitTower* tower = Place(MakeTowerTemplate(TowerType::Block), Vec3(0.0f));
    // At speed 10 the shot covers about 10 units in the second measured, so a creep 80 away is
    // never reached and the flight isn't cut short.
    UnitCreep* far = StandingCreep(Vec3(0, 0, 80));
    platform::SceneObject* straight = MakeShotTemplate(ShootObjectType::Projectile, 10.0f);
    straight->Get<ShootObject>()->maxShootAngle = 0.0f;  // no arc: the way flown is the displacement
    ShootObject* shot = Fire(straight, tower, far, Vec3(0.0f));
    const std::int64_t steps = engine.time().fixedStepCount;
    const Vec3 start = shot->transform().position();
    RunUntil(engine.time().time + 1.0);
    const auto taken = static_cast<float>(engine.time().fixedStepCount - steps);
    // The first move came with Shoot, before `start`; then one move per fixed step.
    EXPECT_NEAR(platform::Distance(start, shot->transform().position()), 10.0f * engine.time().fixedStep * taken, 1e-3f);
  }
}

// At speed 5 the shot needs about 2 seconds for the 10 units. The victim is parked at 0.5 seconds,
// with the shot still on its way, and the run to 4 seconds leaves ample time for it to arrive.
TEST_F(ShootObjectTest, AShotDoesNotHurtTheNextLifeOfItsVictim) {
  UnitTower* tower = Place(MakeTowerTemplate(TowerType::Block, MakeStat(10.0f)), Vec3(0.0f));
  platform::SceneObject* creepTemplate = engine.CreateTemplate("Pooled");
  creepTemplate->Add<UnitCreep>()->moveSpeed = 0.0f;
  auto* victim = ObjectPoolManager::Spawn(creepTemplate, Vec3(0, 0, 10), platform::Identity())->Get<UnitCreep>();
  victim->Init(nullptr, 4, 0);
  victim->defaultHP = 100.0f;
  victim->HP = 100.0f;
  Fire(MakeShotTemplate(ShootObjectType::Projectile, 5.0f), tower, victim, Vec3(0.0f));
  RunUntil(0.5);
  // Killed elsewhere, parked, and out again as a new creep at the same place.
  ObjectPoolManager::Unspawn(&victim->object());
  UnitCreep* reborn = nullptr;
  // The pool may hand out another object first, so up to four are drawn until the same one
  // returns. With a different object the test would prove nothing.
  for (int i = 0; i < 4 && reborn != victim; ++i)
    reborn = ObjectPoolManager::Spawn(creepTemplate, Vec3(0, 0, 10), platform::Identity())->Get<UnitCreep>();
  ASSERT_EQ(reborn, victim);
  reborn->defaultHP = 100.0f;
  reborn->Init(nullptr, 9, 0);
  RunUntil(4.0);
  EXPECT_EQ(reborn->HP, 100.0f);
  EXPECT_TRUE(engine.All<ShootObject>().empty()) << "the shot landed and went back to the pool";
}

TEST_F(ShootObjectTest, AreaImpactRollsAfreshForOthersAndSurvivesTheAttackerLeaving) {
  UnitStat stat = MakeStat(10.0f);
  // The radius of 2 takes in the creep 1 unit beside the victim and leaves out the one 5 units
  // away.
  stat.aoeRadius = 2.0f;
  UnitTower* tower = Place(MakeTowerTemplate(TowerType::Turret, stat), Vec3(0.0f));
  UnitCreep* victim = StandingCreep(Vec3(0, 0, 6));
  UnitCreep* beside = StandingCreep(Vec3(1, 0, 6));
  UnitCreep* away = StandingCreep(Vec3(5, 0, 6));
  Fire(MakeShotTemplate(ShootObjectType::Effect), tower, victim, Vec3(0.0f));
  RunUntil(0.3);
  EXPECT_EQ(victim->HP, 90.0f);
  EXPECT_EQ(beside->HP, 90.0f);
  EXPECT_EQ(away->HP, 100.0f);

  // The attacker sold before the impact: the carried attack still lands, and nothing crashes.
  Fire(MakeShotTemplate(ShootObjectType::Effect), tower, victim, Vec3(0.0f));
  // The victim's attack was settled on firing, so it falls from 90 to 80. The neighbour's would be
  // rolled from the tower's stats at the impact, so it stays at 90.
  engine.Destroy(&tower->object());
  RunUntil(0.6);
  EXPECT_EQ(victim->HP, 80.0f);
  EXPECT_EQ(beside->HP, 90.0f) << "no stats to roll a fresh attack from";
}

TEST_F(ShootObjectTest, FirstPersonPelletsDecideEachVictimOnItsOwn) {
  platform::SceneObject* weaponObject = engine.CreateObject("Weapon");
  auto* weapon = weaponObject->Add<FPSWeapon>();
  // Equal minimum and maximum make each hit exactly 30, so the health left is predictable.
  weapon->stats[0].damageMin = weapon->stats[0].damageMax = 30.0f;
  weapon->shootPoints = {&weaponObject->transform()};
  UnitCreep* first = StandingCreep(Vec3(0, 0, 5), 20.0f);
  UnitCreep* second = StandingCreep(Vec3(3, 0, 5), 100.0f);
  UnitTower* tower = Place(MakeTowerTemplate(TowerType::Block), Vec3(0, 0, 9));
  SharedAttack pull = MakeSharedAttack();
  pull->srcWeapon = weapon;
  platform::SceneObject* shotTemplate = MakeShotTemplate(ShootObjectType::FPSProjectile);
  auto* a = ObjectPoolManager::Spawn(shotTemplate)->Get<ShootObject>();
  auto* b = ObjectPoolManager::Spawn(shotTemplate)->Get<ShootObject>();
  // Both pellets carry the same attack, as from one pull of the trigger. The first kills a creep
  // with 20 health, and the second must still work out its own result: 100 - 30 = 70, not
  // destroyed.
  a->attInstance = pull;
  b->attInstance = pull;
  a->FPSHit(first, Vec3(0, 0, 5));
  EXPECT_TRUE(first->destroyed);
  b->FPSHit(second, Vec3(3, 0, 5));
  EXPECT_FALSE(second->destroyed) << "the first victim's kill flag is not carried over";
  EXPECT_EQ(second->HP, 70.0f);
  b->FPSHit(tower, Vec3(0, 0, 9));
  EXPECT_EQ(tower->HP, 100.0f) << "a single-target weapon does nothing to a tower";
}

TEST_F(ShootObjectTest, BeamHitsAfterItsDurationAndStopsShortOfTheAimPoint) {
  UnitTower* tower = Place(MakeTowerTemplate(TowerType::Block, MakeStat(10.0f)), Vec3(0.0f));
  UnitCreep* creep = StandingCreep(Vec3(0, 0, 6));
  platform::SceneObject* beam = MakeShotTemplate(ShootObjectType::Beam);
  // The line belongs to the template as a child, so the spawned shot has one of its own and
  // `lineList` holds one entry.
  engine.CreateTemplate("Line", &beam->transform())->Add<platform::LineRenderer>();
  beam->Get<ShootObject>()->beamDuration = 0.5f;
  ShootObject* shot = Fire(beam, tower, creep, Vec3(0.0f));
  // The two checks lie on either side of the 0.5 second duration: no damage at 0.45 and the full
  // 10 at 0.55.
  RunUntil(0.45);
  ASSERT_EQ(shot->lineList.size(), 1u);
  EXPECT_NEAR(shot->lineList[0]->GetPosition(1).z, 6.0f - shot->hitThreshold, 1e-4f);
  EXPECT_EQ(creep->HP, 100.0f);
  RunUntil(0.55);
  EXPECT_EQ(creep->HP, 90.0f);
}

class SupportTest : public TowerFixture {
 protected:
  void SetUp() override {
    TowerFixture::SetUp();
    MakeLevel();
  }
  // Places a support tower with no damage, a range of 5 and two levels. The second level is a copy
  // of the first with the damage buff doubled, so 0.2 becomes 0.4 on upgrade.
  UnitTower* Amplifier(const Vec3& at, float damageBuff, int serial) {
    UnitStat stat = MakeStat(0.0f, 1.0f, 5.0f);
    stat.buff.damageBuff = damageBuff;
    UnitStat next = stat;
    next.buff.damageBuff = damageBuff * 2.0f;
    platform::SceneObject* t = MakeTowerTemplate(TowerType::Support, stat);
    t->Get<UnitTower>()->levels.stats.push_back(next);
    return Place(t, at, serial);
  }
};

// Both towers stand 2 units from the gun. Their two buffs of 0.2 are listed separately, but the
// multiplier is 0.2 and not 0.4, so losing one changes the list and not the damage.
TEST_F(SupportTest, TwoEqualSupportTowersAreTwoGrantsAndTheStrongerCounts) {
  UnitTower* gun = Place(MakeTowerTemplate(TowerType::Block), Vec3(0.0f), 1);
  UnitTower* a = Amplifier(Vec3(2, 0, 0), 0.2f, 2);
  UnitTower* b = Amplifier(Vec3(-2, 0, 0), 0.2f, 3);
  RunUntil(0.3);
  EXPECT_EQ(gun->status.activeBuffList.size(), 2u);
  EXPECT_FLOAT_EQ(gun->status.damageBuffMul, 0.2f);
  b->Sell();
  RunUntil(2.0);
  EXPECT_EQ(gun->status.activeBuffList.size(), 1u) << "the sold one's grant is withdrawn, the other's stays";
  EXPECT_FLOAT_EQ(gun->status.damageBuffMul, 0.2f);
  (void)a;
}

TEST_F(SupportTest, ALevelUpgradeWithdrawsAtOnceAndGrantsTheNewLevel) {
  // The upgrade has to be paid for; the amounts cover it, so Upgrade returns no error text.
  ResourceManager::SetResourceValue({100, 100});
  UnitTower* gun = Place(MakeTowerTemplate(TowerType::Block), Vec3(0.0f), 1);
  UnitTower* amp = Amplifier(Vec3(2, 0, 0), 0.2f, 2);
  RunUntil(0.3);
  ASSERT_FLOAT_EQ(gun->status.damageBuffMul, 0.2f);
  ASSERT_EQ(amp->Upgrade(), "");
  // No frame has run since the upgrade, so the old grant is withdrawn within the call itself. The
  // new one appears only after the engine runs on.
  EXPECT_EQ(gun->status.activeBuffList.size(), 0u);
  EXPECT_TRUE(amp->support.buffedUnit.empty());
  RunUntil(0.5);
  EXPECT_EQ(gun->status.activeBuffList.size(), 1u);
  EXPECT_FLOAT_EQ(gun->status.damageBuffMul, 0.4f);
}

TEST_F(SupportTest, ASupportTowerDoesNotWidenItsOwnRange) {
  UnitStat stat = MakeStat(0.0f, 1.0f, 5.0f);
  stat.buff.rangeBuff = 0.5f;
  UnitTower* amp = Place(MakeTowerTemplate(TowerType::Support, stat), Vec3(0.0f));
  RunUntil(0.3);
  EXPECT_EQ(amp->status.activeBuffList.size(), 1u) << "it buffs itself";
  // The tower holds its own range buff of 0.5, yet its range stays at 5 and doesn't become 7.5.
  EXPECT_FLOAT_EQ(amp->GetRange(), 5.0f);
}

TEST_F(SupportTest, ADotWithoutAPositiveIntervalIsNoDotAndWarnsOnce) {
  UnitCreep* creep = StandingCreep(Vec3(0.0f));
  creep->ApplyDot(Dot(3.0f, 0.0f, 5.0f));
  creep->ApplyDot(Dot(3.0f, -1.0f, 5.0f));
  RunUntil(1.0);
  EXPECT_EQ(creep->HP, 100.0f);
  EXPECT_EQ(warnings.size(), 1u);
  // A valid one still works after the two refused: 3 seconds at 1 second intervals make three
  // ticks of 5, which takes 100 down to 85.
  creep->ApplyDot(Dot(3.0f, 1.0f, 5.0f));
  RunUntil(4.1);
  EXPECT_EQ(creep->HP, 85.0f);
}

// Unlike support buffs, where the stronger counts, these are summed, and each ends on its own. The
// first runs from about 0 to 5 seconds and the second from 2 to 7, so the sum is 1.0 at 3 seconds,
// 0.5 at 5.5 and 0 at 7.5.
TEST_F(SupportTest, AbilityBonusesAddUpWhileTheyOverlap) {
  UnitTower* gun = Place(MakeTowerTemplate(TowerType::Block), Vec3(0.0f));
  gun->ABBuffDamage(0.5f, 5.0f);
  RunUntil(2.0);
  gun->ABBuffDamage(0.5f, 5.0f);
  RunUntil(3.0);
  EXPECT_FLOAT_EQ(gun->support.dmgABMul, 1.0f);
  RunUntil(5.5);
  EXPECT_FLOAT_EQ(gun->support.dmgABMul, 0.5f);
  RunUntil(7.5);
  EXPECT_FLOAT_EQ(gun->support.dmgABMul, 0.0f);
}

}  // namespace
