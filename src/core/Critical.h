#pragma once
// Critical-hit rule of a stat block.
#include "platform/FieldList.h"

namespace vessar {

struct Critical {
  float chance = 0.0f;         // chance that an attack is critical
  float dmgMultiplier = 0.0f;  // factor applied to a critical attack's damage

  Critical Clone() const { return *this; }

  static void DescribeFields(platform::FieldList<Critical>& f) {
    f.Add("chance", &Critical::chance, "chance (0-1) of a critical hit").AtLeast(0);
    f.Add("dmgMultiplier", &Critical::dmgMultiplier, "damage multiplier of a critical hit");
  }
};

}  // namespace vessar
