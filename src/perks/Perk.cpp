/*
 * Decides whether a perk may be bought and records the purchase. IsAvailable checks level, wave,
 * perk points and outstanding prerequisites, in that order, and the first failure gives the
 * reason. Purchase tests none of these: it refuses a one-time perk already bought or a price that
 * cannot be paid. PerkManager::PurchasePerk calls Purchase first and grants the effect afterwards.
 */
#include "perks/Perk.h"

#include <algorithm>

#include "core/GameControl.h"
#include "core/ResourceManager.h"
#include "perks/PerkManager.h"
#include "perks/PerkTargets.h"
#include "platform/EngineBinding.h"

namespace vessar {

// Which of these fields matter depends on type: PerkManager::ApplyPerk reads those of the chosen
// kind and ignores the rest.
void Perk::DescribeFields(platform::FieldList<Perk>& f) {
  DescribeItemFields(f);
  f.Add("iconUnavailable", &Perk::iconUnavailable, "icon while the perk cannot be bought");
  f.Add("iconPurchased", &Perk::iconPurchased, "icon once bought");
  f.Add("repeatable", &Perk::repeatable, "may be bought again and again");
  f.Add("purchased", &Perk::purchased, "bought (play only)");
  f.Add("purchasedCount", &Perk::purchasedCount, "times bought (play only)");
  f.Add("type", &Perk::type, "what buying it does");
  // PerkManager::Init resizes the level's copy to the number of resource kinds, which adds the
  // zeros and drops surplus amounts.
  f.Add("cost", &Perk::cost, "price, one amount per resource kind").OnePer("resource kinds", "missing amounts are 0");
  f.Add("minLevel", &Perk::minLevel, "lowest level number at which it can be bought");
  f.Add("minWave", &Perk::minWave, "lowest wave number at which it can be bought");
  f.Add("minPerkPoint", &Perk::minPerkPoint, "perks bought before it can be");
  f.Add("prereq", &Perk::prereq, "IDs of perks to buy first");
  f.Add("itemIDList", &Perk::itemIDList, "towers (prefabID), abilities (ID) or weapons (prefabID) it names");
  f.Add("itemID", &Perk::itemID, "single item id (not read in play)");
  f.Add("value", &Perk::value, "amount for the life and energy kinds");
  f.Add("valueAlt", &Perk::valueAlt, "upper bound of a random life gain");
  f.Add("valueRscList", &Perk::valueRscList, "amount per resource kind for the resource kinds")
      .OnePer("resource kinds", "missing amounts are 0");
  f.Add("stats", &Perk::stats, "stat bonuses for the tower and weapon kinds");
  f.Add("effects", &Perk::effects, "effect bonuses for the ability kinds");
  f.Add("HP", &Perk::HP, "tower hit-point bonus (fraction)");
  f.Add("HPRegen", &Perk::HPRegen, "tower hit-point regeneration bonus");
  f.Add("HPStagger", &Perk::HPStagger, "tower hit-point stagger bonus");
  f.Add("shield", &Perk::shield, "tower shield bonus");
  f.Add("shieldRegen", &Perk::shieldRegen, "tower shield regeneration bonus");
  f.Add("shieldStagger", &Perk::shieldStagger, "tower shield stagger bonus");
  f.Add("buildCost", &Perk::buildCost, "tower build price reduction (fraction)");
  f.Add("upgradeCost", &Perk::upgradeCost, "tower upgrade price reduction (fraction)");
  f.Add("abCost", &Perk::abCost, "ability energy cost reduction (fraction)");
  f.Add("abCooldown", &Perk::abCooldown, "ability cooldown reduction (fraction)");
  f.Add("abAOERadius", &Perk::abAOERadius, "ability radius bonus (fraction)");
  f.Add("desp", &Perk::desp, "description shown in the perk menu");
}

std::string Perk::IsAvailable() const {
  if (GameControl::GetLevelID() < minLevel) return "Unlocked at level " + std::to_string(minLevel);
  // Wave IDs count from 0 and wave numbers from 1: ID 4 is wave 5, and ID -1 is raised to wave 1.
  // Without an engine or targets the wave stays 0, so a perk with minWave 1 is refused.
  int wave = 0;
  if (platform::Engine* engine = platform::EngineBinding::Bound())
    if (PerkTargets* targets = PerkTargets::Of(*engine)) wave = std::max(targets->CurrentWaveID() + 1, 1);
  if (wave < minWave) return "Unlocked at Wave " + std::to_string(minWave);
  if (PerkManager::GetPerkPoint() < minPerkPoint) return "Insufficient perk point";
  // PerkManager::PurchasePerk strikes bought perks from this list, so whatever is left is still
  // owed.
  if (!prereq.empty()) {
    std::string text = "Require: ";
    bool first = true;
    for (int id : prereq) {
      const Perk* other = PerkManager::GetPerk(id);
      if (!other) continue;
      if (!first) text += ", ";
      text += other->name;
      first = false;
    }
    return text;
  }
  return "";
}

std::string Perk::Purchase(bool useRsc) {
  if (purchased) return "Purchased";
  if (useRsc) {
    // A negative result means the price can be paid; otherwise it is the index of the kind that
    // falls short.
    const int shortOf = ResourceManager::HasSufficientResource(cost);
    if (shortOf >= 0) {
      const auto& kinds = ResourceManager::GetResourceList();
      const std::string kind = shortOf < static_cast<int>(kinds.size()) ? kinds[static_cast<std::size_t>(shortOf)].name : "";
      return "Insufficient " + kind;
    }
    // Payment comes after the last refusal, so a refused purchase costs nothing.
    ResourceManager::SpendResource(cost);
  }
  // A repeatable perk never gets this flag, so the test at the top lets it through again.
  if (!repeatable) purchased = true;
  purchasedCount += 1;
  return "";
}

}  // namespace vessar
