#pragma once
// Movement slow. It has no chance: a valid slow on a hit always applies unless the victim is immune.
#include "platform/FieldList.h"

namespace vessar {

struct Slow {
  int effectID = 0;              // instanceID of the tower whose stat block holds this record
  float duration = 0.0f;         // seconds
  float slowMultiplier = 0.0f;   // 0.3 = the victim moves at 30 % speed

  Slow() = default;
  Slow(float s, float dur) : duration(dur), slowMultiplier(s) {}

  bool IsValid() const { return duration > 0.0f && slowMultiplier > 0.0f; }
  Slow Clone() const { return *this; }

  friend bool operator==(const Slow&, const Slow&) = default;

  static void DescribeFields(platform::FieldList<Slow>& f) {
    f.Add("effectID", &Slow::effectID, "effect identity; the same one does not stack");
    f.Add("duration", &Slow::duration, "seconds the slow lasts").AtLeast(0);
    f.Add("slowMultiplier", &Slow::slowMultiplier, "speed multiplier while slowed (0.5: half speed)");
  }
};

}  // namespace vessar
