/*
 * Holds the level's perks and adds up the bonuses that bought ones grant. Init registers the
 * manager, clones the database records and applies the saved purchases again. A purchase runs
 * through PurchasePerk: the perk pays and marks itself, its ID is saved, other perks lose it as a
 * prerequisite, and ApplyPerk unlocks an item, grants a gain or adds to a running total. Towers,
 * weapons and abilities each have a global modifier plus modifiers by ID. The stat readers sum the
 * two, and the Modify functions scale a base effect by that sum.
 */
#include "perks/PerkManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/GameContext.h"
#include "core/GameControl.h"
#include "core/ManagerInstance.h"
#include "core/ResourceManager.h"
#include "core/Vessar.h"
#include "perks/PerkProgress.h"
#include "perks/PerkTargets.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace vessar {

using platform::SceneObject;
using PT = Perk::_PerkType;

void PerkManager::DescribeFields(platform::FieldList<PerkManager>& f) {
  f.Add("unavailableIDList", &PerkManager::unavailableIDList, "perk IDs left out of this level");
  f.Add("enableSave", &PerkManager::enableSave, "keep bought perks in the player's store");
  f.Add("enableLoad", &PerkManager::enableLoad, "start with the perks of the player's store");
}

void PerkManager::Init() {
  // Counters such as lifeRegen are not reset below, so a second run would add the saved perks'
  // bonuses to them twice.
  if (init_) return;
  init_ = true;
  GameContext& context = GameContext::Of(engine());
  // A second perk manager leaves: only its own component, never the object it shares.
  if (PerkManager* other = context.Instance<PerkManager>(); other && other != this) {
    platform::Log::Warning(fmt::format("a second perk manager on '{}' is removed: the level has one already",
                                       object().name));
    engine().Destroy(this);
    return;
  }
  // Must come before the saved perks are applied: PurchasePerk finds its manager through
  // Instance() and refuses without one.
  ManagerInstance::Register(*this);
  // The same object is also entered as PerkBonuses, so callers can reach the bonuses through that
  // type.
  context.SetInstance<PerkBonuses>(this);

  perkList.clear();
  availableIDList.clear();
  for (const Perk* record : Vessar::GetPerkDBList()) {
    if (!record) continue;
    const auto& off = unavailableIDList;
    if (std::find(off.begin(), off.end(), record->ID) != off.end()) continue;
    // Purchases set flags and shorten prereq on the clone, so the database records stay as
    // authored for the next level.
    perkList.push_back(record->Clone());
    availableIDList.push_back(record->ID);
  }
  // The empty modifiers are the fallback for IDs that have no modifier of their own; nothing here
  // adds to them.
  emptyTowerModifier = globalTowerModifier = PerkTowerModifier{};
  emptyFPSWeaponModifier = globalFPSWeaponModifier = PerkFPSWeaponModifier{};
  emptyAbilityModifier = globalAbilityModifier = PerkAbilityModifier{};

  // The count is raised to at least 0 before the cast, as a negative int would turn into a huge
  // size.
  const auto n = static_cast<std::size_t>(std::max(0, ResourceManager::GetResourceCount()));
  for (std::vector<float>* list : {&rscRegen, &rscGain, &rscCreepKilledGain, &rscWaveClearedGain, &rscRscTowerGain})
    list->assign(n, 0.0f);
  for (Perk& perk : perkList) {
    // After this, a cost authored as {50} in a game with three resource kinds reads {50, 0, 0}, so
    // prices and gains line up with the kinds by index.
    perk.cost.resize(n, 0);
    perk.valueRscList.resize(n, 0.0f);
  }
  platform::Log::Info("mod repetable perk");

  if (enableLoad) {
    // Stored IDs are merged without duplicates. An ID whose perk is left out of this level stays
    // in the list, so a later Save does not lose it.
    const std::vector<int> stored = PerkProgress::Load(engine().store());
    for (int id : stored)
      if (std::find(purchasedIDList.begin(), purchasedIDList.end(), id) == purchasedIDList.end())
        purchasedIDList.push_back(id);
  }
  // The saved perks take effect again; the store already holds them.
  loading_ = true;
  // Perks come back in perkList order, not in the order they were bought, and without payment.
  for (Perk& perk : perkList)
    if (std::find(purchasedIDList.begin(), purchasedIDList.end(), perk.ID) != purchasedIDList.end())
      PurchasePerk(perk, /*useRsc=*/false);
  loading_ = false;
}

void PerkManager::OnDestroy() {
  ManagerInstance::Unregister(*this);
  GameContext& context = GameContext::Of(engine());
  // A second manager that removed itself in Init also ends up here; the comparison keeps it from
  // clearing the entry of the one that stayed.
  if (context.Instance<PerkBonuses>() == this) context.SetInstance<PerkBonuses>(nullptr);
}

// The pointer leads into perkList, so it holds until that list is refilled. If two perks share an
// ID, the first one is found.
Perk* PerkManager::GetPerk(int perkID) {
  PerkManager* m = Instance();
  if (!m) return nullptr;
  for (Perk& perk : m->perkList)
    if (perk.ID == perkID) return &perk;
  return nullptr;
}

bool PerkManager::IsPerkPurchased(int perkID) {
  const Perk* perk = GetPerk(perkID);
  // This flag stays false for a repeatable perk, however often it was bought; purchasedCount tells
  // more there.
  return perk && perk->purchased;
}

std::string PerkManager::IsPerkAvailable(int perkID) {
  if (const Perk* perk = GetPerk(perkID)) return perk->IsAvailable();
  return "PerkID doesnt correspond to any perk in the list   " + std::to_string(perkID);
}

std::string PerkManager::PurchasePerk(int perkID, bool useRsc) {
  if (Perk* perk = GetPerk(perkID)) return PurchasePerk(*perk, useRsc);
  return "PerkID doesnt correspond to any perk in the list";
}

// Level, wave and prerequisites are not tested here; callers ask IsPerkAvailable first. Loading
// depends on this, since a saved perk may be applied before the one it requires.
std::string PerkManager::PurchasePerk(Perk& perk, bool useRsc) {
  PerkManager* m = Instance();
  if (!m) return "PerkID doesnt correspond to any perk in the list";
  // Nothing below runs on a refusal, so a refused perk leaves the saved list, the points and the
  // bonuses untouched.
  if (std::string refusal = perk.Purchase(useRsc); !refusal.empty()) return refusal;
  auto& bought = m->purchasedIDList;
  if (std::find(bought.begin(), bought.end(), perk.ID) == bought.end()) {
    bought.push_back(perk.ID);
    // Committed before the purchase reports success; a repeat of a listed perk writes nothing.
    m->Save();
  }
  // Called before the prerequisites, the perk points and the bonuses are updated, so code that
  // reacts here still sees the old values.
  Vessar::OnPerkPurchased(&perk);
  for (Perk& other : m->perkList) {
    if (other.purchased || other.prereq.empty()) continue;
    // With prereq {3, 7}, buying perk 3 leaves {7}; buying 7 empties the list, and IsAvailable
    // stops refusing for this reason.
    if (auto it = std::find(other.prereq.begin(), other.prereq.end(), perk.ID); it != other.prereq.end())
      other.prereq.erase(it);
  }
  // Counts purchases, not distinct perks: a repeat and a perk applied again at load add a point
  // too. IsAvailable compares minPerkPoint with this number.
  m->perkPoint += 1;
  Vessar::OnPerkPoint();
  m->ApplyPerk(perk);
  return "";
}

void PerkManager::Save() {
  if (!enableSave || loading_) return;
  // Writes the whole ID list each time, not just the newest ID.
  PerkProgress::Save(engine().store(), purchasedIDList);
}

void PerkManager::ClearProgress() {
  // Clears the store alone; purchasedIDList and the bonuses of a running level stay as they are.
  if (platform::Engine* engine = platform::EngineBinding::Require()) PerkProgress::Clear(engine->store());
}

namespace {

void AddTowerPerk(PerkTowerModifier& m, const Perk& perk);
void AddStats(UnitStat& target, const UnitStat& source);
void AddAbilityPerk(PerkAbilityModifier& m, const Perk& perk);

}  // namespace

void PerkManager::ApplyPerk(Perk& perk) {
  // The three unlocking kinds use just the first ID of the list. With an empty list it is -1,
  // which fails the tests below and ends in the warning.
  const int first = perk.itemIDList.empty() ? -1 : perk.itemIDList.front();
  PerkTargets* targets = PerkTargets::Of(engine());
  auto unknown = [&](const char* kind) {
    platform::Log::Warning(fmt::format("perk {} \"{}\" unlocks {} {}, which is not in the database: nothing is unlocked",
                                       perk.ID, perk.name, kind, perk.itemIDList.empty() ? std::string("(none named)")
                                                                                         : std::to_string(first)));
  };
  switch (perk.type) {
    case PT::NewTower: {
      SceneObject* tower = targets && first >= 0 ? targets->FindTower(first) : nullptr;
      // Leaves ApplyPerk before the lists are touched, so no null tower is ever unlocked. The perk
      // itself remains bought, as PurchasePerk has already recorded it.
      if (!tower) return unknown("tower");
      unlockedTowerList.emplace_back(tower);
      targets->AddTower(*tower);
      break;
    }
    case PT::NewAbility: {
      Ability* ability = targets && first >= 0 ? targets->FindAbility(first) : nullptr;
      if (!ability) return unknown("ability");
      unlockedAbilityList.push_back(ability);
      targets->AddAbility(*ability);
      break;
    }
    case PT::NewFPSWeapon: {
      SceneObject* weapon = targets && first >= 0 ? targets->FindWeapon(first) : nullptr;
      if (!weapon) return unknown("weapon");
      unlockedWeaponList.emplace_back(weapon);
      targets->AddWeapon(*weapon);
      break;
    }
    case PT::GainLife:
      // The random amount is cut to a whole number: a draw of 3.7 gives 3 lives.
      GameControl::GainLife(static_cast<int>(engine().random().Range(perk.value, perk.valueAlt)));
      break;
    case PT::LifeCap:
      // The cap counts whole lives, so a value of 2.5 raises it by 2; lifeRegen below keeps its
      // fraction.
      lifeCap += static_cast<int>(perk.value);
      GameControl::GainLife(0);
      break;
    case PT::LifeRegen: lifeRegen += perk.value; break;
    case PT::LifeWaveClearedBonus: lifeWaveClearedBonus += static_cast<int>(perk.value); break;
    case PT::GainRsc: {
      std::vector<int> gain;
      for (float amount : perk.valueRscList) gain.push_back(static_cast<int>(amount));
      ResourceManager::GainResource(gain, {}, false);
      break;
    }
    case PT::RscRegen:
    case PT::RscGain:
    case PT::RscCreepKilledGain:
    case PT::RscWaveClearedGain:
    case PT::RscResourceTowerGain: {
      // Picks the total that belongs to the kind. The last branch takes whatever the others do not
      // name, so a new case label above needs its own branch here.
      std::vector<float>& list = perk.type == PT::RscRegen             ? rscRegen
                                 : perk.type == PT::RscGain            ? rscGain
                                 : perk.type == PT::RscCreepKilledGain ? rscCreepKilledGain
                                 : perk.type == PT::RscWaveClearedGain ? rscWaveClearedGain
                                                                       : rscRscTowerGain;
      // Init gives both lists one entry per resource kind; the double bound keeps the loop inside
      // the shorter one should they differ.
      for (std::size_t i = 0; i < perk.valueRscList.size() && i < list.size(); ++i) list[i] += perk.valueRscList[i];
      break;
    }
    case PT::Tower: AddTowerPerk(globalTowerModifier, perk); break;
    case PT::TowerSpecific:
      // Each named tower gets the bonus in its own modifier, apart from the global one, because
      // readers add the two together. An ID listed twice receives it twice.
      for (int id : perk.itemIDList) AddTowerPerk(ModifierFor(towerModifierList, towerModifierIDs_, id), perk);
      break;
    case PT::Ability: AddAbilityPerk(globalAbilityModifier, perk); break;
    case PT::AbilitySpecific:
      for (int id : perk.itemIDList) AddAbilityPerk(ModifierFor(abilityModifierList, abilityModifierIDs_, id), perk);
      break;
    case PT::FPSWeapon: AddStats(globalFPSWeaponModifier.stats, perk.stats); break;
    case PT::FPSWeaponSpecific:
      // Weapon perks carry over their stats alone; the hit-point, shield and price fields are read
      // for tower perks.
      for (int id : perk.itemIDList) AddStats(ModifierFor(FPSWeaponModifierList, weaponModifierIDs_, id).stats, perk.stats);
      break;
    case PT::EnergyRegen: energyRegen += perk.value; break;
    case PT::EnergyIncreaseCap: energyCap += perk.value; break;
    case PT::EnergyCreepKilledBonus: energyCreepKilledBonus += perk.value; break;
    case PT::EnergyWaveClearedBonus: energyWaveClearedBonus += perk.value; break;
  }
}

namespace {

// Bonuses add up instead of compounding: two perks with range 0.1 and 0.2 give 0.3, and the order
// of purchase makes no difference.
void AddStats(UnitStat& t, const UnitStat& s) {
  t.damageMin += s.damageMin;
  t.cooldown += s.cooldown;
  t.clipSize += s.clipSize;
  t.reloadDuration += s.reloadDuration;
  t.range += s.range;
  t.aoeRadius += s.aoeRadius;
  t.hit += s.hit;
  t.shieldBreak += s.shieldBreak;
  t.shieldPierce += s.shieldPierce;
  t.crit.chance += s.crit.chance;
  t.crit.dmgMultiplier += s.crit.dmgMultiplier;
  t.stun.chance += s.stun.chance;
  t.stun.duration += s.stun.duration;
  t.slow.duration += s.slow.duration;
  t.slow.slowMultiplier += s.slow.slowMultiplier;
  t.dot.duration += s.dot.duration;
  t.dot.interval += s.dot.interval;
  t.dot.value += s.dot.value;
  t.instantKill.chance += s.instantKill.chance;
  t.instantKill.HPThreshold += s.instantKill.HPThreshold;
}

void AddTowerPerk(PerkTowerModifier& m, const Perk& perk) {
  m.HP += perk.HP;
  m.HPRegen += perk.HPRegen;
  m.HPStagger += perk.HPStagger;
  m.shield += perk.shield;
  m.shieldRegen += perk.shieldRegen;
  m.shieldStagger += perk.shieldStagger;
  m.buildCost += perk.buildCost;
  m.upgradeCost += perk.upgradeCost;
  AddStats(m.stats, perk.stats);
}

void AddAbilityPerk(PerkAbilityModifier& m, const Perk& perk) {
  // The latest perk of a modifier sets these three.
  m.cost = perk.abCost;
  m.cooldown = perk.abCooldown;
  m.aoeRadius = perk.abAOERadius;
  // Unlike the three values above, effects accumulate: a damageBuff of 0.1 followed by 0.2 gives
  // 0.3.
  AbilityEffect& e = m.effects;
  const AbilityEffect& p = perk.effects;
  e.duration += p.duration;
  // One authored duration lengthens the effect, its slow and its damage over time alike; the
  // perk's own slow.duration and dot.duration are not read.
  e.slow.duration += p.duration;
  e.dot.duration += p.duration;
  e.damageMin += p.damageMin;
  e.damageMax += p.damageMax;
  e.stunChance += p.stunChance;
  e.slow.slowMultiplier += p.slow.slowMultiplier;
  e.dot.interval += p.dot.interval;
  e.dot.value += p.dot.value;
  e.damageBuff += p.damageBuff;
  e.rangeBuff += p.rangeBuff;
  e.cooldownBuff += p.cooldownBuff;
  e.HPGainMin += p.HPGainMin;
  e.HPGainMax += p.HPGainMax;
}

}  // namespace

// Entries whose object no longer exists are skipped, so the result can be shorter than the list of
// unlocks and holds no null pointers.
std::vector<SceneObject*> PerkManager::GetUnlockedTowerList() {
  std::vector<SceneObject*> list;
  if (const PerkManager* m = Instance())
    for (const auto& t : m->unlockedTowerList)
      if (t) list.push_back(t.get());
  return list;
}

std::vector<Ability*> PerkManager::GetUnlockedAbilityList() {
  return Instance() ? Instance()->unlockedAbilityList : std::vector<Ability*>{};
}

std::vector<SceneObject*> PerkManager::GetUnlockedWeaponList() {
  std::vector<SceneObject*> list;
  if (const PerkManager* m = Instance())
    for (const auto& w : m->unlockedWeaponList)
      if (w) list.push_back(w.get());
  return list;
}

const PerkTowerModifier& PerkManager::GetTowerModifier(int prefabID) {
  // Gives the returned reference something to refer to when the level has no perk manager.
  static const PerkTowerModifier none;
  const PerkManager* m = Instance();
  return m ? Find(m->towerModifierList, m->towerModifierIDs_, prefabID, m->emptyTowerModifier) : none;
}

const PerkFPSWeaponModifier& PerkManager::GetFPSWeaponModifier(int prefabID) {
  static const PerkFPSWeaponModifier none;
  const PerkManager* m = Instance();
  return m ? Find(m->FPSWeaponModifierList, m->weaponModifierIDs_, prefabID, m->emptyFPSWeaponModifier) : none;
}

const PerkAbilityModifier& PerkManager::GetAbilityModifier(int abilityID) {
  static const PerkAbilityModifier none;
  const PerkManager* m = Instance();
  return m ? Find(m->abilityModifierList, m->abilityModifierIDs_, abilityID, m->emptyAbilityModifier) : none;
}

PerkManager::StatPair PerkManager::TowerStats(int id) {
  const PerkManager* m = Instance();
  // Either both pointers are set or neither is. The readers below rely on this: they test global
  // and then use item unchecked.
  if (!m) return {};
  return {&m->globalTowerModifier.stats, &Find(m->towerModifierList, m->towerModifierIDs_, id, m->emptyTowerModifier).stats};
}

PerkManager::StatPair PerkManager::WeaponStats(int id) {
  const PerkManager* m = Instance();
  if (!m) return {};
  return {&m->globalFPSWeaponModifier.stats, &Find(m->FPSWeaponModifierList, m->weaponModifierIDs_, id, m->emptyFPSWeaponModifier).stats};
}

Stun PerkManager::StunOf(StatPair s) {
  if (!s.global) return Stun();
  // A global chance bonus of 0.1 and a tower's own 0.2 give 0.3. A tower without its own modifier
  // adds the empty one.
  return Stun(s.global->stun.chance + s.item->stun.chance, s.global->stun.duration + s.item->stun.duration);
}

Slow PerkManager::SlowOf(StatPair s) {
  if (!s.global) return Slow();
  // Slow takes the multiplier before the duration, while Dot below starts with the duration; both
  // are plain numbers, so a swap would go unnoticed.
  return Slow(s.global->slow.slowMultiplier + s.item->slow.slowMultiplier,
              s.global->slow.duration + s.item->slow.duration);
}

Dot PerkManager::DotOf(StatPair s) {
  if (!s.global) return Dot();
  return Dot(s.global->dot.duration + s.item->dot.duration, s.global->dot.interval + s.item->dot.interval,
             s.global->dot.value + s.item->dot.value);
}

InstantKill PerkManager::InstantKillOf(StatPair s) {
  if (!s.global) return InstantKill();
  return InstantKill(s.global->instantKill.chance + s.item->instantKill.chance,
                     s.global->instantKill.HPThreshold + s.item->instantKill.HPThreshold);
}

// Ability modifiers keep their bonuses in effects, not in a UnitStat, so this sums them directly
// instead of going through StatPair and SlowOf.
Slow PerkManager::GetAbilitySlowMultiplier(int id) {
  const PerkManager* m = Instance();
  if (!m) return Slow();
  const PerkAbilityModifier& item = Find(m->abilityModifierList, m->abilityModifierIDs_, id, m->emptyAbilityModifier);
  const Slow& g = m->globalAbilityModifier.effects.slow;
  return Slow(g.slowMultiplier + item.effects.slow.slowMultiplier, g.duration + item.effects.slow.duration);
}

Dot PerkManager::GetAbilityDotMultiplier(int id) {
  const PerkManager* m = Instance();
  if (!m) return Dot();
  const PerkAbilityModifier& item = Find(m->abilityModifierList, m->abilityModifierIDs_, id, m->emptyAbilityModifier);
  const Dot& g = m->globalAbilityModifier.effects.dot;
  return Dot(g.duration + item.effects.dot.duration, g.interval + item.effects.dot.interval,
             g.value + item.effects.dot.value);
}

Stun PerkManager::ModifyStunWithPerkBonus(Stun stun, int prefabID, int type) {
  // Type 0 is a tower and 1 a weapon; other types, abilities included, get a default Stun as their
  // bonus.
  const Stun bonus = type == 0 ? GetTowerStunMultiplier(prefabID) : type == 1 ? GetFPSWeaponStunMultiplier(prefabID) : Stun();
  // Bonuses are fractions of the base value: a chance of 0.2 with a bonus of 0.5 becomes 0.3. A
  // base of 0 stays 0, so a perk cannot give a stun to something that has none.
  stun.chance *= 1.0f + bonus.chance;
  stun.duration *= 1.0f + bonus.duration;
  return stun;
}

Slow PerkManager::ModifySlowWithPerkBonus(Slow slow, int prefabID, int type) {
  const Slow bonus = type == 0   ? GetTowerSlowMultiplier(prefabID)
                     : type == 1 ? GetFPSWeaponSlowMultiplier(prefabID)
                     : type == 2 ? GetAbilitySlowMultiplier(prefabID)
                                 : Slow();
  // The bonus is subtracted here, so it shrinks the multiplier: 0.5 with a bonus of 0.2 becomes
  // 0.4. The summed bonus has to stay below 1 for the result to remain positive.
  slow.slowMultiplier *= 1.0f - bonus.slowMultiplier;
  slow.duration *= 1.0f + bonus.duration;
  return slow;
}

Dot PerkManager::ModifyDotWithPerkBonus(Dot dot, int prefabID, int type) {
  const Dot bonus = type == 0   ? GetTowerDotMultiplier(prefabID)
                    : type == 1 ? GetFPSWeaponDotMultiplier(prefabID)
                    : type == 2 ? GetAbilityDotMultiplier(prefabID)
                                : Dot();
  // A duration of 4 with a bonus of 0.25 becomes 5. The interval is passed through as it came.
  dot.duration *= 1.0f + bonus.duration;
  dot.value *= 1.0f + bonus.value;
  return dot;
}

InstantKill PerkManager::ModifyInstantKillWithPerkBonus(InstantKill instKill, int prefabID, int type) {
  // Abilities (type 2) have no branch here and fall to the default bonus, as in the stun version.
  const InstantKill bonus = type == 0   ? GetTowerInstantKillMultiplier(prefabID)
                            : type == 1 ? GetFPSWeaponInstantKillMultiplier(prefabID)
                                        : InstantKill();
  instKill.chance *= 1.0f + bonus.chance;
  // A threshold of 0.2 with a bonus of 0.5 becomes 0.3. The argument was taken by value, so the
  // caller's own record keeps its base numbers and repeated calls do not build on each other.
  instKill.HPThreshold *= 1.0f + bonus.HPThreshold;
  return instKill;
}

}  // namespace vessar
