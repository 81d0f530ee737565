#pragma once
// One perk (a piece of research) as authored in the perk database, and the level's clone of it:
// its price, what must come before it and what buying it grants. The perk manager carries out
// a purchase's effect; this record tests availability and keeps the purchase's bookkeeping.
#include <string>
#include <vector>

#include "core/AbilityEffect.h"
#include "core/UnitStat.h"
#include "core/VessarItem.h"
#include "perks/PerkModifiers.h"
#include "platform/AssetPath.h"
#include "platform/FieldList.h"

namespace vessar {

class Perk : public VessarItem {
 public:
  enum class _PerkType {
    NewTower,
    NewAbility,
    NewFPSWeapon,
    GainLife,
    LifeCap,
    LifeRegen,
    LifeWaveClearedBonus,
    GainRsc,
    RscRegen,
    RscGain,
    RscCreepKilledGain,
    RscWaveClearedGain,
    RscResourceTowerGain,
    Tower,
    TowerSpecific,
    Ability,
    AbilitySpecific,
    FPSWeapon,
    FPSWeaponSpecific,
    EnergyRegen,
    EnergyIncreaseCap,
    EnergyCreepKilledBonus,
    EnergyWaveClearedBonus,
  };

  platform::AssetPath iconUnavailable;
  platform::AssetPath iconPurchased;
  bool repeatable = false;
  bool purchased = false;
  int purchasedCount = 0;
  _PerkType type = _PerkType::NewTower;
  std::vector<int> cost;  // per resource kind
  int minLevel = 1;
  int minWave = 0;
  int minPerkPoint = 0;
  std::vector<int> prereq;      // perks still to buy first; a bought one leaves the list
  std::vector<int> itemIDList;  // the towers, abilities or weapons it names
  int itemID = 0;
  float value = 0.0f;
  float valueAlt = 0.0f;
  std::vector<float> valueRscList;  // per resource kind
  UnitStat stats = ZeroStats();
  AbilityEffect effects;
  float HP = 0.0f;
  float HPRegen = 0.0f;
  float HPStagger = 0.0f;
  float shield = 0.0f;
  float shieldRegen = 0.0f;
  float shieldStagger = 0.0f;
  float buildCost = 0.0f;
  float upgradeCost = 0.0f;
  float abCost = 0.0f;
  float abCooldown = 0.0f;
  float abAOERadius = 0.0f;
  std::string desp;

  static void DescribeFields(platform::FieldList<Perk>& f);

  // "" when the perk may be bought now, else the reason; the price and `purchased` are the
  // caller's to check.
  std::string IsAvailable() const;
  // "" once bought (paid from the resources when `useRsc`), else the refusal; nothing changes on
  // a refusal.
  std::string Purchase(bool useRsc);
  const std::vector<int>& GetCost() const { return cost; }
  Perk Clone() const { return *this; }
};

}  // namespace vessar

VESSAR_ENUM_NAMES(vessar::Perk::_PerkType, "NewTower", "NewAbility", "NewFPSWeapon", "GainLife", "LifeCap",
                  "LifeRegen", "LifeWaveClearedBonus", "GainRsc", "RscRegen", "RscGain", "RscCreepKilledGain",
                  "RscWaveClearedGain", "RscResourceTowerGain", "Tower", "TowerSpecific", "Ability",
                  "AbilitySpecific", "FPSWeapon", "FPSWeaponSpecific", "EnergyRegen", "EnergyIncreaseCap",
                  "EnergyCreepKilledBonus", "EnergyWaveClearedBonus")
