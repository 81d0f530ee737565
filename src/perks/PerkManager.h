#pragma once
// The perks of a level: the list (clones of the perk database), which are bought, the perk
// points, and every bonus that bought perks grant, answered to towers, weapons, abilities,
// resources, life and energy many times a second. Bought perks are kept in the store
// (PerkProgress) when the level saves, and re-applied at Init when it loads. Without a perk
// manager every bonus query gives 0, an empty list or a record of zeros.
//
// The manager is the instance from its Init on (the level's bring-up, after the resources and
// before the build and ability managers), not from its creation.
#include <algorithm>
#include <source_location>
#include <string>
#include <vector>

#include "core/Dot.h"
#include "core/InstantKill.h"
#include "core/ManagerInstance.h"
#include "core/PerkBonuses.h"
#include "core/Slow.h"
#include "core/Stun.h"
#include "perks/Perk.h"
#include "perks/PerkModifiers.h"
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace vessar {

class Ability;

class PerkManager final : public platform::Component, public PerkBonuses {
  VESSAR_COMPONENT(PerkManager)

 public:
  int perkPoint = 0;
  std::vector<int> unavailableIDList;
  std::vector<int> availableIDList;
  std::vector<int> purchasedIDList;
  std::vector<Perk> perkList;
  bool enableSave = false;
  bool enableLoad = false;
  std::vector<platform::Ref<platform::SceneObject>> unlockedTowerList;
  std::vector<Ability*> unlockedAbilityList;
  std::vector<platform::Ref<platform::SceneObject>> unlockedWeaponList;
  int lifeCap = 0;
  float lifeRegen = 0.0f;
  int lifeWaveClearedBonus = 0;
  std::vector<float> rscRegen, rscGain, rscCreepKilledGain, rscWaveClearedGain, rscRscTowerGain;
  float energyRegen = 0.0f;
  float energyCap = 0.0f;
  float energyCreepKilledBonus = 0.0f;
  float energyWaveClearedBonus = 0.0f;
  PerkTowerModifier emptyTowerModifier, globalTowerModifier;
  std::vector<PerkTowerModifier> towerModifierList;
  PerkFPSWeaponModifier emptyFPSWeaponModifier, globalFPSWeaponModifier;
  std::vector<PerkFPSWeaponModifier> FPSWeaponModifierList;
  PerkAbilityModifier emptyAbilityModifier, globalAbilityModifier;
  std::vector<PerkAbilityModifier> abilityModifierList;

  // The instance of the engine bound to this thread (core/ManagerInstance.h).
  static PerkManager* Instance(std::source_location where = std::source_location::current()) {
    return ManagerInstance::Get<PerkManager>(where);
  }

  static void DescribeFields(platform::FieldList<PerkManager>& f);

  void OnDestroy() override;
  // Registers, clones the database's perks, sizes the bonus lists to the resource kinds and
  // re-applies the bought perks of the store (when loading). Runs once; a second perk manager
  // of the level removes itself.
  void Init();
  bool IsInitialised() const { return init_; }

  // The bonuses the level's rules read through the game context (core/PerkBonuses.h).
  int LifeCapBonus() const override { return lifeCap; }
  float LifeRegenBonus() const override { return lifeRegen; }
  std::vector<float> ResourceGainBonus() const override { return rscGain; }
  std::vector<float> ResourceRegenBonus() const override { return rscRegen; }

  // --- Perks ---
  static bool IsOn() { return Instance() != nullptr; }
  static std::vector<Perk>* GetPerkList() { return Instance() ? &Instance()->perkList : nullptr; }
  static Perk* GetPerk(int perkID);
  static int GetPerkPoint() { return Instance() ? Instance()->perkPoint : 0; }
  static bool IsPerkPurchased(int perkID);
  static std::string IsPerkAvailable(int perkID);
  static std::string PurchasePerk(int perkID, bool useRsc = true);
  static std::string PurchasePerk(Perk& perk, bool useRsc = true);
  static std::vector<platform::SceneObject*> GetUnlockedTowerList();
  static std::vector<Ability*> GetUnlockedAbilityList();
  static std::vector<platform::SceneObject*> GetUnlockedWeaponList();
  // Forgets the bought perks in the store (one transaction); the level's lists stay.
  static void ClearProgress();

  // --- Global bonuses ---
  static int GetLifeCapModifier() { return Instance() ? Instance()->lifeCap : 0; }
  static float GetLifeRegenModifier() { return Instance() ? Instance()->lifeRegen : 0.0f; }
  static int GetLifeWaveClearedModifier() { return Instance() ? Instance()->lifeWaveClearedBonus : 0; }
  static std::vector<float> GetRscRegen() { return Instance() ? Instance()->rscRegen : std::vector<float>{}; }
  static std::vector<float> GetRscGain() { return Instance() ? Instance()->rscGain : std::vector<float>{}; }
  static std::vector<float> GetRscCreepKilled() {
    return Instance() ? Instance()->rscCreepKilledGain : std::vector<float>{};
  }
  static std::vector<float> GetRscWaveCleared() {
    return Instance() ? Instance()->rscWaveClearedGain : std::vector<float>{};
  }
  static std::vector<float> GetRscTowerGain() { return Instance() ? Instance()->rscRscTowerGain : std::vector<float>{}; }
  static float GetEnergyRegenModifier() { return Instance() ? Instance()->energyRegen : 0.0f; }
  static float GetEnergyCapModifier() { return Instance() ? Instance()->energyCap : 0.0f; }
  static float GetEnergyCreepKilledModifier() { return Instance() ? Instance()->energyCreepKilledBonus : 0.0f; }
  static float GetEnergyWaveClearedModifier() { return Instance() ? Instance()->energyWaveClearedBonus : 0.0f; }

  // --- Tower bonuses, by the tower's prefabID: the global modifier's value plus the tower's ---
  static float GetTowerHP(int id) { return TowerSum(id, &PerkTowerModifier::HP); }
  static float GetTowerHPRegen(int id) { return TowerSum(id, &PerkTowerModifier::HPRegen); }
  static float GetTowerHPStagger(int id) { return TowerSum(id, &PerkTowerModifier::HPStagger); }
  static float GetTowerShield(int id) { return TowerSum(id, &PerkTowerModifier::shield); }
  static float GetTowerShieldRegen(int id) { return TowerSum(id, &PerkTowerModifier::shieldRegen); }
  static float GetTowerShieldStagger(int id) { return TowerSum(id, &PerkTowerModifier::shieldStagger); }
  static float GetTowerBuildCost(int id) { return TowerSum(id, &PerkTowerModifier::buildCost); }
  static float GetTowerUpgradeCost(int id) { return TowerSum(id, &PerkTowerModifier::upgradeCost); }
  static float GetTowerDamage(int id) { return TowerStat(id, [](const UnitStat& s) { return s.damageMin; }); }
  static float GetTowerCD(int id) { return TowerStat(id, [](const UnitStat& s) { return s.cooldown; }); }
  static float GetTowerClipSize(int id) { return TowerStat(id, [](const UnitStat& s) { return s.clipSize; }); }
  static float GetTowerReloadDuration(int id) {
    return TowerStat(id, [](const UnitStat& s) { return s.reloadDuration; });
  }
  static float GetTowerRange(int id) { return TowerStat(id, [](const UnitStat& s) { return s.range; }); }
  static float GetTowerAOERadius(int id) { return TowerStat(id, [](const UnitStat& s) { return s.aoeRadius; }); }
  static float GetTowerHit(int id) { return TowerStat(id, [](const UnitStat& s) { return s.hit; }); }
  static float GetTowerDodge(int) { return 0.0f; }
  static float GetTowerCritChance(int id) { return TowerStat(id, [](const UnitStat& s) { return s.crit.chance; }); }
  static float GetTowerCritMultiplier(int id) {
    return TowerStat(id, [](const UnitStat& s) { return s.crit.dmgMultiplier; });
  }
  static float GetTowerShieldBreakMultiplier(int id) {
    return TowerStat(id, [](const UnitStat& s) { return s.shieldBreak; });
  }
  static float GetTowerShieldPierceMultiplier(int id) {
    return TowerStat(id, [](const UnitStat& s) { return s.shieldPierce; });
  }
  static Stun GetTowerStunMultiplier(int id) { return StunOf(TowerStats(id)); }
  static Slow GetTowerSlowMultiplier(int id) { return SlowOf(TowerStats(id)); }
  static Dot GetTowerDotMultiplier(int id) { return DotOf(TowerStats(id)); }
  static InstantKill GetTowerInstantKillMultiplier(int id) { return InstantKillOf(TowerStats(id)); }
  static const PerkTowerModifier& GetTowerModifier(int prefabID);

  // --- First-person weapon bonuses, by the weapon's prefabID ---
  static float GetFPSWeaponDamage(int id) { return WeaponStat(id, [](const UnitStat& s) { return s.damageMin; }); }
  static float GetFPSWeaponCD(int id) { return WeaponStat(id, [](const UnitStat& s) { return s.cooldown; }); }
  static float GetFPSWeaponClipSize(int id) { return WeaponStat(id, [](const UnitStat& s) { return s.clipSize; }); }
  static float GetFPSWeaponReloadDuration(int id) {
    return WeaponStat(id, [](const UnitStat& s) { return s.reloadDuration; });
  }
  static float GetFPSWeaponAOERadius(int id) { return WeaponStat(id, [](const UnitStat& s) { return s.aoeRadius; }); }
  static float GetFPSWeaponShieldBreak(int id) {
    return WeaponStat(id, [](const UnitStat& s) { return s.shieldBreak; });
  }
  static float GetFPSWeaponShieldPierce(int id) {
    return WeaponStat(id, [](const UnitStat& s) { return s.shieldPierce; });
  }
  static float GetFPSWeaponCritChance(int id) {
    return WeaponStat(id, [](const UnitStat& s) { return s.crit.chance; });
  }
  static float GetFPSWeaponCritMultiplier(int id) {
    return WeaponStat(id, [](const UnitStat& s) { return s.crit.dmgMultiplier; });
  }
  static Stun GetFPSWeaponStunMultiplier(int id) { return StunOf(WeaponStats(id)); }
  static Slow GetFPSWeaponSlowMultiplier(int id) { return SlowOf(WeaponStats(id)); }
  static Dot GetFPSWeaponDotMultiplier(int id) { return DotOf(WeaponStats(id)); }
  static InstantKill GetFPSWeaponInstantKillMultiplier(int id) { return InstantKillOf(WeaponStats(id)); }
  static const PerkFPSWeaponModifier& GetFPSWeaponModifier(int prefabID);

  // --- Ability bonuses, by the ability's ID ---
  static float GetAbilityCost(int id) { return AbilitySum(id, [](const PerkAbilityModifier& m) { return m.cost; }); }
  static float GetAbilityCooldown(int id) {
    return AbilitySum(id, [](const PerkAbilityModifier& m) { return m.cooldown; });
  }
  static float GetAbilityAOERadius(int id) {
    return AbilitySum(id, [](const PerkAbilityModifier& m) { return m.aoeRadius; });
  }
  static float GetAbilityDuration(int id) {
    return AbilitySum(id, [](const PerkAbilityModifier& m) { return m.effects.duration; });
  }
  static float GetAbilityDamage(int id) {
    return AbilitySum(id, [](const PerkAbilityModifier& m) { return m.effects.damageMin; });
  }
  static float GetAbilityStunChance(int id) {
    return AbilitySum(id, [](const PerkAbilityModifier& m) { return m.effects.stunChance; });
  }
  static float GetAbilityDamageBuff(int id) {
    return AbilitySum(id, [](const PerkAbilityModifier& m) { return m.effects.damageBuff; });
  }
  static float GetAbilityRangeBuff(int id) {
    return AbilitySum(id, [](const PerkAbilityModifier& m) { return m.effects.rangeBuff; });
  }
  static float GetAbilityCooldownBuff(int id) {
    return AbilitySum(id, [](const PerkAbilityModifier& m) { return m.effects.cooldownBuff; });
  }
  static float GetAbilityHPGain(int id) {
    return AbilitySum(id, [](const PerkAbilityModifier& m) { return m.effects.HPGainMin; });
  }
  static Slow GetAbilitySlowMultiplier(int id);
  static Dot GetAbilityDotMultiplier(int id);
  static const PerkAbilityModifier& GetAbilityModifier(int abilityID);

  // --- Effect adjustment: type 0 tower, 1 weapon, 2 ability; another type leaves the record ---
  static Stun ModifyStunWithPerkBonus(Stun stun, int prefabID, int type = 0);
  static Slow ModifySlowWithPerkBonus(Slow slow, int prefabID, int type = 0);
  static Dot ModifyDotWithPerkBonus(Dot dot, int prefabID, int type = 0);
  static InstantKill ModifyInstantKillWithPerkBonus(InstantKill instKill, int prefabID, int type = 0);

 private:
  // A specific modifier: the first of the list with that id, or the empty one. The ids are
  // scanned in a list of their own, a few cache lines, not across the modifiers' records.
  template <class M>
  static const M& Find(const std::vector<M>& list, const std::vector<int>& ids, int id, const M& empty) {
    const auto found = std::find(ids.begin(), ids.end(), id);
    return found != ids.end() ? list[static_cast<std::size_t>(found - ids.begin())] : empty;
  }
  // The modifier kept under `id`, made and appended when missing (its id listed beside it).
  template <class M>
  static M& ModifierFor(std::vector<M>& list, std::vector<int>& ids, int id) {
    for (std::size_t i = 0; i < ids.size(); ++i)
      if (ids[i] == id) return list[i];
    M& added = list.emplace_back();
    SetModifierID(added, id);
    ids.push_back(id);
    return added;
  }

  static float TowerSum(int id, float PerkTowerModifier::*field) {
    const PerkManager* m = Instance();
    if (!m) return 0.0f;
    return m->globalTowerModifier.*field + Find(m->towerModifierList, m->towerModifierIDs_, id, m->emptyTowerModifier).*field;
  }
  template <class Read>
  static float TowerStat(int id, Read read) {
    const PerkManager* m = Instance();
    if (!m) return 0.0f;
    return read(m->globalTowerModifier.stats) + read(Find(m->towerModifierList, m->towerModifierIDs_, id, m->emptyTowerModifier).stats);
  }
  template <class Read>
  static float WeaponStat(int id, Read read) {
    const PerkManager* m = Instance();
    if (!m) return 0.0f;
    return read(m->globalFPSWeaponModifier.stats) +
           read(Find(m->FPSWeaponModifierList, m->weaponModifierIDs_, id, m->emptyFPSWeaponModifier).stats);
  }
  template <class Read>
  static float AbilitySum(int id, Read read) {
    const PerkManager* m = Instance();
    if (!m) return 0.0f;
    return read(m->globalAbilityModifier) + read(Find(m->abilityModifierList, m->abilityModifierIDs_, id, m->emptyAbilityModifier));
  }
  // The summed stats of the global and the item's modifier, for the record-valued queries; a
  // record of zeros without a perk manager.
  struct StatPair {
    const UnitStat* global = nullptr;
    const UnitStat* item = nullptr;
  };
  static StatPair TowerStats(int id);
  static StatPair WeaponStats(int id);
  static Stun StunOf(StatPair s);
  static Slow SlowOf(StatPair s);
  static Dot DotOf(StatPair s);
  static InstantKill InstantKillOf(StatPair s);

  // Applies a bought perk's type (the purchase's step after its bookkeeping).
  void ApplyPerk(Perk& perk);
  void Save();

  bool init_ = false;
  bool loading_ = false;
  std::vector<int> towerModifierIDs_, weaponModifierIDs_, abilityModifierIDs_;  // beside their lists  // re-applying the store's perks: nothing is written meanwhile
};

}  // namespace vessar
