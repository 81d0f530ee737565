#pragma once
// What every combatant of a level carries: towers and creeps derive from it. Identity, hit
// points and shield with regeneration and stagger, damage and armour type, the per-level stat
// blocks, turret and targeting settings, status and buff state, and the destruction sequence
// that hands the unit's object back to the object pool.
//
// Every effective combat value is computed on demand from the active level's stat block, the
// buffs currently applied and, for towers only, the perk manager's modifiers at that moment.
// The state is split by concern into records held by value, each with its own header, and the
// code alike: life, damage and animation in Unit.cpp; the levels (UnitLevels.h) and the
// effective stats in UnitStats.cpp; status effects and buffs (UnitStatus.h) in UnitStatus.cpp;
// targeting and the attack loop (UnitTargeting.h, the aim's cache in UnitAim.h) in
// UnitTargeting.cpp; support and ability bonuses (UnitSupport.h) in UnitSupport.cpp. The fields
// that the hottest loops read stay Unit's own, first, whatever their concern.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Buff.h"
#include "core/Dot.h"
#include "core/InstantKill.h"
#include "core/Slow.h"
#include "core/Stun.h"
#include "core/UnitStat.h"
#include "platform/AssetPath.h"
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "units/UnitAim.h"
#include "units/UnitLevels.h"
#include "units/UnitStatus.h"
#include "units/UnitSupport.h"
#include "units/UnitTargeting.h"

namespace vessar {

class AttackInstance;
struct AttackerStats;
class UnitAnimation;

class Unit : public platform::Component {
  VESSAR_COMPONENT(Unit)
  VESSAR_LIVE_LIST(Unit)

 public:
  Unit() = default;
  Unit(const Unit&) = default;

  // First, so that the range query, which reads them for every unit it finds, touches one line,
  // and a creep's physics step (regeneration, stagger, the turret check) one more: thousands
  // of units step in every frame. As laid out today, the first line ends after isTower and the
  // second after regenHPBuff. The records after them keep the places their fields had when
  // they were Unit's own, and Unit its size: a creep's walking fields fill the line after it.
  bool destroyed = false;
  bool stunned = false;
  platform::SceneObject* thisObj = nullptr;  // cached at creation
  platform::Transform* thisT = nullptr;
  float HP = 10.0f;
  bool isCreep = false;
  bool isTower = false;
  platform::Ref<Unit> target;
  platform::Ref<platform::Transform> turretObject;
  float HPRegenRate = 0.0f;
  float currentHPStagger = 0.0f;
  float defaultShield = 0.0f;  // 0: the shield never regenerates
  float shield = 0.0f;
  float shieldRegenRate = 1.0f;
  float currentShieldStagger = 0.0f;
  float slowMultiplier = 1.0f;
  float regenHPBuff = 0.0f;

  // Identity.
  int prefabID = -1;
  int instanceID = -1;
  std::string unitName = "unit";
  platform::AssetPath iconSprite;
  std::string desp;
  bool useCustomDesp = false;

  // Durability.
  float defaultHP = 10.0f;
  float HPStaggerDuration = 10.0f;
  float shieldStaggerDuration = 1.0f;

  // Combat typing.
  int damageType = 0;
  int armorType = 0;
  float dodgeChance = 0.0f;
  bool immuneToCrit = false;
  bool immuneToSlow = false;
  bool immuneToStun = false;
  platform::Ref<platform::Transform> targetPoint;  // none: the unit's own transform
  float hitThreshold = 0.25f;

  UnitLevels levels;
  UnitTargeting targeting;
  UnitStatus status;
  UnitSupport support;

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
  // The path this unit walks (its component) and the index of its waypoint section there; none
  // for a unit that walks no path. A creep answers; a build platform asks who crosses it.
  virtual const platform::Component* GetWalkedPath() const { return nullptr; }
  virtual int GetWalkedSection() const { return -1; }
  // The speed the move animation plays at, set after every frame; below 0: the unit does not walk.
  virtual float GetAnimationMoveSpeed() const { return -1.0f; }
  virtual bool IsInConstruction() { return false; }

  // --- Queries ---
  bool IsCreep() const { return isCreep; }
  bool IsTower() const { return isTower; }
  bool IsDestroyed() const { return destroyed; }
  std::uint32_t GetTargetMask() const { return targeting.maskTarget; }
  const UnitStat& GetBaseStats() const { return StatAt(levels.stats, 0); }
  const UnitStat& GetActiveStat() const { return StatAt(levels.stats, levels.currentActiveStat); }
  platform::Transform* GetTargetT() const;
  platform::Vec3 GetTextOverlayPos() const;
  int GetShootPointCount() const { return static_cast<int>(targeting.shootPoints.size()); }
  const std::string& GetDespGeneral() const { return desp; }
  const std::vector<int>& GetResourceGain() const { return GetActiveStat().rscGain; }
  platform::SceneObject* GetEffectObject() const { return GetActiveStat().effectObject.get(); }
  const vessar::Buff& GetBuff() const { return GetActiveStat().buff; }
  bool DamageShieldOnly() const { return GetActiveStat().damageShieldOnly; }
  // The active level's shoot object, else the unit's default one.
  platform::SceneObject* GetShootObject() const {
    if (platform::SceneObject* so = GetActiveStat().shootObject.get()) return so;
    return levels.localShootObject.get();
  }

  // --- Effective stats (UnitStats.cpp) ---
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

  // Every value above that an attack reads, in one call (attack resolution is a hot path).
  AttackerStats GetAttackerStats() const;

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

  // Status effects (UnitStatus.cpp).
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

  // ---- Targeting and the attack loop (UnitTargeting.cpp) ----
  // The scan routine: keeps or drops the target every 0.1 s and picks a new one when there is
  // none. Units started together scan on different frames (ScanPhase).
  platform::Routine ScanForTargetRoutine();
  void ScanForTarget();
  // The volley routine: wind-up, one processed attack shared by a shoot object per muzzle,
  // then the cooldown.
  platform::Routine TurretRoutine();
  // The unit in range that the scan would pick now by targetPriority, or none. ChooseTarget
  // walks the physics hash and keeps the best candidate as it goes; ChooseTargetFromList picks
  // from the general range query's list. Both give the same unit.
  Unit* ChooseTarget();
  Unit* ChooseTargetFromList();
  // Part of the physics step: turns turret and barrel towards the target and sets targetInLOS.
  void AimTurret(float dt);
  // This unit's place in [0, 1) among units placed together, from its serial: spreads their
  // scans over the scan period and their volleys over the cooldown.
  float PhaseShare() const;
  // This unit's offset into the 0.1 s scan period.
  float ScanPhase() const;
  float GetSOMaxRange() const;
  float GetSOMaxAngle() const;
  void SpawnEffectObject();
  void OnActivate() override;

  // ---- Support and ability bonuses (UnitSupport.cpp) ----
  // Keeps this unit's buff on every unit of maskTarget within range, every 0.1 s.
  platform::Routine SupportRoutine();
  // The buff as this unit grants it: identified by this unit and its level at the grant.
  vessar::Buff GrantedBuff(int level) const;
  // Takes this unit's buff back from every unit it buffs and forgets them. Called whenever it
  // leaves play or changes level.
  void WithdrawBuffs();
  void ABBuffDamage(float value, float duration);
  void ABBuffRange(float value, float duration);
  void ABBuffCooldown(float value, float duration);

 private:
  platform::Routine SupportPulseRoutine();
  platform::Routine ABBuffRoutine(float* term, float value, float duration);
  bool warnedNoShootObject_ = false;
  double nextScanAt_ = -1.0;  // game time of the scan routine's next wake; idle turrets sleep until it
  bool warnedDotInterval_ = false;
  UnitAim aim_;
  bool AimOnAngles(platform::Transform& turret, platform::Transform& barrel, const platform::Vec3& aim, float r);
  void RefreshAimShootObject();
  bool OnLine(const platform::Quat& now, const platform::Quat& wanted);

 private:
  void ShowText(float value, const platform::Color& color) const;

  platform::Routine StunRoutine();
  platform::Routine SlowRoutine(Slow slow);
  platform::Routine DotRoutine(Dot dot);
  platform::Routine UnspawnRoutine(float delay);
};

}  // namespace vessar
