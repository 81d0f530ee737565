#pragma once
// What a support unit grants to the units around it.
#include "platform/FieldList.h"

namespace vessar {

struct Buff {
  int effectID = 0;           // instanceID of the tower whose stat block holds this record
  float damageBuff = 0.0f;    // added to the damage multiplier
  float cooldownBuff = 0.0f;  // subtracted from the cooldown multiplier
  float rangeBuff = 0.0f;     // added to the range multiplier
  float criticalBuff = 0.0f;  // added to the critical chance
  float hitBuff = 0.0f;       // added to the hit chance
  float dodgeBuff = 0.0f;     // added to the dodge chance
  float regenHP = 0.0f;       // hit points restored per second

  // Set at run time by the granting unit, never authored: a granted buff is identified by who
  // granted it and at which level, so two support units of equal numbers are two entries.
  const void* grantor = nullptr;
  int grantLevel = 0;

  Buff Clone() const { return *this; }
  // Whether `other` is the same grant (or, for buffs no unit granted, the same values).
  bool SameGrant(const Buff& other) const {
    if (grantor || other.grantor) return grantor == other.grantor && grantLevel == other.grantLevel;
    return *this == other;
  }

  friend bool operator==(const Buff&, const Buff&) = default;

  static void DescribeFields(platform::FieldList<Buff>& f) {
    f.Add("effectID", &Buff::effectID, "effect identity; the same one does not stack");
    f.Add("damageBuff", &Buff::damageBuff, "damage bonus, fraction");
    f.Add("cooldownBuff", &Buff::cooldownBuff, "cooldown reduction, fraction");
    f.Add("rangeBuff", &Buff::rangeBuff, "range bonus, fraction");
    f.Add("criticalBuff", &Buff::criticalBuff, "critical chance bonus");
    f.Add("hitBuff", &Buff::hitBuff, "hit chance bonus");
    f.Add("dodgeBuff", &Buff::dodgeBuff, "dodge chance bonus");
    f.Add("regenHP", &Buff::regenHP, "hit points regained per second");
  }
};

}  // namespace vessar
