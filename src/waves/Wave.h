#pragma once
// A wave: sub-waves that start together, the rewards for clearing it, and its run-time counts.
#include <vector>

#include "platform/FieldList.h"
#include "waves/SubWave.h"

namespace vessar {

struct Wave {
  int waveID = -1;  // set by the spawn manager
  std::vector<SubWave> subWaveList = std::vector<SubWave>(1);
  int lifeGain = 0;
  int energyGain = 0;
  int scoreGain = 100;  // carried; not read by the game logic
  std::vector<int> rscGainList;
  float duration = 10.0f;  // start of this wave to the start of the next, continuous mode

  // Run-time.
  int activeUnitCount = 0;
  bool spawned = false;
  bool cleared = false;
  int subWaveSpawnedCount = 0;

  // The latest delay + interval * (count - 1) over the sub-waves; 0 without sub-waves.
  float CalculateSpawnDuration() const;

  static void DescribeFields(platform::FieldList<Wave>& f);
};

}  // namespace vessar
