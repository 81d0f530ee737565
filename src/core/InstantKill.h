#pragma once
// Execution of weakened victims.
#include "platform/FieldList.h"

namespace vessar::platform {
class Random;
}  // namespace vessar::platform

namespace vessar {

struct InstantKill {
  float chance = 0.0f;
  float HPThreshold = 0.0f;  // fraction of full HP at or below which the victim can be killed outright

  InstantKill() = default;
  InstantKill(float c, float th) : chance(c), HPThreshold(th) {}

  bool IsValid() const { return HPThreshold > 0.0f && chance > 0.0f; }
  // Draws only once the threshold holds.
  bool IsApplicable(float HP, float fullHP, platform::Random& random) const;
  InstantKill Clone() const { return *this; }

  static void DescribeFields(platform::FieldList<InstantKill>& f) {
    f.Add("chance", &InstantKill::chance, "chance (0-1) of an instant kill").AtLeast(0);
    f.Add("HPThreshold", &InstantKill::HPThreshold, "share of hit points below which it can happen");
  }
};

}  // namespace vessar
