#pragma once
// One headless run: loads a scene, plays it at full speed for a number of game seconds or until
// the game asks to stop (platform/SimControl), and fills a report.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "SimReport.h"

namespace vessar::sim {

struct SimOptions {
  std::string scene;
  std::string assets;  // the resource folder
  std::uint64_t seed = 1;
  double seconds = 600.0;
  std::string report = "text";  // or "json"
  // Listen to floating combat numbers as the desktop game's panel does, and count them in the
  // summary; the play is the same either way.
  bool floatingTexts = false;
};

// Exit codes of the runner.
inline constexpr int kExitOk = 0;
inline constexpr int kExitStartupFault = 2;

// Plays the run; the report goes to `out`, start-up faults to `err`. Returns the exit code.
int RunSim(const SimOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vessar::sim
