#include "units/Unit.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/TextOverlay.h"
#include "core/Vessar.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "presentation/ObjectPoolManager.h"
#include "units/AttackInstance.h"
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
}  // namespace

void Unit::DescribeFields(platform::FieldList<Unit>& f) {
  f.Add("prefabID", &Unit::prefabID);
  f.Add("instanceID", &Unit::instanceID);
  f.Add("unitName", &Unit::unitName);
  f.Add("iconSprite", &Unit::iconSprite);
  f.Add("useCustomDesp", &Unit::useCustomDesp);
  f.Add("desp", &Unit::desp);
  f.Add("defaultHP", &Unit::defaultHP);
  f.Add("HP", &Unit::HP);
  f.Add("HPRegenRate", &Unit::HPRegenRate);
  f.Add("HPStaggerDuration", &Unit::HPStaggerDuration);
  f.Add("defaultShield", &Unit::defaultShield);
  f.Add("shield", &Unit::shield);
  f.Add("shieldRegenRate", &Unit::shieldRegenRate);
  f.Add("shieldStaggerDuration", &Unit::shieldStaggerDuration);
  f.Add("damageType", &Unit::damageType);
  f.Add("armorType", &Unit::armorType);
  f.Add("dodgeChance", &Unit::dodgeChance);
  f.Add("immuneToCrit", &Unit::immuneToCrit);
  f.Add("immuneToSlow", &Unit::immuneToSlow);
  f.Add("immuneToStun", &Unit::immuneToStun);
  f.Add("targetPoint", &Unit::targetPoint);
  f.Add("hitThreshold", &Unit::hitThreshold);
  f.Add("stats", &Unit::stats);
  f.Add("currentActiveStat", &Unit::currentActiveStat);
  f.Add("localShootObject", &Unit::localShootObject);
  f.Add("targetPriority", &Unit::targetPriority);
  f.Add("turretObject", &Unit::turretObject);
  f.Add("barrelObject", &Unit::barrelObject);
  f.Add("shootPoints", &Unit::shootPoints);
  f.Add("rotateTurretAimInXAxis", &Unit::rotateTurretAimInXAxis);
  f.Add("delayBetweenShootPoint", &Unit::delayBetweenShootPoint);
  f.Add("turretRotateSpeed", &Unit::turretRotateSpeed);
  f.Add("aimTolerance", &Unit::aimTolerance);
  f.Add("directionalTargeting", &Unit::directionalTargeting);
  f.Add("dirScanAngle", &Unit::dirScanAngle);
  f.Add("dirScanFOV", &Unit::dirScanFOV);
  f.Add("scanDirT", &Unit::scanDirT);
  f.Add("destroyedEffObj", &Unit::destroyedEffObj);
  f.Add("autoDestroyEff", &Unit::autoDestroyEff);
  f.Add("destroyEffDuration", &Unit::destroyEffDuration);
}

// ---------------------------------------------------------------------------------------------
// Steps

void Unit::OnCreate() {
  thisObj = &object();
  thisT = &transform();
  ClampStatIndex(stats, currentActiveStat, fmt::format("{} on '{}'", TypeName(), object().name));
  if (shootPoints.empty()) shootPoints.emplace_back(thisT);
  ResetBuff();
  if (!localShootObject) {
    for (const UnitStat& stat : stats) {
      if (stat.shootObject) {
        localShootObject = stat.shootObject;
        break;
      }
    }
  }
}

void Unit::OnFixedStep() {
  const float dt = engine().time().fixedStep;
  // A support buff heals through stagger.
  if (regenHPBuff != 0.0f) HP = std::clamp(HP + regenHPBuff * dt, 0.0f, GetFullHP());
  if (HPRegenRate > 0.0f && currentHPStagger <= 0.0f)
    HP = std::clamp(HP + GetHPRegenRate() * dt, 0.0f, GetFullHP());
  if (defaultShield > 0.0f && shieldRegenRate > 0.0f && currentShieldStagger <= 0.0f)
    shield = std::clamp(shield + GetShieldRegenRate() * dt, 0.0f, GetFullShield());
  // Not clamped: a negative value simply means no stagger.
  currentHPStagger -= dt;
  currentShieldStagger -= dt;
  AimTurret(dt);
}

// ---------------------------------------------------------------------------------------------
// Queries

Transform* Unit::GetTargetT() const {
  if (Transform* t = targetPoint.get()) return t;
  return &transform();
}

Vec3 Unit::GetTextOverlayPos() const { return GetTargetT()->position() + Vec3(0.0f, 0.05f, 0.0f); }

platform::SceneObject* Unit::GetShootObject() const {
  if (platform::SceneObject* so = GetActiveStat().shootObject.get()) return so;
  return localShootObject.get();
}

// ---------------------------------------------------------------------------------------------
// Life

void Unit::Init() {
  destroyed = false;
  stunned = false;
  HP = GetFullHP();
  shield = GetFullShield();
  currentHPStagger = 0.0f;
  currentShieldStagger = 0.0f;
  ResetBuff();
  ResetSlow();
}

void Unit::ShowText(float value, const Color& color) const {
  // Nobody listening (headless, the benchmarks): no text to build. The record would draw no
  // scatter and publish nothing either.
  if (TextOverlay::onTextOverlayE.Empty()) return;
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
  shield -= shieldTaken;
  HP -= std::max(0.0f, attInstance.damageHP) + (attInstance.shieldOnly ? 0.0f : toShield - shieldTaken);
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

void Unit::ApplyDamage(float dmg) {
  DamageHP(dmg);
  if (HP <= 0.0f) Destroyed(0.0f);
}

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
  if (supportRoutineRunning) UnbuffAll();
  StartRoutine(UnspawnRoutine(delay));
}

Routine Unit::UnspawnRoutine(float delay) {
  co_await Seconds(delay);
  // Deactivation on return ends this routine with every other routine of the unit.
  ObjectPoolManager::Unspawn(thisObj);
}

// ---------------------------------------------------------------------------------------------
// Animation

void Unit::SetUnitAnimation(UnitAnimation* ani) { uAnimation = ani; }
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
