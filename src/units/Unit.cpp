#include "units/Unit.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/TextOverlay.h"
#include "core/Vessar.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "units/AttackInstance.h"
#include "units/DamageTally.h"
#include "units/ObjectPoolManager.h"
#include "units/UnitAnimation.h"

namespace vessar {

using platform::Color;
using platform::Quat;
using platform::Ref;
using platform::Routine;
using platform::Seconds;
using platform::Transform;
using platform::Vec3;

namespace {
const Color kDamageColor{1.0f, 1.0f, 1.0f, 1.0f};
const Color kHealColor{0.0f, 1.0f, 0.4f, 1.0f};
constexpr std::size_t kSlowsKept = 8;  // slows on one unit at once before its list grows
}  // namespace

void Unit::DescribeFields(platform::FieldList<Unit>& f) {
  f.Add("prefabID", &Unit::prefabID, "index of the unit kind in its database");
  f.Add("instanceID", &Unit::instanceID, "serial of the unit in play; set by the game");
  f.Add("unitName", &Unit::unitName, "name shown to the player");
  f.Add("iconSprite", &Unit::iconSprite, "icon shown in menus");
  f.Add("useCustomDesp", &Unit::useCustomDesp, "show `desp` instead of the generated description");
  f.Add("desp", &Unit::desp, "description shown to the player");
  f.Add("defaultHP", &Unit::defaultHP, "hit points the unit starts with")
      .Above(0)
      .SaneAtMost(1e6, "no tower can wear it down in a level; write the hit points a creep should have, e.g. 20 to 2000");
  f.Add("HP", &Unit::HP, "hit points left; set from defaultHP on spawn");
  f.Add("HPRegenRate", &Unit::HPRegenRate, "hit points regained per second");
  f.Add("HPStaggerDuration", &Unit::HPStaggerDuration, "seconds after a hit before hit points regenerate");
  f.Add("defaultShield", &Unit::defaultShield, "shield the unit starts with; 0: none")
      .AtLeast(0)
      .SaneAtMost(1e6, "no tower can wear it down in a level; write a shield below the hit points, or 0 for none");
  f.Add("shield", &Unit::shield, "shield left; set from defaultShield on spawn");
  f.Add("shieldRegenRate", &Unit::shieldRegenRate, "shield regained per second");
  f.Add("shieldStaggerDuration", &Unit::shieldStaggerDuration, "seconds after a hit before the shield regenerates");
  f.Add("damageType", &Unit::damageType, "index of its damage type in DB_Vessar/DamageTableDB")
      .AtLeast(0)
      .IndexIn("damage types", "its hits take a modifier of 1; use a listed type or add one to DB_Vessar/DamageTableDB");
  f.Add("armorType", &Unit::armorType, "index of its armour type in DB_Vessar/DamageTableDB")
      .AtLeast(0)
      .IndexIn("armour types", "hits on it take a modifier of 1; use a listed type or add one to DB_Vessar/DamageTableDB");
  f.Add("dodgeChance", &Unit::dodgeChance, "chance (0-1) that an attack misses it").AtLeast(0).AtMost(1);
  f.Add("immuneToCrit", &Unit::immuneToCrit, "critical hits deal normal damage");
  f.Add("immuneToSlow", &Unit::immuneToSlow, "slows have no effect");
  f.Add("immuneToStun", &Unit::immuneToStun, "stuns have no effect");
  f.Add("targetPoint", &Unit::targetPoint, "where attackers aim; none: the unit itself");
  f.Add("hitThreshold", &Unit::hitThreshold, "distance at which a shot counts as arrived");
  f.Add("stats", &Unit::levels, &UnitLevels::stats, "stat blocks, one per level; the first is the starting level");
  f.Add("currentActiveStat", &Unit::levels, &UnitLevels::currentActiveStat, "index of the stat block in use")
      .AtLeast(0);
  f.Add("localShootObject", &Unit::levels, &UnitLevels::localShootObject,
        "shoot object template used when a stat block names none");
  f.Add("targetPriority", &Unit::targeting, &UnitTargeting::targetPriority, "which unit in range it attacks first");
  f.Add("turretObject", &Unit::turretObject, "part that turns to face the target");
  f.Add("barrelObject", &Unit::targeting, &UnitTargeting::barrelObject, "part that tilts to aim");
  f.Add("shootPoints", &Unit::targeting, &UnitTargeting::shootPoints, "where shots leave from, in turn");
  f.Add("rotateTurretAimInXAxis", &Unit::targeting, &UnitTargeting::rotateTurretAimInXAxis,
        "the turret also tilts up and down");
  f.Add("delayBetweenShootPoint", &Unit::targeting, &UnitTargeting::delayBetweenShootPoint,
        "seconds between shots of consecutive shoot points")
      .AtLeast(0);
  f.Add("turretRotateSpeed", &Unit::targeting, &UnitTargeting::turretRotateSpeed, "how fast the turret turns");
  f.Add("aimTolerance", &Unit::targeting, &UnitTargeting::aimTolerance, "degrees off target at which it may shoot");
  f.Add("directionalTargeting", &Unit::targeting, &UnitTargeting::directionalTargeting,
        "attacks only inside a cone (dirScanAngle, dirScanFOV)");
  f.Add("dirScanAngle", &Unit::targeting, &UnitTargeting::dirScanAngle, "heading of the targeting cone, degrees");
  f.Add("dirScanFOV", &Unit::targeting, &UnitTargeting::dirScanFOV, "width of the targeting cone, degrees");
  f.Add("scanDirT", &Unit::targeting, &UnitTargeting::scanDirT, "part that shows the targeting cone");
  f.Add("destroyedEffObj", &Unit::destroyedEffObj, "effect template spawned when it is destroyed");
  f.Add("autoDestroyEff", &Unit::autoDestroyEff, "the destroy effect is returned after destroyEffDuration");
  f.Add("destroyEffDuration", &Unit::destroyEffDuration, "seconds the destroy effect stays");
}

// ---------------------------------------------------------------------------------------------
// Steps

void Unit::OnCreate() {
  thisObj = &object();
  thisT = &transform();
  ClampStatIndex(levels.stats, levels.currentActiveStat, fmt::format("{} on '{}'", TypeName(), object().name), isTower);
  if (targeting.shootPoints.empty()) targeting.shootPoints.emplace_back(thisT);
  ResetBuff();
  // Room for the slows of a few pulse towers at once, made with the unit: a creep's first slow
  // would otherwise grow its list in the middle of play, thousands of creeps one by one.
  status.slowEffectList.reserve(kSlowsKept);
  if (!levels.localShootObject) {
    for (const UnitStat& stat : levels.stats) {
      if (stat.shootObject) {
        levels.localShootObject = stat.shootObject;
        break;
      }
    }
  }
}

// Regeneration is tested before the timers are lowered, so it resumes in the step after a timer
// reaches zero or less. With a step of 0.02 and a stagger of 0.05, three steps are blocked (0.05,
// 0.03, 0.01) and the fourth, at -0.01, regenerates.
void Unit::OnFixedStep() {
  const float dt = engine().time().fixedStep;
  // A support buff heals through stagger.
  if (regenHPBuff != 0.0f) HP = std::clamp(HP + regenHPBuff * dt, 0.0f, GetFullHP());
  // The raw rate decides whether there is any regeneration, the getter how much. A unit whose own
  // rate is 0 gains nothing here, whatever the getter would return.
  if (HPRegenRate > 0.0f && currentHPStagger <= 0.0f)
    HP = std::clamp(HP + GetHPRegenRate() * dt, 0.0f, GetFullHP());
  // The test on defaultShield is what keeps a broken shield from growing back, because ApplyEffect
  // zeroes that field on a shield break.
  if (defaultShield > 0.0f && shieldRegenRate > 0.0f && currentShieldStagger <= 0.0f)
    shield = std::clamp(shield + GetShieldRegenRate() * dt, 0.0f, GetFullShield());
  // Not clamped: a negative value simply means no stagger.
  currentHPStagger -= dt;
  currentShieldStagger -= dt;
  // With nothing to aim at and no turret to bring back to rest there is nothing to aim: most
  // creeps, thousands of them in every step.
  if (target.get() || turretObject.get()) AimTurret(dt);
}

// ---------------------------------------------------------------------------------------------
// Queries

Transform* Unit::GetTargetT() const {
  if (Transform* t = targetPoint.get()) return t;
  return &transform();
}

// Slightly above the aim point, so the text follows targetPoint when one is set.
Vec3 Unit::GetTextOverlayPos() const { return GetTargetT()->position() + Vec3(0.0f, 0.05f, 0.0f); }

// ---------------------------------------------------------------------------------------------
// Life

void Unit::Init() {
  // A pooled object keeps its members from the previous life. If this flag stayed set, ApplyEffect
  // would ignore every attack on the new one.
  destroyed = false;
  stunned = false;
  HP = GetFullHP();
  shield = GetFullShield();
  // Zero timers let regeneration start with the first step after a spawn.
  currentHPStagger = 0.0f;
  currentShieldStagger = 0.0f;
  ResetBuff();
  ResetSlow();
}

void Unit::ShowText(float value, const Color& color) const {
  // Nobody listening (headless, the benchmarks): no text to build. The record would draw no
  // scatter and publish nothing either.
  if (TextOverlay::onTextOverlayE().Empty()) return;
  // Whole numbers with halves away from zero, and never "-0".
  float whole = std::round(value);
  if (whole == 0.0f) whole = 0.0f;
  TextOverlay(engine().presentationRandom(), GetTextOverlayPos(), fmt::format("{:.0f}", whole), color, 1.0f);
}

void Unit::ApplyEffect(const AttackInstance& attInstance) {
  if (destroyed || attInstance.missed) return;

  // The split was decided against the shield as it stood when the attack was made; several
  // shoot points deliver it several times. The shield takes what it still has, the rest goes
  // to hit points (unless the attack may only hurt shields), and no delivery ever heals.
  const float toShield = std::max(0.0f, attInstance.damageShield);
  const float shieldTaken = std::min(toShield, std::max(0.0f, shield));
  const float hpBefore = HP;
  shield -= shieldTaken;
  HP -= std::max(0.0f, attInstance.damageHP) + (attInstance.shieldOnly ? 0.0f : toShield - shieldTaken);
  if (DamageTally* tally = engine().FindState<DamageTally>()) {
    const Unit* source = attInstance.srcUnit.get();
    if (source && !source->IsCreep() && IsCreep()) {
      const bool kill = attInstance.destroy || HP <= 0.0f;
      DamageTally::Kind& kind = tally->byKind[source->unitName];
      kind.damage += shieldTaken + std::max(0.0f, kill ? hpBefore : hpBefore - HP);
      kind.kills += kill ? 1 : 0;
    }
  }
  ShowText(attInstance.damage, kDamageColor);
  PlayAnimHit();
  Vessar::OnUnitDamaged(this);

  currentHPStagger = GetHPStaggerDuration();
  currentShieldStagger = GetShieldStaggerDuration();

  // A killing blow carries no shield break and no status effect.
  if (attInstance.destroy || HP <= 0.0f) {
    Destroyed(0.0f);
    return;
  }
  // For good: Init does not restore defaultShield either (the spawner sets it before a spawn).
  if (attInstance.breakShield) {
    defaultShield = 0.0f;
    shield = 0.0f;
  }
  if (attInstance.stunned && attInstance.stun) ApplyStun(attInstance.stun->duration);
  if (attInstance.slowed && attInstance.slow) ApplySlow(*attInstance.slow);
  if (attInstance.dotted && attInstance.dot) ApplyDot(*attInstance.dot);
}

// HP may end at zero or below here. Acting on that is left to the caller, as ApplyDamage does.
void Unit::DamageHP(float dmg) {
  dmg = std::max(0.0f, dmg);  // damage never heals (a bad damage over time, for one)
  HP -= dmg;
  ShowText(dmg, kDamageColor);
  Vessar::OnUnitDamaged(this);
  PlayAnimHit();
  // The raw durations: direct damage gets no perk reduction.
  currentHPStagger = HPStaggerDuration;
  currentShieldStagger = shieldStaggerDuration;
}

// Exactly zero counts as dead: 4 damage to a unit with 4 HP destroys it.
void Unit::ApplyDamage(float dmg) {
  DamageHP(dmg);
  if (HP <= 0.0f) Destroyed(0.0f);
}

// The text shows the value asked for, not the amount gained: restoring 5 at 8 of 10 HP shows 5 and
// ends at 10.
void Unit::RestoreHP(float value) {
  ShowText(value, kHealColor);
  HP = std::clamp(HP + value, 0.0f, GetFullHP());
}

void Unit::Destroyed(float delay) {
  destroyed = true;
  if (platform::SceneObject* effect = destroyedEffObj.get()) {
    ObjectPoolManager::Spawn(effect, GetTargetT()->position(), transform().rotation(),
                             autoDestroyEff ? destroyEffDuration : -1.0f);
  }
  if (support.supportRoutineRunning) UnbuffAll();
  StartRoutine(UnspawnRoutine(delay));
}

Routine Unit::UnspawnRoutine(float delay) {
  // The delay is a by-value parameter, so it lives in the coroutine's frame after Destroyed has
  // returned.
  co_await Seconds(delay);
  // Deactivation on return ends this routine with every other routine of the unit.
  ObjectPoolManager::Unspawn(thisObj);
}

// ---------------------------------------------------------------------------------------------
// Animation

void Unit::SetUnitAnimation(UnitAnimation* ani) { uAnimation = ani; }
// The reference is looked up again on each call, so a unit without an animation component needs no
// special case in its callers.
void Unit::PlayAnimMove(float speed) {
  if (UnitAnimation* a = uAnimation.get()) a->PlayMove(speed);
}
void Unit::PlayAnimSpawn() {
  if (UnitAnimation* a = uAnimation.get()) a->PlaySpawn();
}
void Unit::PlayAnimHit() {
  if (UnitAnimation* a = uAnimation.get()) a->PlayHit();
}
void Unit::PlayAnimConstruct() {
  if (UnitAnimation* a = uAnimation.get()) a->PlayConstruct();
}
void Unit::PlayAnimDeconstruct() {
  if (UnitAnimation* a = uAnimation.get()) a->PlayDeconstruct();
}
// Passes on the component's own result unchanged, as the next two forwarders do for theirs.
float Unit::PlayAnimDestroyed() {
  UnitAnimation* a = uAnimation.get();
  return a ? a->PlayDestroyed() : 0.0f;
}
float Unit::PlayAnimDestination() {
  UnitAnimation* a = uAnimation.get();
  return a ? a->PlayDestination() : 0.0f;
}
float Unit::PlayAnimAttack() {
  UnitAnimation* a = uAnimation.get();
  return a ? a->PlayAttack() : 0.0f;
}

}  // namespace vessar
