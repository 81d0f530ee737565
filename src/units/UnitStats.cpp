// The effective stats of a unit: the active level's stat block, the buffs currently applied
// and, for towers only, the perk manager's modifiers at the moment of asking.
#include <algorithm>

#include "perks/PerkManager.h"
#include "units/AttackInstance.h"
#include "units/Unit.h"

namespace vessar {

namespace {
// P(x) of the stat formulas: the perk query for a tower, 0 for a creep.
float PerkTerm(const Unit& unit, float (*query)(int)) { return unit.isTower ? query(unit.prefabID) : 0.0f; }
}  // namespace

// Nothing is cached: the factor is worked out on each call, so a perk gained in play shows at the
// next query. A perk term of 0.25 turns a default of 100 into 125, and a creep's term of 0 leaves
// its default unchanged.
float Unit::GetFullHP() const { return defaultHP * (1.0f + GetPerkMulHP()); }
float Unit::GetFullShield() const { return defaultShield * (1.0f + GetPerkMulShield()); }
// The buff term regenHPBuff is not part of this rate; only the perk term scales it.
float Unit::GetHPRegenRate() const { return HPRegenRate * (1.0f + GetPerkMulHPRegen()); }
float Unit::GetShieldRegenRate() const { return shieldRegenRate * (1.0f + GetPerkMulShieldRegen()); }
// Here the perk term shortens the time, hence the minus: 0.25 turns 4 seconds into 3.
float Unit::GetHPStaggerDuration() const { return HPStaggerDuration * (1.0f - GetPerkMulHPStagger()); }
float Unit::GetShieldStaggerDuration() const { return shieldStaggerDuration * (1.0f - GetPerkMulShieldStagger()); }

// Bonuses are summed before they multiply, so they do not compound: base 10 with 0.2 from a buff,
// 0.3 from an ability and 0.1 from perks gives 16. The floor of 0 matters when negative terms sum
// below -1.
float Unit::GetDamageMin() const {
  return std::max(0.0f, GetActiveStat().damageMin * (1.0f + damageBuffMul + dmgABMul + GetPerkMulDamage()));
}
float Unit::GetDamageMax() const {
  return std::max(0.0f, GetActiveStat().damageMax * (1.0f + damageBuffMul + dmgABMul + GetPerkMulDamage()));
}
// Reductions are summed too: 2 seconds with 0.3, 0.2 and 0.1 becomes 0.8. Once they reach 1 the
// product is zero or negative, and the floor of 0.05 keeps the repeating wait in
// SupportPulseRoutine positive.
float Unit::GetCooldown() const {
  return std::max(0.05f, GetActiveStat().cooldown * (1.0f - cooldownBuffMul - cdABMul - GetPerkMulCooldown()));
}
// UpdateBuffStat leaves rangeBuffMul at 0 while the support routine runs, but ability and perk
// terms still widen a support unit's reach.
float Unit::GetRange() const {
  return std::max(0.0f, GetActiveStat().range * (1.0f + rangeBuffMul + rangeABMul + GetPerkMulRange()));
}
// No bonus applies here, so a longer range leaves the inner limit where it was. ChooseTarget skips
// the inner test when this is 0 or less.
float Unit::GetRangeMin() const { return GetActiveStat().minRange; }
float Unit::GetAOERadius() const { return GetActiveStat().aoeRadius * (1.0f + GetPerkMulAOERadius()); }
float Unit::GetHit() const { return GetActiveStat().hit + hitBuffMod + GetPerkModHit(); }
// The base is the unit's own dodgeChance, not a value of the active level, so a level change
// leaves it as it is.
float Unit::GetDodge() const { return dodgeChance + dodgeBuffMod + GetPerkModDodge(); }
// Chances add as flat amounts, 0.1 + 0.05 + 0.1 giving 0.25, and the sum is not capped here.
float Unit::GetCritChance() const { return GetActiveStat().crit.chance + criticalBuffMod + GetPerkModCritChance(); }
float Unit::GetCritMultiplier() const { return GetActiveStat().crit.dmgMultiplier + GetPerkModCritMul(); }
float Unit::GetShieldBreak() const { return GetActiveStat().shieldBreak + GetPerkModShieldBreak(); }
float Unit::GetShieldPierce() const { return GetActiveStat().shieldPierce + GetPerkModShieldPierce(); }

// The perk manager gets a clone, which keeps its changes out of the level's own record; otherwise
// repeated queries could pile the bonus up. A creep's record is returned by value as it stands.
Stun Unit::GetStun() const {
  const Stun& own = GetActiveStat().stun;
  return isTower ? PerkManager::ModifyStunWithPerkBonus(own.Clone(), prefabID, 0) : own;
}
Slow Unit::GetSlow() const {
  const Slow& own = GetActiveStat().slow;
  return isTower ? PerkManager::ModifySlowWithPerkBonus(own.Clone(), prefabID, 0) : own;
}
Dot Unit::GetDot() const {
  const Dot& own = GetActiveStat().dot;
  return isTower ? PerkManager::ModifyDotWithPerkBonus(own.Clone(), prefabID, 0) : own;
}
InstantKill Unit::GetInstantKill() const {
  const InstantKill& own = GetActiveStat().instantKill;
  return isTower ? PerkManager::ModifyInstantKillWithPerkBonus(own.Clone(), prefabID, 0) : own;
}

// The result holds values taken at the call, so a buff that ends or a level that changes later
// does not alter a record already handed out. Damage stays a minimum and maximum; no roll happens
// here.
AttackerStats Unit::GetAttackerStats() const {
  AttackerStats s;
  s.hit = GetHit();
  s.damageMin = GetDamageMin();
  s.damageMax = GetDamageMax();
  s.critChance = GetCritChance();
  s.critMultiplier = GetCritMultiplier();
  s.shieldPierce = GetShieldPierce();
  s.shieldBreak = GetShieldBreak();
  s.shootPointCount = GetShootPointCount();
  s.damageShieldOnly = DamageShieldOnly();
  s.instantKill = GetInstantKill();
  s.stun = GetStun();
  s.slow = GetSlow();
  s.dot = GetDot();
  return s;
}

// Mul terms are fractions that the getters above combine with 1, so 0 means no change.
float Unit::GetPerkMulHP() const { return PerkTerm(*this, &PerkManager::GetTowerHP); }
float Unit::GetPerkMulHPRegen() const { return PerkTerm(*this, &PerkManager::GetTowerHPRegen); }
float Unit::GetPerkMulHPStagger() const { return PerkTerm(*this, &PerkManager::GetTowerHPStagger); }
float Unit::GetPerkMulShield() const { return PerkTerm(*this, &PerkManager::GetTowerShield); }
float Unit::GetPerkMulShieldRegen() const { return PerkTerm(*this, &PerkManager::GetTowerShieldRegen); }
float Unit::GetPerkMulShieldStagger() const { return PerkTerm(*this, &PerkManager::GetTowerShieldStagger); }
float Unit::GetPerkMulDamage() const { return PerkTerm(*this, &PerkManager::GetTowerDamage); }
float Unit::GetPerkMulCooldown() const { return PerkTerm(*this, &PerkManager::GetTowerCD); }
float Unit::GetPerkMulClipSize() const { return PerkTerm(*this, &PerkManager::GetTowerClipSize); }
float Unit::GetPerkMulReloadDuration() const { return PerkTerm(*this, &PerkManager::GetTowerReloadDuration); }
float Unit::GetPerkMulRange() const { return PerkTerm(*this, &PerkManager::GetTowerRange); }
float Unit::GetPerkMulAOERadius() const { return PerkTerm(*this, &PerkManager::GetTowerAOERadius); }
// Mod terms are added as they are, in the unit of the stat itself.
float Unit::GetPerkModHit() const { return PerkTerm(*this, &PerkManager::GetTowerHit); }
float Unit::GetPerkModDodge() const { return PerkTerm(*this, &PerkManager::GetTowerDodge); }
float Unit::GetPerkModCritChance() const { return PerkTerm(*this, &PerkManager::GetTowerCritChance); }
// Although the query is named a multiplier, GetCritMultiplier adds its result: 2 with a term of
// 0.5 gives 2.5, not 3.
float Unit::GetPerkModCritMul() const { return PerkTerm(*this, &PerkManager::GetTowerCritMultiplier); }
float Unit::GetPerkModShieldBreak() const { return PerkTerm(*this, &PerkManager::GetTowerShieldBreakMultiplier); }
float Unit::GetPerkModShieldPierce() const { return PerkTerm(*this, &PerkManager::GetTowerShieldPierceMultiplier); }

}  // namespace vessar
