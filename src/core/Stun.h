#pragma once
// Stun that an attack may apply to its victim.
#include "platform/FieldList.h"

namespace vessar::platform {
class Random;
}  // namespace vessar::platform

namespace vessar {

struct Stun {
  float chance = 0.0f;
  float duration = 0.0f;  // seconds

  Stun() = default;
  Stun(float c, float dur) : chance(c), duration(dur) {}

  bool IsValid() const { return duration > 0.0f && chance > 0.0f; }
  // Draws only when the stun would last at all, so a zero-length stun costs no random number.
  bool IsApplicable(platform::Random& random) const;
  Stun Clone() const { return *this; }

  static void DescribeFields(platform::FieldList<Stun>& f) {
    f.Add("chance", &Stun::chance, "chance (0-1) to stun").AtLeast(0);
    f.Add("duration", &Stun::duration, "seconds the stun lasts").AtLeast(0);
  }
};

}  // namespace vessar
