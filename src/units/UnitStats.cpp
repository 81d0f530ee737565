// The effective stats of a unit: the active level's stat block, the buffs currently applied
// and, for towers only, the perk manager's modifiers at the moment of asking.
#include "core/StatBonus.h"
#include "perks/PerkManager.h"
#include "units/AttackInstance.h"
#include "units/Unit.h"

namespace vessar {

namespace {
// P(x) of the stat formulas: the perk query for a tower, 0 for a creep.
float PerkTerm(const Unit& unit, float (*query)(int)) { return unit.isTower ? query(unit.prefabID) : 0.0f; }
}  // namespace

// Hit points and shield start from the unit's own fields, not the level's stat block, so a change
// of currentActiveStat alone leaves them as they are.
float Unit::GetFullHP() const { return Scaled(defaultHP, GetPerkMulHP()); }
float Unit::GetFullShield() const { return Scaled(defaultShield, GetPerkMulShield()); }
// regenHPBuff, the regeneration granted by support units, is not part of this value.
float Unit::GetHPRegenRate() const { return Scaled(HPRegenRate, GetPerkMulHPRegen()); }
float Unit::GetShieldRegenRate() const { return Scaled(shieldRegenRate, GetPerkMulShieldRegen()); }
// A stagger perk shortens the wait.
float Unit::GetHPStaggerDuration() const { return Scaled(HPStaggerDuration, -GetPerkMulHPStagger()); }
// Negated like the hit point wait: a perk term of 0.25 goes in as -0.25.
float Unit::GetShieldStaggerDuration() const { return Scaled(shieldStaggerDuration, -GetPerkMulShieldStagger()); }

float Unit::GetDamageMin() const {
  return ScaledAtLeastZero(GetActiveStat().damageMin, status.damageBuffMul, support.dmgABMul, GetPerkMulDamage());
}
// Takes the same terms as the minimum, so both ends of the damage range move together; a new term
// belongs in both.
float Unit::GetDamageMax() const {
  return ScaledAtLeastZero(GetActiveStat().damageMax, status.damageBuffMul, support.dmgABMul, GetPerkMulDamage());
}
// A unit's cooldown terms shorten it: they count negative.
float Unit::GetCooldown() const {
  // TurretRoutine reads this after the volley and takes the wind-up and the muzzle delays off it,
  // so a bonus that changes during the wait counts from the next volley.
  return ScaledCooldown(GetActiveStat().cooldown, -status.cooldownBuffMul, -support.cdABMul, -GetPerkMulCooldown());
}
// Scanning acquires and drops targets by this value, so a bonus that ends can cost the unit its
// target at the next scan. Once a support routine runs, UpdateBuffStat leaves the buff term at 0.
float Unit::GetRange() const {
  return ScaledAtLeastZero(GetActiveStat().range, status.rangeBuffMul, support.rangeABMul, GetPerkMulRange());
}
// No buff or perk applies. At 0 the inner limit is off; at 2, a target exactly 2 away is refused
// and one at 2.1 accepted. A target already held is not dropped for coming closer.
float Unit::GetRangeMin() const { return GetActiveStat().minRange; }
float Unit::GetAOERadius() const { return Scaled(GetActiveStat().aoeRadius, GetPerkMulAOERadius()); }
float Unit::GetHit() const { return Raised(GetActiveStat().hit, status.hitBuffMod, GetPerkModHit()); }
// The base is the unit's own dodgeChance, whereas hit and crit start from the active level.
float Unit::GetDodge() const { return Raised(dodgeChance, status.dodgeBuffMod, GetPerkModDodge()); }
float Unit::GetCritChance() const {
  return Raised(GetActiveStat().crit.chance, status.criticalBuffMod, GetPerkModCritChance());
}
float Unit::GetCritMultiplier() const { return Raised(GetActiveStat().crit.dmgMultiplier, GetPerkModCritMul()); }
float Unit::GetShieldBreak() const { return Raised(GetActiveStat().shieldBreak, GetPerkModShieldBreak()); }
float Unit::GetShieldPierce() const { return Raised(GetActiveStat().shieldPierce, GetPerkModShieldPierce()); }

// The perk manager gets a clone, so the bonus is worked out afresh from the level's block at each
// call and does not build up in it.
Stun Unit::GetStun() const {
  const Stun& own = GetActiveStat().stun;
  return isTower ? PerkManager::ModifyStunWithPerkBonus(own.Clone(), prefabID, 0) : own;
}
// A lower slowMultiplier is the stronger slow: ResetSlowMultiplier keeps the smallest.
Slow Unit::GetSlow() const {
  const Slow& own = GetActiveStat().slow;
  return isTower ? PerkManager::ModifySlowWithPerkBonus(own.Clone(), prefabID, 0) : own;
}
// DotRoutine ticks floor(duration / interval) times: 3 seconds at 0.5 give 6 ticks, and a longer
// duration adds one only per whole interval. ApplyDot ignores an interval of 0 or less.
Dot Unit::GetDot() const {
  const Dot& own = GetActiveStat().dot;
  return isTower ? PerkManager::ModifyDotWithPerkBonus(own.Clone(), prefabID, 0) : own;
}
InstantKill Unit::GetInstantKill() const {
  const InstantKill& own = GetActiveStat().instantKill;
  return isTower ? PerkManager::ModifyInstantKillWithPerkBonus(own.Clone(), prefabID, 0) : own;
}

AttackerStats Unit::GetAttackerStats() const { return AttackerStats::Of(*this); }

float Unit::GetPerkMulHP() const { return PerkTerm(*this, &PerkManager::GetTowerHP); }
float Unit::GetPerkMulHPRegen() const { return PerkTerm(*this, &PerkManager::GetTowerHPRegen); }
float Unit::GetPerkMulHPStagger() const { return PerkTerm(*this, &PerkManager::GetTowerHPStagger); }
float Unit::GetPerkMulShield() const { return PerkTerm(*this, &PerkManager::GetTowerShield); }
float Unit::GetPerkMulShieldRegen() const { return PerkTerm(*this, &PerkManager::GetTowerShieldRegen); }
float Unit::GetPerkMulShieldStagger() const { return PerkTerm(*this, &PerkManager::GetTowerShieldStagger); }
float Unit::GetPerkMulDamage() const { return PerkTerm(*this, &PerkManager::GetTowerDamage); }
// Positive means a shorter cooldown; GetCooldown turns the sign.
float Unit::GetPerkMulCooldown() const { return PerkTerm(*this, &PerkManager::GetTowerCD); }
float Unit::GetPerkMulClipSize() const { return PerkTerm(*this, &PerkManager::GetTowerClipSize); }
float Unit::GetPerkMulReloadDuration() const { return PerkTerm(*this, &PerkManager::GetTowerReloadDuration); }
float Unit::GetPerkMulRange() const { return PerkTerm(*this, &PerkManager::GetTowerRange); }
float Unit::GetPerkMulAOERadius() const { return PerkTerm(*this, &PerkManager::GetTowerAOERadius); }
float Unit::GetPerkModHit() const { return PerkTerm(*this, &PerkManager::GetTowerHit); }
float Unit::GetPerkModDodge() const { return PerkTerm(*this, &PerkManager::GetTowerDodge); }
float Unit::GetPerkModCritChance() const { return PerkTerm(*this, &PerkManager::GetTowerCritChance); }
// Although the stat is a multiplier, its perk term goes through Raised, like the chances, and not
// through Scaled.
float Unit::GetPerkModCritMul() const { return PerkTerm(*this, &PerkManager::GetTowerCritMultiplier); }
float Unit::GetPerkModShieldBreak() const { return PerkTerm(*this, &PerkManager::GetTowerShieldBreakMultiplier); }
float Unit::GetPerkModShieldPierce() const { return PerkTerm(*this, &PerkManager::GetTowerShieldPierceMultiplier); }

}  // namespace vessar
