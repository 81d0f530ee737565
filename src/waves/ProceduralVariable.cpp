/*
 * Evaluates a linear rule over the wave number and publishes its parameters.
 */
#include "waves/ProceduralVariable.h"

#include "platform/Random.h"

namespace vessar {

float ProceduralVariable::GetValueAtWave(int waveID, platform::Random& random) const {
  const float d = random.Range(-devMultiplier, devMultiplier);
  // The deviation scales the whole sum: with the defaults, wave 10 and d = 0.1 give 15 * 1.1 =
  // 16.5. At wave 60 even the lowest draw gives 65 * 0.8 = 52, so the result is 50.
  const float v = (startValue + incMultiplier * static_cast<float>(waveID)) * (1.0f + d);
  if (v < minValue) return minValue;
  if (v > maxValue) return maxValue;
  return v;
}

void ProceduralVariable::DescribeFields(platform::FieldList<ProceduralVariable>& f) {
  f.Add("startValue", &ProceduralVariable::startValue, "value at wave 0");
  f.Add("incMultiplier", &ProceduralVariable::incMultiplier, "added per wave");
  f.Add("devMultiplier", &ProceduralVariable::devMultiplier, "random deviation, as a fraction (0.2: +-20 %)").AtLeast(0);
  f.Add("minValue", &ProceduralVariable::minValue, "least value");
  f.Add("maxValue", &ProceduralVariable::maxValue, "greatest value");
}

}  // namespace vessar
