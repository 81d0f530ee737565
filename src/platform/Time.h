#pragma once
// The clocks of one engine. Game time follows the time scale (0 pauses, above 1 fast-forwards);
// real time does not. Inside a fixed step `frameDelta` reads the fixed step length.
#include <cstdint>

namespace vessar::platform {

struct Time {
  double time = 0.0;         // game time since start, seconds
  double realTime = 0.0;     // real time since start, seconds
  float frameDelta = 0.0f;    // game time of this frame (the fixed step inside a fixed step)
  float realDelta = 0.0f;
  float fixedStep = 0.02f;
  float timeScale = 1.0f;
  std::int64_t frameCount = 0;
  std::int64_t fixedStepCount = 0;
  bool inFixedStep = false;

  static constexpr float kMaxFrameDelta = 1.0f / 3.0f;
};

}  // namespace vessar::platform
