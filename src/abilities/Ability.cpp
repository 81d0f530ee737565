/*
 * Turns an ability's authored numbers and the perk bonuses into what the level uses: price,
 * cooldown, radius, effect and description text. GetCost, GetCooldown, GetAOERadius and
 * GetActiveEffect leave the fields untouched and ask PerkManager on each call. A clone needs Init
 * before play, which sets the uses left and swaps the indicator template for its own instance.
 * Once IsAvailable agrees, Activate counts the use and starts CooldownRoutine, whose currentCD
 * IsAvailable reads in turn; taking the energy and applying the effect are left to AbilityManager.
 */
#include "abilities/Ability.h"

#include <cmath>

#include <fmt/format.h>

#include "abilities/AbilityManager.h"
#include "abilities/AbilityUnits.h"
#include "core/Vessar.h"
#include "perks/PerkManager.h"
#include "platform/Engine.h"

namespace vessar {

void Ability::DescribeFields(platform::FieldList<Ability>& f) {
  DescribeItemFields(f);
  f.Add("disableInAbilityManager", &Ability::disableInAbilityManager, "offered only once a perk unlocks it");
  f.Add("cost", &Ability::cost, "energy cost before perk reduction").AtLeast(0);
  f.Add("cooldown", &Ability::cooldown, "seconds before the ability can be used again").AtLeast(0);
  f.Add("currentCD", &Ability::currentCD, "seconds of cooldown left (play only)");
  f.Add("requireTargetSelection", &Ability::requireTargetSelection, "the player picks a point or unit; false: whole map");
  f.Add("singleUnitTargeting", &Ability::singleUnitTargeting, "the pick must be a unit, which alone is affected");
  f.Add("targetType", &Ability::targetType, "which units a single-unit pick may hit");
  // No lower bound here, unlike cost or cooldown, because 0 and negative values mean unlimited.
  f.Add("maxUseCount", &Ability::maxUseCount, "uses per level; 0 or less: unlimited");
  f.Add("usedCount", &Ability::usedCount, "uses so far (play only)");
  f.Add("usedRemained", &Ability::usedRemained, "uses left (play only)");
  f.Add("useDefaultEffect", &Ability::useDefaultEffect, "the ability manager applies the effect");
  f.Add("effect", &Ability::effect, "the effect values");
  f.Add("aoeRadius", &Ability::aoeRadius, "radius around the target point before perk bonus").AtLeast(0);
  f.Add("effectDelay", &Ability::effectDelay, "seconds between activation and effect").AtLeast(0);
  f.Add("indicator", &Ability::indicator, "targeting marker; none: the manager's default");
  f.Add("effectObj", &Ability::effectObj, "visual effect spawned at the target point");
  f.Add("destroyEffectObj", &Ability::destroyEffectObj, "the effect object goes by itself");
  f.Add("destroyEffectDuration", &Ability::destroyEffectDuration, "seconds the effect object stays");
  f.Add("useCustomDesp", &Ability::useCustomDesp, "show desp instead of the generated description");
  f.Add("desp", &Ability::desp, "custom description");
}

void Ability::Init(platform::Transform* parent) {
  // A limit of 3 starts at 3; unlimited starts at -1. IsAvailable goes by usedCount, not by this
  // number.
  usedRemained = maxUseCount >= 1 ? maxUseCount : -1;
  if (platform::Transform* tpl = indicator.get()) {
    platform::Engine& engine = tpl->engine();
    platform::SceneObject* copy = engine.Instantiate(tpl->object(), nullptr);
    if (copy && parent) copy->transform().SetParent(parent, /*keepWorldPlace=*/true);
    // From here on the field names the copy, not the template. A failed copy leaves it null, and
    // targeting then falls back to the manager's default marker.
    indicator = copy ? &copy->transform() : nullptr;
  }
}

std::string Ability::IsAvailable() const {
  // Energy equal to the cost is enough. The first reason that applies is the one reported.
  if (GetCost() > AbilityManager::GetEnergy()) return "Insufficient Energy";
  if (currentCD > 0.0f) return "Ability is on cooldown";
  if (maxUseCount >= 1 && usedCount >= maxUseCount) return "Usage limit exceed";
  return "";
}

// The perk value is the share taken off: cost 10 with 0.25 gives 7.5, which is not rounded.
float Ability::GetCost() const { return static_cast<float>(cost) * (1.0f - PerkManager::GetAbilityCost(ID)); }

// CooldownRoutine reads this once at its start, so a perk gained later does not shorten a cooldown
// already running.
float Ability::GetCooldown() const { return cooldown * (1.0f - PerkManager::GetAbilityCooldown(ID)); }

float Ability::GetAOERadius() const { return aoeRadius * (1.0f + PerkManager::GetAbilityAOERadius(ID)); }

// Scales a copy, so bonuses never pile up over repeated calls: damage 10-20 with a perk bonus of
// 0.5 gives 15-30 each time.
AbilityEffect Ability::GetActiveEffect() const {
  AbilityEffect e = effect;
  e.duration *= 1.0f + PerkManager::GetAbilityDuration(ID);
  const float damage = 1.0f + PerkManager::GetAbilityDamage(ID);
  e.damageMin *= damage;
  e.damageMax *= damage;
  e.stunChance *= 1.0f + PerkManager::GetAbilityStunChance(ID);
  // Slow and dot start again from clones of the authored values, and PerkManager works the bonus
  // into those.
  e.slow = PerkManager::ModifySlowWithPerkBonus(effect.slow.Clone(), ID, 2);
  e.dot = PerkManager::ModifyDotWithPerkBonus(effect.dot.Clone(), ID, 2);
  e.damageBuff *= 1.0f + PerkManager::GetAbilityDamageBuff(ID);
  e.rangeBuff *= 1.0f + PerkManager::GetAbilityRangeBuff(ID);
  e.cooldownBuff *= 1.0f + PerkManager::GetAbilityCooldownBuff(ID);
  const float heal = 1.0f + PerkManager::GetAbilityHPGain(ID);
  e.HPGainMin *= heal;
  e.HPGainMax *= heal;
  return e;
}

namespace {

// Rounds to the nearest whole percent, halves away from zero: 0.125 gives 13.
long Percent(float fraction) { return std::lround(fraction * 100.0f); }

}  // namespace

std::string Ability::GetDesp() const {
  if (useCustomDesp) return desp;
  const AbilityEffect e = GetActiveEffect();
  // Picks the wording only: without target selection the ability covers the whole map.
  const bool all = !requireTargetSelection;
  std::string text;
  if (e.damageMax > 0.0f)
    text += fmt::format("Deals {}-{}{}", e.damageMin, e.damageMax,
                        all ? " to all hostile on the map\n" : " to hostile target in range\n");
  if (e.stunChance > 0.0f && e.duration > 0.0f)
    text += fmt::format("{}{}{}s\n", Percent(e.stunChance),
                        all ? "% chance to stun all hostile on the map for " : "% chance to stun hostile target for ",
                        e.duration);
  if (e.slow.IsValid())
    text += fmt::format("{}{}s\n", all ? "Slows all hostile on the map down for " : "Slows hostile target down for ",
                        e.duration);
  if (e.HasDot())
    text += fmt::format("Deals {}{}{}s\n", std::lround(e.dot.GetTotalDamage()),
                        all ? " to all hostile on the map over " : " to hostile target over ", e.duration);
  if (e.HPGainMax > 0.0f)
    text += fmt::format("Restore {}-{}{}", e.HPGainMin, e.HPGainMax,
                        all ? " of all tower HP\n" : " of friendly target HP\n");
  // Buffs last for the effect's duration, so without one they get no line; damage and healing
  // above need none.
  if (e.duration > 0.0f) {
    if (e.damageBuff > 0.0f)
      text += fmt::format("{}{}%\n", all ? "Increase all towers damage by " : "Increase friendly target damage by ",
                          Percent(e.damageBuff));
    if (e.rangeBuff > 0.0f)
      text += fmt::format("{}{}%\n", all ? "Increase all towers range by " : "Increase friendly target range by ",
                          Percent(e.rangeBuff));
    if (e.cooldownBuff > 0.0f)
      text += fmt::format("{}{}%\n",
                          all ? "Decrease all towers cooldown by " : "Decrease friendly target cooldown by ",
                          Percent(e.cooldownBuff));
  }
  return text;
}

// Does not check availability or touch energy: the caller does both, as
// AbilityManager::ActivateAbility and its callers do.
void Ability::Activate(const platform::Vec3& pos, platform::Component& runner) {
  usedCount += 1;
  usedRemained -= 1;
  runner.StartRoutine(CooldownRoutine(runner.engine()));
  if (effectObj)
    if (AbilityUnits* units = AbilityUnits::Of(runner.engine()))
      units->SpawnEffect(*effectObj, pos, destroyEffectObj ? destroyEffectDuration : -1.0f);
}

// Uses this object across frames, so the ability must stay alive at the same address until the
// routine ends. A cooldown of 0 reports ready without waiting a frame.
platform::Routine Ability::CooldownRoutine(platform::Engine& engine) {
  currentCD = GetCooldown();
  while (true) {
    if (currentCD <= 0.0f) {
      Vessar::OnAbilityReady(this);
      co_return;
    }
    // With 1 second and frames of 0.25, four subtractions reach 0 and the check after the fourth
    // wait reports ready.
    currentCD -= engine.time().frameDelta;
    co_await platform::NextFrame();
  }
}

// Use count and running cooldown are copied as they stand, and the indicator still refers to the
// original's until Init runs on the copy.
Ability Ability::Clone() const {
  Ability copy = *this;
  copy.effect = effect.Clone();
  return copy;
}

}  // namespace vessar
