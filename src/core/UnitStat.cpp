#include "core/UnitStat.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace vessar {

const UnitStat& StatAt(const std::vector<UnitStat>& stats, int index) {
  static const UnitStat kDefault;
  if (stats.empty()) return kDefault;
  const int last = static_cast<int>(stats.size()) - 1;
  return stats[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

bool ClampStatIndex(const std::vector<UnitStat>& stats, int& index, std::string_view owner) {
  if (stats.empty()) {
    platform::Log::Warning(fmt::format("{}: /stats: no stat blocks; default stats are used", owner));
    index = 0;
    return false;
  }
  const int last = static_cast<int>(stats.size()) - 1;
  if (index >= 0 && index <= last) return true;
  const int clamped = std::clamp(index, 0, last);
  platform::Log::Warning(fmt::format("{}: /currentActiveStat: {} is outside the {} stat block(s); {} is used", owner,
                                     index, stats.size(), clamped));
  index = clamped;
  return false;
}

void UnitStat::DescribeFields(platform::FieldList<UnitStat>& f) {
  f.Add("damageMin", &UnitStat::damageMin);
  f.Add("damageMax", &UnitStat::damageMax);
  f.Add("cooldown", &UnitStat::cooldown);
  f.Add("clipSize", &UnitStat::clipSize);
  f.Add("reloadDuration", &UnitStat::reloadDuration);
  f.Add("range", &UnitStat::range);
  f.Add("minRange", &UnitStat::minRange);
  f.Add("aoeRadius", &UnitStat::aoeRadius);
  f.Add("hit", &UnitStat::hit);
  f.Add("shieldBreak", &UnitStat::shieldBreak);
  f.Add("shieldPierce", &UnitStat::shieldPierce);
  f.Add("damageShieldOnly", &UnitStat::damageShieldOnly);
  f.Add("crit", &UnitStat::crit);
  f.Add("stun", &UnitStat::stun);
  f.Add("slow", &UnitStat::slow);
  f.Add("dot", &UnitStat::dot);
  f.Add("instantKill", &UnitStat::instantKill);
  f.Add("buff", &UnitStat::buff);
  f.Add("rscGain", &UnitStat::rscGain);
  f.Add("cost", &UnitStat::cost);
  f.Add("buildDuration", &UnitStat::buildDuration);
  f.Add("unBuildDuration", &UnitStat::unBuildDuration);
  f.Add("shootObject", &UnitStat::shootObject);
  f.Add("effectObject", &UnitStat::effectObject);
  f.Add("autoDestroyEffect", &UnitStat::autoDestroyEffect);
  f.Add("effectDuration", &UnitStat::effectDuration);
  f.Add("useCustomDesp", &UnitStat::useCustomDesp);
  f.Add("desp", &UnitStat::desp);
}

void UnitStat::WarnNegativeMultipliers(const std::vector<UnitStat>& stats, const platform::SceneObject& owner,
                                       std::string_view component) {
  const std::string resource = platform::Resources::NameOf(owner);
  const std::string file = resource.empty() ? owner.name : platform::Resources::FileLabel(resource);
  for (std::size_t i = 0; i < stats.size(); ++i) {
    const float multiplier = stats[i].crit.dmgMultiplier;
    if (multiplier < 0.0f)
      platform::Log::Warning(fmt::format("{}: {} stats/{}/crit/dmgMultiplier is {}: a critical hit would heal, so "
                                         "it deals no damage",
                                         file, component, i, multiplier));
  }
}

}  // namespace vessar
