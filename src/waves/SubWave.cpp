/*
 * Copies a sub-wave and publishes its fields with their limits. SpawnManager reads the values:
 * count and timing drive its sub-wave routine, and the first three overrides replace template
 * stats on each creep it spawns.
 */
#include "waves/SubWave.h"

#include "paths/PathTD.h"
#include "waves/UnitCreep.h"

namespace vessar {

SubWave SubWave::Clone() const {
  // The lists become independent copies, while the references still name the same template and
  // path.
  SubWave copy = *this;
  copy.overrideValue.clear();
  return copy;
}

void SubWave::DescribeFields(platform::FieldList<SubWave>& f) {
  f.Add("unit", &SubWave::unit, "creep template to spawn").Carries<UnitCreep>();
  f.Add("unitC", &SubWave::unitC, "the template's creep component; found from unit when none");
  f.Add("count", &SubWave::count, "creeps spawned").AtLeast(0);
  // With delay 5, interval 2 and count 3, the creeps come 5, 7 and 9 s after the start.
  f.Add("interval", &SubWave::interval, "seconds between two spawns").AtLeast(0);
  f.Add("delay", &SubWave::delay, "seconds from the wave's start to the first spawn").AtLeast(0);
  f.Add("path", &SubWave::path, "path to spawn on; none: the spawn manager's defaultPath");
  // Both 0 and the default of -1 leave the template's value in place.
  f.Add("overrideHP", &SubWave::overrideHP, "above 0: replaces the template's hit points");
  f.Add("overrideShield", &SubWave::overrideShield, "above 0: replaces the template's shield");
  f.Add("overrideMoveSpd", &SubWave::overrideMoveSpd, "above 0: replaces the template's move speed");
  f.Add("overrideLifeCost", &SubWave::overrideLifeCost, "carried; not applied at spawn");
  f.Add("overrideScoreCost", &SubWave::overrideScoreCost, "carried; not applied at spawn");
  f.Add("overrideValue", &SubWave::overrideValue, "carried; not applied at spawn");
  f.Add("overrideValueMin", &SubWave::overrideValueMin, "carried; not applied at spawn");
  f.Add("overrideValueMax", &SubWave::overrideValueMax, "carried; not applied at spawn");
}

}  // namespace vessar
