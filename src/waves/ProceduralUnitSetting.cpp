/*
 * Publishes the fields of one creep kind for the wave generator; each stat is a rule evaluated for
 * a wave number, not a fixed value.
 */
#include "waves/ProceduralUnitSetting.h"

#include "waves/UnitCreep.h"

namespace vessar {

void ProceduralUnitSetting::DescribeFields(platform::FieldList<ProceduralUnitSetting>& f) {
  f.Add("unit", &ProceduralUnitSetting::unit, "creep template of this kind").Carries<UnitCreep>();
  f.Add("unitC", &ProceduralUnitSetting::unitC, "the template's creep component; found from unit when none");
  f.Add("enabled", &ProceduralUnitSetting::enabled, "the generator may use this kind");
  f.Add("minWave", &ProceduralUnitSetting::minWave, "first wave number (from 1) it may appear in").AtLeast(0);
  f.Add("HP", &ProceduralUnitSetting::HP, "hit points by wave");
  // With the default rule, wave 0 computes 0 and the rule's minimum of 1 lifts it to 1.
  f.Add("shield", &ProceduralUnitSetting::shield, "shield by wave");
  f.Add("speed", &ProceduralUnitSetting::speed, "move speed by wave");
  f.Add("interval", &ProceduralUnitSetting::interval, "seconds between spawns by wave");
}

}  // namespace vessar
