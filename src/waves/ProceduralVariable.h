#pragma once
// A generator rule that grows linearly with the wave number, with a random deviation and clamps.
#include "platform/FieldList.h"

namespace vessar::platform {
class Random;
}  // namespace vessar::platform

namespace vessar {

struct ProceduralVariable {
  float startValue = 5.0f;
  float incMultiplier = 1.0f;
  float devMultiplier = 0.2f;  // 0.2 = +-20 %
  float minValue = 1.0f;
  float maxValue = 50.0f;

  ProceduralVariable() = default;
  ProceduralVariable(float val1, float val2) : startValue(val1), maxValue(val2) {}

  // (startValue + incMultiplier * waveID) * (1 + d), d drawn in [-dev, dev], then clamped.
  float GetValueAtWave(int waveID, platform::Random& random) const;

  static void DescribeFields(platform::FieldList<ProceduralVariable>& f);
};

}  // namespace vessar
