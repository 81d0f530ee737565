/*
 * Finds when a wave's last creep is due and describes the wave's fields to the field list. The
 * generator builds a wave's duration on that time, so it sets the sub-waves' counts first.
 */
#include "waves/Wave.h"

#include <algorithm>
#include <limits>

namespace vessar {

float Wave::CalculateSpawnDuration() const {
  if (subWaveList.empty()) return 0.0f;
  float longest = std::numeric_limits<float>::lowest();
  // Creeps stand one interval apart, so count creeps span count - 1 gaps: delay 2, interval 0.5
  // and count 5 give 2 + 0.5 * 4 = 4.
  for (const SubWave& sub : subWaveList)
    longest = std::max(longest, sub.delay + sub.interval * static_cast<float>(sub.count - 1));
  return longest;
}

void Wave::DescribeFields(platform::FieldList<Wave>& f) {
  f.Add("waveID", &Wave::waveID, "index of the wave; set by the game");
  f.Add("subWaveList", &Wave::subWaveList, "sub-waves, all starting with the wave")
      .SaneEntries(1, "the wave spawns nothing: it starts and clears at once and pays its reward; add a sub-wave or remove the wave");
  f.Add("lifeGain", &Wave::lifeGain, "lives gained when the wave is cleared");
  f.Add("energyGain", &Wave::energyGain, "energy gained when the wave is cleared");
  f.Add("scoreGain", &Wave::scoreGain, "carried; not read by the game");
  f.Add("rscGainList", &Wave::rscGainList, "resources gained when the wave is cleared, one per resource kind").OnePer("resource kinds", "the wave's reward is not paid");
  f.Add("duration", &Wave::duration, "Continous mode: seconds from this wave's start to the next one's").AtLeast(0);
}

}  // namespace vessar
