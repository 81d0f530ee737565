#include "waves/ProceduralUnitSetting.h"

#include "waves/UnitCreep.h"

namespace vessar {

void ProceduralUnitSetting::DescribeFields(platform::FieldList<ProceduralUnitSetting>& f) {
  f.Add("unit", &ProceduralUnitSetting::unit);
  f.Add("unitC", &ProceduralUnitSetting::unitC);
  f.Add("enabled", &ProceduralUnitSetting::enabled);
  f.Add("minWave", &ProceduralUnitSetting::minWave);
  f.Add("HP", &ProceduralUnitSetting::HP);
  f.Add("shield", &ProceduralUnitSetting::shield);
  f.Add("speed", &ProceduralUnitSetting::speed);
  f.Add("interval", &ProceduralUnitSetting::interval);
}

}  // namespace vessar
