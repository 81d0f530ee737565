#pragma once
// The bonuses that bought perks add up to: for every tower, ability or first-person weapon (the
// global modifier, id -1) or for one of them (a specific modifier, keyed by its id). Every value
// the bonus queries read starts at 0.
#include "core/AbilityEffect.h"
#include "core/UnitStat.h"

namespace vessar {

// A stat block whose every value a query reads starts at 0 (a new UnitStat holds damage, range
// and the like).
inline UnitStat ZeroStats() {
  UnitStat s;
  s.damageMin = s.damageMax = s.cooldown = s.clipSize = s.reloadDuration = s.range = s.aoeRadius = 0.0f;
  s.hit = 0.0f;
  s.crit.chance = s.crit.dmgMultiplier = 0.0f;
  return s;
}

struct PerkTowerModifier {
  int prefabID = -1;
  float HP = 0.0f;
  float HPRegen = 0.0f;
  float HPStagger = 0.0f;
  float shield = 0.0f;
  float shieldRegen = 0.0f;
  float shieldStagger = 0.0f;
  float buildCost = 0.0f;
  float upgradeCost = 0.0f;
  UnitStat stats = ZeroStats();
};

struct PerkAbilityModifier {
  int abilityID = -1;
  float cost = 0.0f;
  float cooldown = 0.0f;
  float aoeRadius = 0.0f;
  AbilityEffect effects;
};

struct PerkFPSWeaponModifier {
  int prefabID = -1;
  UnitStat stats = ZeroStats();
};

// The id a modifier is kept under (-1: the global one).
inline int ModifierID(const PerkTowerModifier& m) { return m.prefabID; }
inline int ModifierID(const PerkAbilityModifier& m) { return m.abilityID; }
inline int ModifierID(const PerkFPSWeaponModifier& m) { return m.prefabID; }
inline void SetModifierID(PerkTowerModifier& m, int id) { m.prefabID = id; }
inline void SetModifierID(PerkAbilityModifier& m, int id) { m.abilityID = id; }
inline void SetModifierID(PerkFPSWeaponModifier& m, int id) { m.prefabID = id; }

}  // namespace vessar
