#include "waves/SubWave.h"

#include "paths/PathTD.h"
#include "waves/UnitCreep.h"

namespace vessar {

SubWave SubWave::Clone() const {
  SubWave copy = *this;
  copy.overrideValue.clear();
  return copy;
}

void SubWave::DescribeFields(platform::FieldList<SubWave>& f) {
  f.Add("unit", &SubWave::unit);
  f.Add("unitC", &SubWave::unitC);
  f.Add("count", &SubWave::count);
  f.Add("interval", &SubWave::interval);
  f.Add("delay", &SubWave::delay);
  f.Add("path", &SubWave::path);
  f.Add("overrideHP", &SubWave::overrideHP);
  f.Add("overrideShield", &SubWave::overrideShield);
  f.Add("overrideMoveSpd", &SubWave::overrideMoveSpd);
  f.Add("overrideLifeCost", &SubWave::overrideLifeCost);
  f.Add("overrideScoreCost", &SubWave::overrideScoreCost);
  f.Add("overrideValue", &SubWave::overrideValue);
  f.Add("overrideValueMin", &SubWave::overrideValueMin);
  f.Add("overrideValueMax", &SubWave::overrideValueMax);
}

}  // namespace vessar
