/*
 * Plays single attacks between two units, or from a weapon, and checks what was decided, with
 * scripted random draws standing in for chance where the outcome depends on it. A test sets stats
 * on attacker and victim, then Process settles the damage, its split between shield and hit
 * points, and the statuses. Applying the result is a separate step, ApplyEffect on the victim,
 * which may be repeated for one attack. Draws are consumed in a fixed order, so the number left in
 * the queue is checked too: one draw more or less would shift the rolls after it. The damage
 * tables are shared by the process and are emptied after each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/DamageTable.h"
#include "fps/FPSWeapon.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "units/AttackInstance.h"
#include "units/Unit.h"

using namespace vessar;

namespace {

class AttackInstanceTest : public ::testing::Test {
 protected:
  AttackInstanceTest() { MakeDuel(); }

  // A sure-hitting attacker dealing 10 and a victim with 100 hit points.
  void MakeDuel() {
    // Each call adds a new pair and points src and tgt at it; the earlier pair stays in the
    // engine, untouched.
    src = engine.CreateObject("Tower")->Add<Unit>();
    tgt = engine.CreateObject("Creep")->Add<Unit>();
    src->levels.stats = {UnitStat{}};
    src->levels.stats[0].hit = 1.0f;
    // With equal bounds the damage draw cannot change the result, which is 10 for any value.
    src->levels.stats[0].damageMin = src->levels.stats[0].damageMax = 10.0f;
    tgt->levels.stats = {UnitStat{}};
    tgt->defaultHP = 100.0f;
    // Init turns the default hit points and shield into the current ones, so a test that changes a
    // default afterwards has to call it again.
    tgt->Init();
  }
  ~AttackInstanceTest() override {
    engine.random().ClearQueuedDraws();
    // The tables live outside the engine and would carry armour factors over into the next test.
    DamageTable::GetAllArmorType().clear();
    DamageTable::GetAllDamageType().clear();
  }

  platform::Engine engine;
  Unit* src;
  Unit* tgt;
};

// What a scripted sequence of rolls decides. The draws in order: hit, instant kill (only under
// the threshold), damage, critical, pierce, then, unless the attack kills, break and stun (only
// with a stun duration).
struct Roll {
  std::string name;
  // Runs after Init, so it can set the current hit points and shield directly.
  std::function<void(UnitStat&, Unit&)> setup;
  std::vector<float> draws;
  // Zero means that the whole queue was used; more shows which rolls were skipped.
  std::size_t drawsLeft;
  std::function<void(const AttackInstance&)> check;
};

TEST_F(AttackInstanceTest, ScriptedRollsDecideTheOutcome) {
  // The first two cases sit on either side of the limit: 0.8 minus 0.3 is 0.5, so a draw of 0.5
  // hits and 0.51 misses. The damage case maps 0.25 onto 10 to 20 as 10 + 0.25 × 10 = 12.5.
  const std::vector<Roll> rolls = {
      {"hit at the edge of hit minus dodge",
       [](UnitStat& s, Unit& t) { s.hit = 0.8f; t.dodgeChance = 0.3f; },
       {0.5f, 0, 0, 0, 0}, 0,
       [](const AttackInstance& a) { EXPECT_FALSE(a.missed); EXPECT_FLOAT_EQ(a.damageHP, 10); }},
      {"miss just past it takes no further draw",
       [](UnitStat& s, Unit& t) { s.hit = 0.8f; t.dodgeChance = 0.3f; },
       {0.51f, 0, 0}, 2,
       [](const AttackInstance& a) { EXPECT_TRUE(a.missed); EXPECT_FLOAT_EQ(a.damage, 0); }},
      {"instant kill ignores the shield",
       [](UnitStat& s, Unit& t) { s.instantKill = InstantKill(1, 0.3f); t.HP = 30; t.shield = 50; },
       {0, 0.99f, 0}, 1,
       [](const AttackInstance& a) {
         // 30 of 100 hit points is just at the 0.3 threshold. The damage becomes the victim's
         // remaining 30, the shield of 50 is passed over, and the damage draw is left in the
         // queue.
         EXPECT_TRUE(a.instantKill); EXPECT_TRUE(a.destroy);
         EXPECT_FLOAT_EQ(a.damage, 30); EXPECT_FLOAT_EQ(a.damageHP, 30); EXPECT_FLOAT_EQ(a.damageShield, 0);
       }},
      {"above the threshold no instant-kill draw",
       [](UnitStat& s, Unit& t) { s.instantKill = InstantKill(1, 0.3f); t.HP = 31; },
       {0, 0, 0.9f, 0.9f, 0.9f}, 0,
       [](const AttackInstance& a) { EXPECT_FALSE(a.instantKill); EXPECT_FLOAT_EQ(a.damageHP, 10); }},
      {"damage roll maps the draw onto [min, max]",
       [](UnitStat& s, Unit&) { s.damageMin = 10; s.damageMax = 20; },
       {0, 0.25f, 0.9f, 0.9f, 0.9f}, 0,
       [](const AttackInstance& a) { EXPECT_FLOAT_EQ(a.damage, 12.5f); }},
      {"critical multiplies",
       [](UnitStat& s, Unit&) { s.crit = Critical{0.5f, 2.0f}; },
       {0, 0, 0.49f, 0.9f, 0.9f}, 0,
       [](const AttackInstance& a) { EXPECT_TRUE(a.critical); EXPECT_FLOAT_EQ(a.damage, 20); }},
      {"immune to crit still takes the draw",
       [](UnitStat& s, Unit& t) { s.crit = Critical{1.0f, 2.0f}; t.immuneToCrit = true; },
       {0, 0, 0, 0.9f, 0.9f}, 0,
       [](const AttackInstance& a) { EXPECT_FALSE(a.critical); EXPECT_FLOAT_EQ(a.damage, 10); }},
      {"shield takes its part",
       [](UnitStat&, Unit& t) { t.shield = 4; },
       {0, 0, 0.9f, 0.9f, 0.9f}, 0,
       [](const AttackInstance& a) { EXPECT_FLOAT_EQ(a.damageShield, 4); EXPECT_FLOAT_EQ(a.damageHP, 6); }},
      {"a larger shield takes it all",
       [](UnitStat&, Unit& t) { t.shield = 15; },
       {0, 0, 0.9f, 0.9f, 0.9f}, 0,
       [](const AttackInstance& a) { EXPECT_FLOAT_EQ(a.damageShield, 10); EXPECT_FLOAT_EQ(a.damageHP, 0); }},
      {"pierce moves the shield part onto hit points",
       [](UnitStat& s, Unit& t) { s.shieldPierce = 0.5f; t.shield = 15; },
       {0, 0, 0.9f, 0.1f, 0.9f}, 0,
       [](const AttackInstance& a) {
         // The draw of 0.1 is under the 0.5 chance; without the pierce the shield of 15 would have
         // taken the full 10.
         EXPECT_TRUE(a.pierceShield); EXPECT_FLOAT_EQ(a.damageShield, 0); EXPECT_FLOAT_EQ(a.damageHP, 10);
       }},
      {"shield-only never damages hit points",
       [](UnitStat& s, Unit& t) { s.damageShieldOnly = true; t.HP = 5; },
       {0, 0, 0.9f, 0.9f, 0.9f}, 0,
       [](const AttackInstance& a) { EXPECT_FALSE(a.destroy); EXPECT_FLOAT_EQ(a.damageHP, 0); }},
      {"killing blow carries no break and no status, and takes no further draw",
       [](UnitStat& s, Unit& t) {
         s.stun = Stun(1, 2); s.slow = Slow(0.5f, 3); s.dot = Dot(3, 1, 5); s.shieldBreak = 1;
         // Damage of 10 against 10 hit points kills exactly. The two zeros left over would have
         // passed the break and stun rolls, so their absence comes from the kill.
         t.HP = 10; t.defaultShield = 5;
       },
       {0, 0, 0.9f, 0.9f, 0, 0}, 2,
       [](const AttackInstance& a) {
         EXPECT_TRUE(a.destroy);
         EXPECT_FALSE(a.breakShield || a.stunned || a.slowed || a.dotted);
         EXPECT_FALSE(a.stun || a.slow || a.dot);
       }},
      {"surviving hit: break, stun, slow and dot",
       [](UnitStat& s, Unit& t) {
         s.stun = Stun(0.5f, 2); s.slow = Slow(0.5f, 3); s.dot = Dot(3, 1, 5); s.shieldBreak = 0.5f;
         t.defaultShield = 5;
       },
       {0, 0, 0.9f, 0.9f, 0.4f, 0.4f}, 0,
       [](const AttackInstance& a) {
         // Slow and dot take no draw: the six values serve hit, damage, critical, pierce, break
         // and stun.
         EXPECT_TRUE(a.breakShield && a.stunned && a.slowed && a.dotted);
         ASSERT_TRUE(a.stun && a.slow && a.dot);
         EXPECT_FLOAT_EQ(a.stun->duration, 2); EXPECT_FLOAT_EQ(a.slow->slowMultiplier, 0.5f);
         EXPECT_FLOAT_EQ(a.dot->value, 5);
       }},
      {"no break on a victim without base shield; immunities clear stun and slow",
       [](UnitStat& s, Unit& t) {
         // Both draws are still taken although neither can have an effect, so immunity does not
         // shift the sequence.
         s.stun = Stun(1, 2); s.slow = Slow(0.5f, 3); s.shieldBreak = 1;
         t.immuneToStun = t.immuneToSlow = true;
       },
       {0, 0, 0.9f, 0.9f, 0, 0}, 0,
       [](const AttackInstance& a) { EXPECT_FALSE(a.breakShield || a.stunned || a.slowed); }},
  };

  for (const Roll& roll : rolls) {
    SCOPED_TRACE(roll.name);
    MakeDuel();
    roll.setup(src->levels.stats[0], *tgt);
    // Some cases leave draws behind on purpose, and those would otherwise come first in the next
    // one.
    engine.random().ClearQueuedDraws();
    engine.random().QueueDraws(roll.draws);
    AttackInstance attack(src, tgt);
    attack.Process();
    EXPECT_EQ(engine.random().QueuedDraws(), roll.drawsLeft);
    roll.check(attack);
  }
}

TEST_F(AttackInstanceTest, SharesArmourAndSecondProcess) {
  src->levels.stats[0].damageMin = src->levels.stats[0].damageMax = 30.0f;
  src->targeting.shootPoints.resize(3);  // three muzzles fire one share each
  src->damageType = 2;
  tgt->armorType = 1;
  ArmorType armour;
  // Indexed by the attacker's damage type: type 2 meets the factor 0.5.
  armour.modifiers = {1.0f, 1.5f, 0.5f};
  DamageTable::GetAllArmorType() = {ArmorType{}, armour};
  // Needs three entries so that damage type 2 is a valid index.
  DamageTable::GetAllDamageType() = {DamageType{}, DamageType{}, DamageType{}};

  AttackInstance attack(src, tgt);
  attack.Process();
  EXPECT_FLOAT_EQ(attack.damage, 5.0f);  // 30 / 3 × 0.5

  // Queued so that a second decision would be noticed by the draws it takes.
  engine.random().QueueDraws({0.0f, 0.0f});
  attack.Process();  // already decided: no draws
  EXPECT_EQ(engine.random().QueuedDraws(), 2u);
  EXPECT_FLOAT_EQ(attack.damage, 5.0f);
}

// One attack decided once and delivered by every shoot point of the volley: the shield takes
// what it still has, the rest reaches the hit points, and the total dealt is the total decided.
TEST_F(AttackInstanceTest, EveryDeliveryOfOneAttackSplitsAgainstTheShieldLeft) {
  struct Case {
    const char* name;
    int shootPoints;
    float damage;  // the whole roll, before the shares
    float shield;
    bool shieldOnly;
    float shieldAfter;
    float hpAfter;
  };
  // In the first case the first share of 8 leaves 2 of the shield, and the second loses 2 to it
  // and takes 6 from the hit points, giving 94. With three shares of 10 the shield takes 4, so 26
  // of the 30 reach the hit points. For shield-only shares that remainder of 6 is dropped.
  const Case cases[] = {
      {"two shares of 8 against a shield of 10", 2, 16, 10, false, 0, 94},
      {"three shares of 10 against a shield of 4", 3, 30, 4, false, 0, 74},
      {"shares the shield absorbs whole", 2, 10, 20, false, 10, 100},
      {"shield-only shares lose what the shield cannot take", 2, 16, 10, true, 0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeDuel();
    src->levels.stats[0].damageMin = src->levels.stats[0].damageMax = c.damage;
    src->levels.stats[0].damageShieldOnly = c.shieldOnly;
    src->targeting.shootPoints.resize(static_cast<std::size_t>(c.shootPoints));
    tgt->defaultShield = c.shield;
    tgt->Init();
    AttackInstance attack(src, tgt);
    attack.Process();
    // The same decided attack is applied once per shoot point. The split made by Process is out of
    // date after the first delivery, so it has to be worked out again against the shield left.
    for (int i = 0; i < c.shootPoints; ++i) tgt->ApplyEffect(attack);
    EXPECT_FLOAT_EQ(tgt->shield, c.shieldAfter);
    EXPECT_FLOAT_EQ(tgt->HP, c.hpAfter);
  }
}

// Bad content (a negative critical multiplier or armour factor) must not turn an attack into a
// heal: the damage counts as 0 and neither the shield nor the hit points rise.
TEST_F(AttackInstanceTest, NegativeMultipliersNeverHeal) {
  struct Case {
    const char* name;
    float critMultiplier;
    float armourFactor;
  };
  const Case cases[] = {
      {"negative critical multiplier", -2.0f, 1.0f},
      {"negative armour factor", 1.0f, -0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeDuel();
    // A critical chance of 1 brings the multiplier into play in both cases: 10 × -2 is -20, and 10
    // × 1 × -0.5 is -5, both counted as 0.
    src->levels.stats[0].crit = Critical{1.0f, c.critMultiplier};
    ArmorType armour;
    armour.modifiers = {c.armourFactor};
    DamageTable::GetAllArmorType() = {armour};
    DamageTable::GetAllDamageType() = {DamageType{}};
    tgt->defaultShield = 10.0f;
    tgt->Init();
    // Both values are set below their full amount, so that a heal would show and not be hidden by
    // a cap.
    tgt->shield = 5.0f;
    tgt->HP = 50.0f;
    AttackInstance attack(src, tgt);
    attack.Process();
    // The critical is still flagged; just its damage is held at zero.
    EXPECT_TRUE(attack.critical);
    EXPECT_FLOAT_EQ(attack.damage, 0.0f);
    EXPECT_FLOAT_EQ(attack.damageShield, 0.0f);
    EXPECT_FLOAT_EQ(attack.damageHP, 0.0f);
    tgt->ApplyEffect(attack);
    EXPECT_FLOAT_EQ(tgt->shield, 5.0f);
    EXPECT_FLOAT_EQ(tgt->HP, 50.0f);
  }
  tgt->DamageHP(-5.0f);  // direct damage that would heal is none either
  EXPECT_FLOAT_EQ(tgt->HP, 50.0f);
}

TEST_F(AttackInstanceTest, ZeroHitChanceWarnsAndStillResolves) {
  src->levels.stats[0].hit = 0.0f;
  src->unitName = "Cannon";
  // Created before Process, because the warning is logged while the attack is being decided.
  platform::LogCapture log;
  // The hit test includes its limit, so a draw of 0 against a chance of 0 still hits, and the
  // other four rolls follow as usual.
  engine.random().QueueDraws({0.0f, 0.0f, 0.9f, 0.9f, 0.9f});
  AttackInstance attack(src, tgt);
  attack.Process();
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning,
                           "Attacking unit (Cannon) has default hitChance of 0%, is this intended?"));
  EXPECT_FALSE(attack.missed);  // only a draw of exactly 0 hits
}

TEST_F(AttackInstanceTest, WeaponAttackNeverMissesAndTakesNoHitDraw) {
  auto* weapon = engine.CreateObject("Rifle")->Add<FPSWeapon>();
  weapon->stats[0].damageMin = weapon->stats[0].damageMax = 8.0f;
  // One shoot point, so the 8 damage is not divided into shares.
  weapon->shootPoints.emplace_back(&weapon->transform());
  // A dodge chance of 1 would defeat a unit's attack; the weapon's ignores it.
  tgt->dodgeChance = 1.0f;
  engine.random().QueueDraws({0.0f, 0.9f, 0.9f, 0.9f});  // damage, crit, pierce, break
  // Built without a source unit: the weapon supplies the stats instead.
  AttackInstance attack;
  attack.srcWeapon = weapon;
  attack.tgtUnit = tgt;
  attack.Process();
  EXPECT_EQ(engine.random().QueuedDraws(), 0u);
  EXPECT_FALSE(attack.missed);
  EXPECT_FLOAT_EQ(attack.damageHP, 8.0f);
}

TEST_F(AttackInstanceTest, CloneSharesEverythingButTheImpactPoint) {
  src->levels.stats[0].slow = Slow(0.5f, 2.0f);
  AttackInstance attack(src, tgt);
  attack.Process();
  // Set to something other than zero, so that a copied impact point would be noticed.
  attack.impactPoint = {1, 2, 3};
  AttackInstance copy = attack.Clone();
  // The copy counts as decided, so it carries the same outcome without rolling again.
  EXPECT_TRUE(copy.processed);
  EXPECT_EQ(copy.tgtUnit, attack.tgtUnit);
  EXPECT_TRUE(copy.slowed && copy.slow);
  EXPECT_FLOAT_EQ(copy.damage, attack.damage);
  EXPECT_EQ(copy.impactPoint, platform::Vec3(0.0f));
}

}  // namespace
