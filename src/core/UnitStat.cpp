/*
 * Supplies the fallback and checking side of stat blocks: a shared default block, correction of an
 * active index that lies outside its list, the field descriptions with their limits, and a warning
 * about negative critical multipliers. Bad content is reported to the log and play continues with
 * a usable value. ClampStatIndex writes only to the caller's index, and the multiplier check
 * changes nothing.
 */
#include "core/UnitStat.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace vessar {

const UnitStat& DefaultStat() {
  // Built on first use and shared by all callers, so references to it stay valid until program
  // exit. It holds the member initialisers, such as damage 5 to 6 and range 10.
  static const UnitStat kDefault;
  return kDefault;
}

bool ClampStatIndex(const std::vector<UnitStat>& stats, int& index, std::string_view owner, bool needsStats) {
  if (stats.empty()) {
    // A creep that only walks never reads its stats: nothing to warn of.
    if (needsStats) platform::Log::Warning(fmt::format("{}: /stats: no stat blocks; default stats are used", owner));
    // Index 0 names no real block here, so the caller must still read through StatAt, which
    // returns the default block for an empty list.
    index = 0;
    return false;
  }
  // The size is made signed so that a negative index compares correctly. The list is not empty at
  // this point, so last is at least 0 and the clamp bounds are in order.
  const int last = static_cast<int>(stats.size()) - 1;
  if (index >= 0 && index <= last) return true;
  // With three blocks last is 2, so an index of 5 becomes 2 and -1 becomes 0.
  const int clamped = std::clamp(index, 0, last);
  platform::Log::Warning(fmt::format("{}: /currentActiveStat: {} is outside the {} stat block(s); {} is used", owner,
                                     index, stats.size(), clamped));
  // Overwritten only after the warning, which needs the value the content gave.
  index = clamped;
  return false;
}

void UnitStat::DescribeFields(platform::FieldList<UnitStat>& f) {
  f.Add("damageMin", &UnitStat::damageMin, "least damage per hit")
      .SaneAtMost(1e6, "one hit kills anything; write the damage a hit should do, e.g. 5 to 500");
  f.Add("damageMax", &UnitStat::damageMax, "most damage per hit")
      .SaneAtMost(1e6, "one hit kills anything; write the damage a hit should do, e.g. 5 to 500");
  f.Add("cooldown", &UnitStat::cooldown, "seconds between attacks")
      .AtLeast(0)
      .SaneAbove(0, "the unit attacks every step; write the seconds between attacks, e.g. 1");
  // No lower limit is set, because the default of -1 and every other value up to 0 mean that the
  // weapon does not reload.
  f.Add("clipSize", &UnitStat::clipSize, "shots before a reload; 0 or less: no reload");
  f.Add("reloadDuration", &UnitStat::reloadDuration, "seconds a reload takes").AtLeast(0);
  f.Add("range", &UnitStat::range, "attack range").AtLeast(0);
  f.Add("minRange", &UnitStat::minRange, "targets nearer than this are not attacked").AtLeast(0);
  f.Add("aoeRadius", &UnitStat::aoeRadius, "radius of area damage; 0: single target").AtLeast(0);
  f.Add("hit", &UnitStat::hit, "hit chance modifier");
  f.Add("shieldBreak", &UnitStat::shieldBreak, "chance to break the shield");
  f.Add("shieldPierce", &UnitStat::shieldPierce, "share of damage that bypasses the shield");
  f.Add("damageShieldOnly", &UnitStat::damageShieldOnly, "damages the shield only");
  f.Add("crit", &UnitStat::crit, "critical hits");
  f.Add("stun", &UnitStat::stun, "stuns");
  f.Add("slow", &UnitStat::slow, "slows");
  f.Add("dot", &UnitStat::dot, "damage over time");
  f.Add("instantKill", &UnitStat::instantKill, "instant kills");
  f.Add("buff", &UnitStat::buff, "buff given to units in range (support towers)");
  // Entries here and in cost are matched to resource kinds by position, so a list of another
  // length cannot be applied.
  f.Add("rscGain", &UnitStat::rscGain, "resources produced per cooldown (resource towers), one per resource kind").OnePer("resource kinds", "the tower produces nothing");
  f.Add("cost", &UnitStat::cost, "price to build or upgrade to this level, one per resource kind").OnePer("resource kinds", "the tower cannot be bought at this level");
  f.Add("buildDuration", &UnitStat::buildDuration, "seconds to build").AtLeast(0);
  f.Add("unBuildDuration", &UnitStat::unBuildDuration, "seconds to sell").AtLeast(0);
  f.Add("shootObject", &UnitStat::shootObject, "shoot object template of this level");
  f.Add("effectObject", &UnitStat::effectObject, "effect template spawned on attack");
  f.Add("autoDestroyEffect", &UnitStat::autoDestroyEffect, "the effect is returned after effectDuration");
  f.Add("effectDuration", &UnitStat::effectDuration, "seconds the effect stays");
  f.Add("useCustomDesp", &UnitStat::useCustomDesp, "show desp instead of the generated description");
  f.Add("desp", &UnitStat::desp, "description of this level");
}

void UnitStat::WarnNegativeMultipliers(const std::vector<UnitStat>& stats, const platform::SceneObject& owner,
                                       std::string_view component) {
  const std::string resource = platform::Resources::NameOf(owner);
  // An object without a resource name is labelled with its own name instead.
  const std::string file = resource.empty() ? owner.name : platform::Resources::FileLabel(resource);
  for (std::size_t i = 0; i < stats.size(); ++i) {
    const float multiplier = stats[i].crit.dmgMultiplier;
    // Zero passes without a warning. A second block with -0.5 is reported as stats/1, since blocks
    // are counted from 0.
    if (multiplier < 0.0f)
      platform::Log::Warning(fmt::format("{}: {} stats/{}/crit/dmgMultiplier is {}: a critical hit would heal, so "
                                         "it deals no damage",
                                         file, component, i, multiplier));
  }
}

}  // namespace vessar
