/*
 * Copies one part of a wave and describes its fields, with their bounds and advice, to the
 * platform's field list.
 */
#include "waves/SubWave.h"

#include "paths/PathTD.h"
#include "waves/UnitCreep.h"

namespace vessar {

// Copies the whole struct first, so a field added to SubWave later is carried over without a
// change here.
SubWave SubWave::Clone() const {
  SubWave copy = *this;
  // Only this list is emptied: with {5} in all three value lists, the copy keeps {5} in
  // overrideValueMin and overrideValueMax.
  copy.overrideValue.clear();
  return copy;
}

void SubWave::DescribeFields(platform::FieldList<SubWave>& f) {
  f.Add("unit", &SubWave::unit, "creep template to spawn").Carries<UnitCreep>();
  f.Add("unitC", &SubWave::unitC, "the template's creep component; found from unit when none");
  // Zero meets the AtLeast bound but not the SaneAbove one, whose message says what to do about
  // it.
  f.Add("count", &SubWave::count, "creeps spawned")
      .AtLeast(0)
      .SaneAbove(0, "the sub-wave spawns nothing; give it 1 or more creeps, or remove it");
  f.Add("interval", &SubWave::interval, "seconds between two spawns").AtLeast(0);
  f.Add("delay", &SubWave::delay, "seconds from the wave's start to the first spawn").AtLeast(0);
  f.Add("path", &SubWave::path, "path to spawn on; none: the spawn manager's defaultPath");
  // No lower bound here, because the default of -1, like 0, means the template's value stays.
  f.Add("overrideHP", &SubWave::overrideHP, "above 0: replaces the template's hit points")
      .SaneAtMost(1e6, "no tower can wear it down in a level; write the hit points a creep should have, or 0 to keep the template's");
  f.Add("overrideShield", &SubWave::overrideShield, "above 0: replaces the template's shield")
      .SaneAtMost(1e6, "no tower can wear it down in a level; write a smaller shield, or 0 to keep the template's");
  // The ceiling matches the one on UnitCreep's moveSpeed, the value this replaces.
  f.Add("overrideMoveSpd", &SubWave::overrideMoveSpd, "above 0: replaces the template's move speed")
      .SaneAtMost(1e6, "the creep reaches the end at once (a travel time of 0); write units per second, e.g. 3, or 0 to keep the template's");
  f.Add("overrideLifeCost", &SubWave::overrideLifeCost, "carried; not applied at spawn");
  f.Add("overrideScoreCost", &SubWave::overrideScoreCost, "carried; not applied at spawn");
  f.Add("overrideValue", &SubWave::overrideValue, "carried; not applied at spawn");
  f.Add("overrideValueMin", &SubWave::overrideValueMin, "carried; not applied at spawn");
  f.Add("overrideValueMax", &SubWave::overrideValueMax, "carried; not applied at spawn");
}

}  // namespace vessar
