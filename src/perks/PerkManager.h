#pragma once
// The perks of a level and every bonus that bought perks grant. Perks cannot be bought yet, so
// every bonus query gives the answer of a level without perks: 0, an empty list or a record of
// zeros, and the effect adjustments leave their record unchanged.
#include <source_location>
#include <vector>

#include "core/Dot.h"
#include "core/InstantKill.h"
#include "core/ManagerInstance.h"
#include "core/PerkBonuses.h"
#include "core/Slow.h"
#include "core/Stun.h"
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/SceneObject.h"

namespace vessar {

class PerkManager final : public platform::Component, public PerkBonuses {
  VESSAR_COMPONENT(PerkManager)

 public:
  // The instance of the engine bound to this thread (core/ManagerInstance.h).
  static PerkManager* Instance(std::source_location where = std::source_location::current()) {
    return ManagerInstance::Get<PerkManager>(where);
  }

  void OnCreate() override;
  void OnDestroy() override;

  // The bonuses the level's rules read through the game context (core/PerkBonuses.h).
  int LifeCapBonus() const override { return GetLifeCapModifier(); }
  float LifeRegenBonus() const override { return GetLifeRegenModifier(); }
  std::vector<float> ResourceGainBonus() const override { return GetRscGain(); }
  std::vector<float> ResourceRegenBonus() const override { return GetRscRegen(); }

  static bool IsOn() { return Instance() != nullptr; }
  static int GetPerkPoint() { return 0; }
  static bool IsPerkPurchased(int /*perkID*/) { return false; }
  static std::vector<platform::SceneObject*> GetUnlockedTowerList() { return {}; }
  static std::vector<platform::SceneObject*> GetUnlockedWeaponList() { return {}; }

  // Global bonuses.
  static int GetLifeCapModifier() { return 0; }
  static float GetLifeRegenModifier() { return 0.0f; }
  static int GetLifeWaveClearedModifier() { return 0; }
  static std::vector<float> GetRscRegen() { return {}; }
  static std::vector<float> GetRscGain() { return {}; }
  static std::vector<float> GetRscCreepKilled() { return {}; }
  static std::vector<float> GetRscWaveCleared() { return {}; }
  static std::vector<float> GetRscTowerGain() { return {}; }
  static float GetEnergyRegenModifier() { return 0.0f; }
  static float GetEnergyCapModifier() { return 0.0f; }
  static float GetEnergyCreepKilledModifier() { return 0.0f; }
  static float GetEnergyWaveClearedModifier() { return 0.0f; }

  // Tower bonuses, by the tower's prefabID.
  static float GetTowerHP(int) { return 0.0f; }
  static float GetTowerHPRegen(int) { return 0.0f; }
  static float GetTowerHPStagger(int) { return 0.0f; }
  static float GetTowerShield(int) { return 0.0f; }
  static float GetTowerShieldRegen(int) { return 0.0f; }
  static float GetTowerShieldStagger(int) { return 0.0f; }
  static float GetTowerBuildCost(int) { return 0.0f; }
  static float GetTowerUpgradeCost(int) { return 0.0f; }
  static float GetTowerDamage(int) { return 0.0f; }
  static float GetTowerCD(int) { return 0.0f; }
  static float GetTowerClipSize(int) { return 0.0f; }
  static float GetTowerReloadDuration(int) { return 0.0f; }
  static float GetTowerRange(int) { return 0.0f; }
  static float GetTowerAOERadius(int) { return 0.0f; }
  static float GetTowerHit(int) { return 0.0f; }
  static float GetTowerDodge(int) { return 0.0f; }
  static float GetTowerCritChance(int) { return 0.0f; }
  static float GetTowerCritMultiplier(int) { return 0.0f; }
  static float GetTowerShieldBreakMultiplier(int) { return 0.0f; }
  static float GetTowerShieldPierceMultiplier(int) { return 0.0f; }
  static Stun GetTowerStunMultiplier(int) { return Stun(); }
  static Slow GetTowerSlowMultiplier(int) { return Slow(); }
  static Dot GetTowerDotMultiplier(int) { return Dot(); }
  static InstantKill GetTowerInstantKillMultiplier(int) { return InstantKill(); }

  // First-person weapon bonuses, by the weapon's prefabID.
  static float GetFPSWeaponDamage(int) { return 0.0f; }
  static float GetFPSWeaponCD(int) { return 0.0f; }
  static float GetFPSWeaponClipSize(int) { return 0.0f; }
  static float GetFPSWeaponReloadDuration(int) { return 0.0f; }
  static float GetFPSWeaponAOERadius(int) { return 0.0f; }
  static float GetFPSWeaponShieldBreak(int) { return 0.0f; }
  static float GetFPSWeaponShieldPierce(int) { return 0.0f; }
  static float GetFPSWeaponCritChance(int) { return 0.0f; }
  static float GetFPSWeaponCritMultiplier(int) { return 0.0f; }
  static Stun GetFPSWeaponStunMultiplier(int) { return Stun(); }
  static Slow GetFPSWeaponSlowMultiplier(int) { return Slow(); }
  static Dot GetFPSWeaponDotMultiplier(int) { return Dot(); }
  static InstantKill GetFPSWeaponInstantKillMultiplier(int) { return InstantKill(); }

  // Ability bonuses, by the ability's ID.
  static float GetAbilityCost(int) { return 0.0f; }
  static float GetAbilityCooldown(int) { return 0.0f; }
  static float GetAbilityAOERadius(int) { return 0.0f; }
  static float GetAbilityDuration(int) { return 0.0f; }
  static float GetAbilityDamage(int) { return 0.0f; }
  static float GetAbilityStunChance(int) { return 0.0f; }
  static float GetAbilityDamageBuff(int) { return 0.0f; }
  static float GetAbilityRangeBuff(int) { return 0.0f; }
  static float GetAbilityCooldownBuff(int) { return 0.0f; }
  static float GetAbilityHPGain(int) { return 0.0f; }
  static Slow GetAbilitySlowMultiplier(int) { return Slow(); }
  static Dot GetAbilityDotMultiplier(int) { return Dot(); }

  // Effect adjustment: type 0 tower, 1 weapon, 2 ability. With no bonus the record comes back
  // as it was passed in (callers pass a clone).
  static Stun ModifyStunWithPerkBonus(Stun stun, int /*prefabID*/, int /*type*/ = 0) { return stun; }
  static Slow ModifySlowWithPerkBonus(Slow slow, int /*prefabID*/, int /*type*/ = 0) { return slow; }
  static Dot ModifyDotWithPerkBonus(Dot dot, int /*prefabID*/, int /*type*/ = 0) { return dot; }
  static InstantKill ModifyInstantKillWithPerkBonus(InstantKill instKill, int /*prefabID*/, int /*type*/ = 0) {
    return instKill;
  }
};

}  // namespace vessar
