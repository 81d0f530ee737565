#pragma once
// Reports a level as it plays, from the hub's events: each wave started and cleared, every
// change of life and resources, and the end ("Level Cleared!" or "Level Lost"), which also ends
// the run. It only listens; the game never depends on it.
#include <cstdint>
#include <string>
#include <vector>

#include "SimReport.h"

namespace vessar::platform {
class Engine;
}

namespace vessar::sim {

class LevelReporter {
 public:
  LevelReporter(const platform::Engine& engine, SimReport& report);
  ~LevelReporter();
  LevelReporter(const LevelReporter&) = delete;
  LevelReporter& operator=(const LevelReporter&) = delete;

  // The level's totals, for the report's summary.
  void Summarize(SimReport& report) const;

 private:
  void OnNewWave(int waveNumber);
  void OnWaveCleared(int waveIndex);
  void OnLife(int change);
  void OnResource(const std::vector<int>& changes);
  void OnGameOver(bool won);
  double Now() const;

  const platform::Engine& engine_;
  SimReport& report_;
  int wavesStarted_ = 0;
  int wavesCleared_ = 0;
  std::string result_;  // "" while the level runs
  std::uint64_t newWave_, waveCleared_, life_, resource_, gameOver_;
};

}  // namespace vessar::sim
