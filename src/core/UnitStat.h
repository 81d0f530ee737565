#pragma once
// One level of a unit's or first-person weapon's stats. A stat block shared by a template is
// never changed in place: whoever needs a private or perk-modified copy clones it.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/Buff.h"
#include "core/Critical.h"
#include "core/Dot.h"
#include "core/InstantKill.h"
#include "core/Slow.h"
#include "core/Stun.h"
#include "platform/FieldList.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace vessar {

struct UnitStat {
  float damageMin = 5.0f;
  float damageMax = 6.0f;
  float cooldown = 1.0f;
  float clipSize = -1.0f;       // first-person weapons only
  float reloadDuration = 2.0f;  // first-person weapons only
  float range = 10.0f;
  float minRange = 0.0f;
  float aoeRadius = 0.0f;       // 0 = single target
  float hit = 0.0f;
  float shieldBreak = 0.0f;
  float shieldPierce = 0.0f;
  bool damageShieldOnly = false;
  Critical crit;
  Stun stun;
  Slow slow;
  Dot dot;
  InstantKill instantKill;
  vessar::Buff buff;
  std::vector<int> rscGain;  // per resource kind, per pulse of a resource tower
  std::vector<int> cost;     // per resource kind, to build or upgrade to this level
  float buildDuration = 1.0f;
  float unBuildDuration = 1.0f;
  platform::Ref<platform::SceneObject> shootObject;   // template; none: the unit's default
  platform::Ref<platform::SceneObject> effectObject;  // template spawned on each pulse
  bool autoDestroyEffect = true;
  float effectDuration = 1.5f;
  bool useCustomDesp = false;
  std::string desp;

  // A value copy: the sub-records and lists are the copy's own.
  UnitStat Clone() const { return *this; }

  static void DescribeFields(platform::FieldList<UnitStat>& f);

  // Warns, naming the template's file and the component, of every block whose critical
  // multiplier is negative: such a hit would heal, so attacks count it as no damage and the
  // author is told when the template is loaded.
  static void WarnNegativeMultipliers(const std::vector<UnitStat>& stats, const platform::SceneObject& owner,
                                      std::string_view component);
};

// The block stats of an empty list read as.
const UnitStat& DefaultStat();
// The block at `index`, the nearest block when content names a level the list lacks, and a
// default block when the list is empty; never an access outside the list. Inline: a turret's aim
// reads its active block every step.
inline const UnitStat& StatAt(const std::vector<UnitStat>& stats, int index) {
  if (stats.empty()) return DefaultStat();
  const int last = static_cast<int>(stats.size()) - 1;
  return stats[static_cast<std::size_t>(std::clamp(index, 0, last))];
}
// Brings an active-stat index that content gave into the list, with a warning naming `owner`
// (e.g. "Unit on 'Cannon'"). Returns whether it was in the list already.
bool ClampStatIndex(const std::vector<UnitStat>& stats, int& index, std::string_view owner, bool needsStats = true);

}  // namespace vessar
