#include "units/Unit.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/TextOverlay.h"
#include "core/Vessar.h"
#include "perks/PerkManager.h"
#include "platform/Engine.h"
#include "platform/PointerMap.h"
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

// Units by the address of their scene object, entered at creation and removed when the unit's
// memory goes; a unit destroyed in this frame is still listed, so lookups check it is alive.
platform::PointerMap<Unit*>& UnitsByObject() {
  // Never destroyed: units may outlive static destruction (an engine torn down at exit).
  static auto* index = new platform::PointerMap<Unit*>();
  return *index;
}
}  // namespace

Unit* Unit::Of(const platform::SceneObject& object) {
  if (Unit* const* entry = UnitsByObject().Find(&object))
    if ((*entry)->IsAlive()) return *entry;
  // A unit whose creation step has not run, or one removed from its object.
  return object.Get<Unit>();
}

Unit::~Unit() {
  // Copies that never ran their creation step were never entered; neither was a template.
  if (!thisObj) return;
  platform::PointerMap<Unit*>& index = UnitsByObject();
  if (Unit* const* entry = index.Find(thisObj); entry && *entry == this) index.Erase(thisObj);
}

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
  UnitsByObject().Set(thisObj, this);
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
}

void Unit::IterateTargetPriority(int i) {
  int next = static_cast<int>(targetPriority) + i;
  if (next < 0) next = static_cast<int>(_TargetPriority::Random);
  if (next > static_cast<int>(_TargetPriority::Random)) next = static_cast<int>(_TargetPriority::Nearest);
  targetPriority = static_cast<_TargetPriority>(next);
}

void Unit::ChangeScanAngle(int angle) {
  dirScanAngle = static_cast<float>(angle);
  const Quat yaw = platform::Euler(0.0f, dirScanAngle, 0.0f);
  dirScanRot = transform().rotation() * yaw;
  if (turretObject && !target) turretObject->SetLocalRotation(yaw);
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
  // Whole numbers with halves away from zero, and never "-0".
  float whole = std::round(value);
  if (whole == 0.0f) whole = 0.0f;
  TextOverlay(engine().presentationRandom(), GetTextOverlayPos(), fmt::format("{:.0f}", whole), color, 1.0f);
}

void Unit::ApplyEffect(const AttackInstance& attInstance) {
  if (destroyed || attInstance.missed) return;

  shield -= attInstance.damageShield;
  HP -= attInstance.damageHP;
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
// Status effects

void Unit::ApplyStun(float duration) {
  stunDuration = duration;
  // One stun routine at most: a new stun only replaces the remaining time.
  if (!stunned) StartRoutine(StunRoutine());
}

Routine Unit::StunRoutine() {
  stunned = true;
  while (stunDuration > 0.0f) {
    stunDuration -= engine().time().frameDelta;
    co_await platform::NextFrame();
  }
  stunned = false;
}

void Unit::ApplySlow(Slow slow) { StartRoutine(SlowRoutine(slow)); }

Routine Unit::SlowRoutine(Slow slow) {
  slowEffectList.push_back(slow);
  ResetSlowMultiplier();
  co_await Seconds(slow.duration);
  auto it = std::find(slowEffectList.begin(), slowEffectList.end(), slow);
  if (it != slowEffectList.end()) slowEffectList.erase(it);
  ResetSlowMultiplier();
}

void Unit::ResetSlowMultiplier() {
  if (slowEffectList.empty()) {
    slowMultiplier = 1.0f;
    return;
  }
  // Against the current value: while any slow lasts the multiplier never rises.
  for (const Slow& slow : slowEffectList) slowMultiplier = std::min(slowMultiplier, slow.slowMultiplier);
  slowMultiplier = std::max(0.0f, slowMultiplier);
}

void Unit::ResetSlow() {
  slowEffectList.clear();
  ResetSlowMultiplier();
}

void Unit::ApplyDot(Dot dot) { StartRoutine(DotRoutine(dot)); }

Routine Unit::DotRoutine(Dot dot) {
  // An interval of 0 gives an unbounded count, one tick a frame.
  const float count = dot.interval > 0.0f ? std::floor(dot.duration / dot.interval) : INFINITY;
  for (float tick = 0.0f; tick < count; tick += 1.0f) {
    co_await Seconds(dot.interval);
    if (destroyed) co_return;
    DamageHP(dot.value);
    if (HP <= 0.0f) {
      Destroyed(0.0f);
      co_return;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Buffs

void Unit::ResetBuff() {
  activeBuffList.clear();
  ClearBuffStats();
}

void Unit::ClearBuffStats() {
  damageBuffMul = 0.0f;
  cooldownBuffMul = 0.0f;
  rangeBuffMul = 0.0f;
  criticalBuffMod = 0.0f;
  hitBuffMod = 0.0f;
  dodgeBuffMod = 0.0f;
  regenHPBuff = 0.0f;
}

void Unit::Buff(const vessar::Buff& buff) {
  if (std::find(activeBuffList.begin(), activeBuffList.end(), buff) != activeBuffList.end()) return;
  activeBuffList.push_back(buff);
  UpdateBuffStat();
}

void Unit::UnBuff(const vessar::Buff& buff) {
  auto it = std::find(activeBuffList.begin(), activeBuffList.end(), buff);
  if (it == activeBuffList.end()) return;
  activeBuffList.erase(it);
  UpdateBuffStat();
}

void Unit::UnbuffAll() {
  const vessar::Buff& buff = GetBuff();
  for (const Ref<Unit>& unit : buffedUnit)
    if (Unit* u = unit.get()) u->UnBuff(buff);
}

void Unit::UpdateBuffStat() {
  ClearBuffStats();
  // Buffs of several support units do not add up: each term takes the largest offer.
  for (const vessar::Buff& buff : activeBuffList) {
    damageBuffMul = std::max(damageBuffMul, buff.damageBuff);
    cooldownBuffMul = std::max(cooldownBuffMul, buff.cooldownBuff);
    // Support ranges must not feed each other.
    if (!supportRoutineRunning) rangeBuffMul = std::max(rangeBuffMul, buff.rangeBuff);
    criticalBuffMod = std::max(criticalBuffMod, buff.criticalBuff);
    hitBuffMod = std::max(hitBuffMod, buff.hitBuff);
    dodgeBuffMod = std::max(dodgeBuffMod, buff.dodgeBuff);
    regenHPBuff = std::max(regenHPBuff, buff.regenHP);
  }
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
