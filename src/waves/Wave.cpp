#include "waves/Wave.h"

#include <algorithm>
#include <limits>

namespace vessar {

float Wave::CalculateSpawnDuration() const {
  if (subWaveList.empty()) return 0.0f;
  float longest = std::numeric_limits<float>::lowest();
  for (const SubWave& sub : subWaveList)
    longest = std::max(longest, sub.delay + sub.interval * static_cast<float>(sub.count - 1));
  return longest;
}

void Wave::DescribeFields(platform::FieldList<Wave>& f) {
  f.Add("waveID", &Wave::waveID);
  f.Add("subWaveList", &Wave::subWaveList);
  f.Add("lifeGain", &Wave::lifeGain);
  f.Add("energyGain", &Wave::energyGain);
  f.Add("scoreGain", &Wave::scoreGain);
  f.Add("rscGainList", &Wave::rscGainList);
  f.Add("duration", &Wave::duration);
}

}  // namespace vessar
