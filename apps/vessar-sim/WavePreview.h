#pragma once
// `vessar-sim --waves`: a dry run of a level's waves. Loads the scene, brings the level up
// without playing a second of it, and prints each path's length, then per wave what spawns
// (kind, count, hit points, shield, speed, path, travel time), when, and the reward by resource
// name, as the wave forecast (waves/WaveForecast.h) tells them: authored waves as written,
// generated ones as the generator will make them in play on that seed. Printing only.
#include <iosfwd>

#include "SimRun.h"

namespace vessar::sim {

class WavePreview {
 public:
  // `generated`: how many waves to show of a level that generates them without end.
  static int Run(const SimOptions& options, int generated, std::ostream& out, std::ostream& err);
};

}  // namespace vessar::sim
