#include "waves/ProceduralVariable.h"

#include "platform/Random.h"

namespace vessar {

float ProceduralVariable::GetValueAtWave(int waveID, platform::Random& random) const {
  const float d = random.Range(-devMultiplier, devMultiplier);
  const float v = (startValue + incMultiplier * static_cast<float>(waveID)) * (1.0f + d);
  if (v < minValue) return minValue;
  if (v > maxValue) return maxValue;
  return v;
}

void ProceduralVariable::DescribeFields(platform::FieldList<ProceduralVariable>& f) {
  f.Add("startValue", &ProceduralVariable::startValue);
  f.Add("incMultiplier", &ProceduralVariable::incMultiplier);
  f.Add("devMultiplier", &ProceduralVariable::devMultiplier);
  f.Add("minValue", &ProceduralVariable::minValue);
  f.Add("maxValue", &ProceduralVariable::maxValue);
}

}  // namespace vessar
