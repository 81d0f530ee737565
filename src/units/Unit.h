#pragma once
// What every combatant of a level carries: towers and creeps derive from it. Identity, hit
// points and shield with regeneration and stagger, damage and armour type, the per-level stat
// blocks, turret and targeting settings, status and buff state, and the destruction sequence
// that hands the unit's object back to the object pool.
//
// Every effective combat value is computed on demand from the active level's stat block, the
// buffs currently applied and, for towers only, the perk manager's modifiers at that moment.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Buff.h"
#include "core/Dot.h"
#include "core/InstantKill.h"
#include "core/Slow.h"
#include "core/Stun.h"
#include "core/UnitStat.h"
#include "perks/PerkManager.h"
#include "platform/AssetPath.h"
#include "platform/Component.h"
#include "platform/FieldRegistry.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

namespace vessar {

class AttackInstance;
class UnitAnimation;

enum class _TargetPriority { Nearest = 0, Weakest = 1, Toughest = 2, First = 3, Random = 4 };

class Unit : public platform::Component {
  VESSAR_COMPONENT(Unit)

 public:
  Unit() = default;
  Unit(const Unit&) = default;
  ~Unit() override;

  // First, so that the range query, which reads them for every unit it finds, touches one line.
  bool destroyed = false;
  platform::SceneObject* thisObj = nullptr;  // cached at creation
  platform::Transform* thisT = nullptr;

  // Identity.
  int prefabID = -1;
  int instanceID = -1;
  std::string unitName = "unit";
  platform::AssetPath iconSprite;
  bool useCustomDesp = false;
  std::string desp;
  bool isCreep = false;
  bool isTower = false;

  // Durability.
  float defaultHP = 10.0f;
  float HP = 10.0f;
  float HPRegenRate = 0.0f;
  float HPStaggerDuration = 10.0f;
  float currentHPStagger = 0.0f;
  float defaultShield = 0.0f;  // 0: the shield never regenerates
  float shield = 0.0f;
  float shieldRegenRate = 1.0f;
  float shieldStaggerDuration = 1.0f;
  float currentShieldStagger = 0.0f;

  // Combat typing.
  int damageType = 0;
  int armorType = 0;
  float dodgeChance = 0.0f;
  bool immuneToCrit = false;
  bool immuneToSlow = false;
  bool immuneToStun = false;
  platform::Ref<platform::Transform> targetPoint;  // none: the unit's own transform
  float hitThreshold = 0.25f;

  // Stats: one block per level; every getter reads stats[currentActiveStat].
  std::vector<UnitStat> stats;
  int currentActiveStat = 0;
  platform::Ref<platform::SceneObject> localShootObject;

  // Targeting and turret.
  _TargetPriority targetPriority = _TargetPriority::Random;
  platform::Ref<platform::Transform> turretObject;
  platform::Ref<platform::Transform> barrelObject;
  std::vector<platform::Ref<platform::Transform>> shootPoints;
  bool rotateTurretAimInXAxis = true;
  float delayBetweenShootPoint = 0.0f;
  float turretRotateSpeed = 25.0f;
  float aimTolerance = 5.0f;
  bool directionalTargeting = false;
  float dirScanAngle = 0.0f;
  float dirScanFOV = 60.0f;
  std::uint32_t maskTarget = 0;
  platform::Ref<platform::Transform> scanDirT;
  platform::Ref<Unit> target;
  bool targetInLOS = false;
  platform::Quat dirScanRot = platform::Identity();
  bool turretOnCooldown = false;

  // Status and buffs (`destroyed` is at the top).
  bool stunned = false;
  float stunDuration = 0.0f;
  float slowMultiplier = 1.0f;
  std::vector<Slow> slowEffectList;
  std::vector<platform::Ref<Unit>> buffedUnit;
  bool supportRoutineRunning = false;
  std::vector<vessar::Buff> activeBuffList;
  float damageBuffMul = 0.0f;
  float cooldownBuffMul = 0.0f;
  float rangeBuffMul = 0.0f;
  float criticalBuffMod = 0.0f;
  float hitBuffMod = 0.0f;
  float dodgeBuffMod = 0.0f;
  float regenHPBuff = 0.0f;
  float dmgABMul = 0.0f;
  float rangeABMul = 0.0f;
  float cdABMul = 0.0f;

  // Destruction and presentation.
  platform::Ref<platform::SceneObject> destroyedEffObj;
  bool autoDestroyEff = true;
  float destroyEffDuration = 1.0f;
  platform::Ref<UnitAnimation> uAnimation;  // set by the animation component itself

  static void DescribeFields(platform::FieldList<Unit>& f);

  // --- Steps; subclasses call these from their own ---
  void OnCreate() override;
  void OnFixedStep() override;

  virtual void IterateTargetPriority(int i = 1);
  virtual void ChangeScanAngle(int angle);
  virtual void Destroyed(float delay = 0.0f);
  virtual float GetDistFromDestination() { return 0.0f; }
  // The speed the move animation plays at, set after every frame; below 0: the unit does not walk.
  virtual float GetAnimationMoveSpeed() const { return -1.0f; }
  virtual bool IsInConstruction() { return false; }

  // The unit of a scene object, as Get<Unit>() would give it, looked up by address:
  // the range query asks this for every collider it finds.
  static Unit* Of(const platform::SceneObject& object);

  // --- Queries ---
  bool IsCreep() const { return isCreep; }
  bool IsTower() const { return isTower; }
  bool IsDestroyed() const { return destroyed; }
  std::uint32_t GetTargetMask() const { return maskTarget; }
  const UnitStat& GetBaseStats() const { return stats[0]; }
  const UnitStat& GetActiveStat() const { return stats[static_cast<std::size_t>(currentActiveStat)]; }
  platform::Transform* GetTargetT() const;
  platform::Vec3 GetTextOverlayPos() const;
  int GetShootPointCount() const { return static_cast<int>(shootPoints.size()); }
  const std::string& GetDespGeneral() const { return desp; }
  const std::vector<int>& GetResourceGain() const { return GetActiveStat().rscGain; }
  platform::SceneObject* GetEffectObject() const { return GetActiveStat().effectObject.get(); }
  const vessar::Buff& GetBuff() const { return GetActiveStat().buff; }
  bool DamageShieldOnly() const { return GetActiveStat().damageShieldOnly; }
  // The active level's shoot object, else the unit's default one.
  platform::SceneObject* GetShootObject() const;

  // --- Effective stats ---
  float GetFullHP() const;
  float GetFullShield() const;
  float GetHPRegenRate() const;
  float GetShieldRegenRate() const;
  float GetHPStaggerDuration() const;
  float GetShieldStaggerDuration() const;
  float GetDamageMin() const;
  float GetDamageMax() const;
  float GetCooldown() const;
  float GetRange() const;
  float GetRangeMin() const;
  float GetAOERadius() const;
  float GetHit() const;
  float GetDodge() const;
  float GetCritChance() const;
  float GetCritMultiplier() const;
  float GetShieldBreak() const;
  float GetShieldPierce() const;
  // Creeps: the stat block's own record. Towers: a clone with the perk bonus applied.
  Stun GetStun() const;
  Slow GetSlow() const;
  Dot GetDot() const;
  InstantKill GetInstantKill() const;

  // The perk manager's terms for this tower; 0 for a creep.
  float GetPerkMulHP() const;
  float GetPerkMulHPRegen() const;
  float GetPerkMulHPStagger() const;
  float GetPerkMulShield() const;
  float GetPerkMulShieldRegen() const;
  float GetPerkMulShieldStagger() const;
  float GetPerkMulDamage() const;
  float GetPerkMulCooldown() const;
  float GetPerkMulClipSize() const;
  float GetPerkMulReloadDuration() const;
  float GetPerkMulRange() const;
  float GetPerkMulAOERadius() const;
  float GetPerkModHit() const;
  float GetPerkModDodge() const;
  float GetPerkModCritChance() const;
  float GetPerkModCritMul() const;
  float GetPerkModShieldBreak() const;
  float GetPerkModShieldPierce() const;

  // --- Commands ---
  // Called by the subclass every time the unit enters play, after spawner overrides of
  // defaultHP and defaultShield.
  void Init();
  // Delivers a processed attack.
  void ApplyEffect(const AttackInstance& attInstance);
  // DamageHP, then destruction when the hit points are gone.
  void ApplyDamage(float dmg);
  // Bypasses the shield; never destroys the unit itself.
  void DamageHP(float dmg);
  void RestoreHP(float value);
  void ResetBuff();
  void ResetSlow();
  void ResetSlowMultiplier();

  // Status effects.
  void ApplyStun(float duration);
  void ApplySlow(Slow slow);
  void ApplyDot(Dot dot);
  // Buffs granted by support units; a record is held at most once.
  void Buff(const vessar::Buff& buff);
  void UnBuff(const vessar::Buff& buff);
  void UnbuffAll();
  void UpdateBuffStat();
  void ClearBuffStats();

  // Animation forwarders: nothing (and 0) without an animation component.
  void SetUnitAnimation(UnitAnimation* ani);
  void PlayAnimMove(float speed);
  void PlayAnimSpawn();
  void PlayAnimHit();
  void PlayAnimConstruct();
  void PlayAnimDeconstruct();
  float PlayAnimDestroyed();
  float PlayAnimDestination();
  float PlayAnimAttack();

 private:
  // P(x) of the stat formulas: the perk query for a tower, 0 for a creep.
  float PerkTerm(float (*query)(int)) const { return isTower ? query(prefabID) : 0.0f; }
  void ShowText(float value, const platform::Color& color) const;

  platform::Routine StunRoutine();
  platform::Routine SlowRoutine(Slow slow);
  platform::Routine DotRoutine(Dot dot);
  platform::Routine UnspawnRoutine(float delay);
};

// The effective stats are inline: attack resolution reads a dozen of them per attack.
inline float Unit::GetFullHP() const { return defaultHP * (1.0f + GetPerkMulHP()); }
inline float Unit::GetFullShield() const { return defaultShield * (1.0f + GetPerkMulShield()); }
inline float Unit::GetHPRegenRate() const { return HPRegenRate * (1.0f + GetPerkMulHPRegen()); }
inline float Unit::GetShieldRegenRate() const { return shieldRegenRate * (1.0f + GetPerkMulShieldRegen()); }
inline float Unit::GetHPStaggerDuration() const { return HPStaggerDuration * (1.0f - GetPerkMulHPStagger()); }
inline float Unit::GetShieldStaggerDuration() const {
  return shieldStaggerDuration * (1.0f - GetPerkMulShieldStagger());
}

inline float Unit::GetDamageMin() const {
  return std::max(0.0f, GetActiveStat().damageMin * (1.0f + damageBuffMul + dmgABMul + GetPerkMulDamage()));
}
inline float Unit::GetDamageMax() const {
  return std::max(0.0f, GetActiveStat().damageMax * (1.0f + damageBuffMul + dmgABMul + GetPerkMulDamage()));
}
inline float Unit::GetCooldown() const {
  return std::max(0.05f, GetActiveStat().cooldown * (1.0f - cooldownBuffMul - cdABMul - GetPerkMulCooldown()));
}
inline float Unit::GetRange() const {
  return std::max(0.0f, GetActiveStat().range * (1.0f + rangeBuffMul + rangeABMul + GetPerkMulRange()));
}
inline float Unit::GetRangeMin() const { return GetActiveStat().minRange; }
inline float Unit::GetAOERadius() const { return GetActiveStat().aoeRadius * (1.0f + GetPerkMulAOERadius()); }
inline float Unit::GetHit() const { return GetActiveStat().hit + hitBuffMod + GetPerkModHit(); }
inline float Unit::GetDodge() const { return dodgeChance + dodgeBuffMod + GetPerkModDodge(); }
inline float Unit::GetCritChance() const { return GetActiveStat().crit.chance + criticalBuffMod + GetPerkModCritChance(); }
inline float Unit::GetCritMultiplier() const { return GetActiveStat().crit.dmgMultiplier + GetPerkModCritMul(); }
inline float Unit::GetShieldBreak() const { return GetActiveStat().shieldBreak + GetPerkModShieldBreak(); }
inline float Unit::GetShieldPierce() const { return GetActiveStat().shieldPierce + GetPerkModShieldPierce(); }

inline Stun Unit::GetStun() const {
  const Stun& own = GetActiveStat().stun;
  return isTower ? PerkManager::ModifyStunWithPerkBonus(own.Clone(), prefabID, 0) : own;
}
inline Slow Unit::GetSlow() const {
  const Slow& own = GetActiveStat().slow;
  return isTower ? PerkManager::ModifySlowWithPerkBonus(own.Clone(), prefabID, 0) : own;
}
inline Dot Unit::GetDot() const {
  const Dot& own = GetActiveStat().dot;
  return isTower ? PerkManager::ModifyDotWithPerkBonus(own.Clone(), prefabID, 0) : own;
}
inline InstantKill Unit::GetInstantKill() const {
  const InstantKill& own = GetActiveStat().instantKill;
  return isTower ? PerkManager::ModifyInstantKillWithPerkBonus(own.Clone(), prefabID, 0) : own;
}

inline float Unit::GetPerkMulHP() const { return PerkTerm(&PerkManager::GetTowerHP); }
inline float Unit::GetPerkMulHPRegen() const { return PerkTerm(&PerkManager::GetTowerHPRegen); }
inline float Unit::GetPerkMulHPStagger() const { return PerkTerm(&PerkManager::GetTowerHPStagger); }
inline float Unit::GetPerkMulShield() const { return PerkTerm(&PerkManager::GetTowerShield); }
inline float Unit::GetPerkMulShieldRegen() const { return PerkTerm(&PerkManager::GetTowerShieldRegen); }
inline float Unit::GetPerkMulShieldStagger() const { return PerkTerm(&PerkManager::GetTowerShieldStagger); }
inline float Unit::GetPerkMulDamage() const { return PerkTerm(&PerkManager::GetTowerDamage); }
inline float Unit::GetPerkMulCooldown() const { return PerkTerm(&PerkManager::GetTowerCD); }
inline float Unit::GetPerkMulClipSize() const { return PerkTerm(&PerkManager::GetTowerClipSize); }
inline float Unit::GetPerkMulReloadDuration() const { return PerkTerm(&PerkManager::GetTowerReloadDuration); }
inline float Unit::GetPerkMulRange() const { return PerkTerm(&PerkManager::GetTowerRange); }
inline float Unit::GetPerkMulAOERadius() const { return PerkTerm(&PerkManager::GetTowerAOERadius); }
inline float Unit::GetPerkModHit() const { return PerkTerm(&PerkManager::GetTowerHit); }
inline float Unit::GetPerkModDodge() const { return PerkTerm(&PerkManager::GetTowerDodge); }
inline float Unit::GetPerkModCritChance() const { return PerkTerm(&PerkManager::GetTowerCritChance); }
inline float Unit::GetPerkModCritMul() const { return PerkTerm(&PerkManager::GetTowerCritMultiplier); }
inline float Unit::GetPerkModShieldBreak() const { return PerkTerm(&PerkManager::GetTowerShieldBreakMultiplier); }
inline float Unit::GetPerkModShieldPierce() const { return PerkTerm(&PerkManager::GetTowerShieldPierceMultiplier); }

}  // namespace vessar

VESSAR_ENUM_NAMES(vessar::_TargetPriority, "Nearest", "Weakest", "Toughest", "First", "Random")
