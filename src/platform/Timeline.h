#pragma once
// The engine's own state that a level's play depends on besides its scene: the clocks and both
// random streams. Taken when a level comes alive and given back to an engine, it lets a level be
// played again from its start in another engine, whatever that engine ran before.
#include "platform/Random.h"
#include "platform/Time.h"

namespace vessar::platform {

struct Timeline {
  Time time;
  double fixedTime = 0.0;         // the fixed steps' clock
  double fixedAccumulator = 0.0;  // scaled time not yet spent on fixed steps
  Random::State play{};           // Engine::random()
  Random::State look{};           // Engine::presentationRandom()
};

}  // namespace vessar::platform
