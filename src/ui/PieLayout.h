#pragma once
// Where the build menu's buttons sit when they fan out as a pie around the tapped build point:
// one above it, two side by side, three or more on a circle of radius 0.35 × n × 50 over 240
// degrees, leaving a 120-degree gap centred straight below the point (so the finger that tapped
// does not hide them). Positions are in interface units around the point's interface position.
#include <vector>

#include "platform/Math.h"

namespace vessar {

class PieLayout {
 public:
  static constexpr float kCutoffDegrees = 120.0f;
  static constexpr float kSize = 50.0f;

  // Fills `out` with `count` positions around `centre` (cleared first; nothing for count < 1).
  static void Positions(const platform::Vec3& centre, int count, std::vector<platform::Vec3>& out);
  static float Radius(int count) { return 0.35f * static_cast<float>(count) * kSize; }
};

}  // namespace vessar
