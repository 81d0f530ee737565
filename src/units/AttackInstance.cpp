#include "units/AttackInstance.h"

#include <algorithm>

#include "core/DamageTable.h"
#include "fps/FPSWeapon.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "units/Unit.h"

namespace vessar {

AttackInstance::AttackInstance(Unit* sUnit, Unit* tUnit) : srcUnit(sUnit), tgtUnit(tUnit) {}

void AttackInstance::Process() {
  if (processed) return;
  processed = true;
  if (srcUnit) {
    Process_SrcUnit();
  } else if (srcWeapon) {
    Process_SrcWeapon();
  }
}

void AttackInstance::Process_SrcUnit() {
  Unit* source = srcUnit.get();
  Unit* victim = tgtUnit.get();
  if (!source || !victim) return;
  Roll(source->GetAttackerStats(), *source, *victim);
}

void AttackInstance::Process(const AttackerStats& stats) {
  if (processed) return;
  processed = true;
  Unit* source = srcUnit.get();
  Unit* victim = tgtUnit.get();
  if (!source || !victim) return;
  Roll(stats, *source, *victim);
}

void AttackInstance::Roll(const AttackerStats& stats, Unit& source, Unit& victim) {
  const float hit = stats.hit;
  if (hit <= 0.0f)
    platform::Log::Warning("Attacking unit (" + source.unitName + ") has default hitChance of 0%, is this intended?");

  const float hitChance = std::clamp(hit - victim.GetDodge(), 0.0f, 1.0f);
  if (source.engine().random().Value() > hitChance) {
    missed = true;
    return;
  }
  Resolve(stats, source.damageType, victim);
}

// A weapon attack never misses and takes no hit draw.
void AttackInstance::Process_SrcWeapon() {
  FPSWeapon* source = srcWeapon.get();
  Unit* victim = tgtUnit.get();
  if (!source || !victim) return;
  Resolve(AttackerStats::Of(*source), source->damageType, *victim);
}

void AttackInstance::Resolve(const AttackerStats& source, int damageType, Unit& victim) {
  platform::Random& random = victim.engine().random();  // every roll is a draw in [0, 1] but the damage
  // Instant kill: the draw is taken only under the threshold; the shield is ignored.
  if (source.instantKill.IsApplicable(victim.HP, victim.GetFullHP(), random)) {
    damage = damageHP = victim.HP;
    instantKill = true;
    destroy = true;
    return;
  }

  // Several shoot points fire one share each. A source without any still deals its whole roll.
  const int shares = std::max(1, source.shootPointCount);
  damage = random.Range(source.damageMin, source.damageMax) /
           static_cast<float>(shares);

  // The critical draw is taken even against an immune victim.
  const float critChance = victim.immuneToCrit ? -1.0f : source.critChance;
  if (random.Value() < critChance) {
    critical = true;
    damage *= source.critMultiplier;
  }

  damage *= DamageTable::GetModifier(victim.armorType, damageType);
  // A negative critical multiplier or armour factor is bad content (warned at load); an attack
  // still never heals.
  damage = std::max(0.0f, damage);

  if (damage >= victim.shield) {
    damageShield = victim.shield;
    damageHP = damage - victim.shield;
  } else {
    damageShield = damage;
    damageHP = 0.0f;
  }

  if (random.Value() < source.shieldPierce && damageShield > 0.0f) {
    damageHP += damageShield;
    damageShield = 0.0f;
    pierceShield = true;
  }

  if (source.damageShieldOnly) {
    damageHP = 0.0f;
    shieldOnly = true;
  }

  // A killing blow decides no shield break and no status effect.
  if (damageHP >= victim.HP) {
    destroy = true;
    return;
  }

  if (random.Value() < source.shieldBreak && victim.defaultShield > 0.0f) breakShield = true;

  const Stun& srcStun = source.stun;
  stunned = srcStun.IsApplicable(random) && !victim.immuneToStun;

  const Slow& srcSlow = source.slow;
  slowed = srcSlow.IsValid() && !victim.immuneToSlow;

  const Dot& srcDot = source.dot;
  dotted = srcDot.GetTotalDamage() > 0.0f;

  if (stunned) stun = srcStun.Clone();
  if (slowed) slow = srcSlow.Clone();
  if (dotted) dot = srcDot.Clone();
}

AttackInstance AttackInstance::Clone() const {
  AttackInstance copy = *this;
  copy.impactPoint = platform::Vec3(0.0f);
  return copy;
}

}  // namespace vessar
