#pragma once
// Damage over time.
#include "platform/FieldList.h"

namespace vessar {

struct Dot {
  int effectID = 0;        // instanceID of the tower whose stat block holds this record
  float duration = 0.0f;   // total length, seconds
  float interval = 0.0f;   // seconds between two ticks
  float value = 0.0f;      // damage of each tick

  Dot() = default;
  Dot(float dur, float i, float val) : duration(dur), interval(i), value(val) {}

  // Not rounded to whole ticks: a dot counts as present wherever this is above 0.
  float GetTotalDamage() const { return duration / interval * value; }
  Dot Clone() const { return *this; }

  static void DescribeFields(platform::FieldList<Dot>& f) {
    f.Add("effectID", &Dot::effectID, "effect identity; the same one does not stack");
    f.Add("duration", &Dot::duration, "seconds the damage over time lasts").AtLeast(0);
    f.Add("interval", &Dot::interval, "seconds between two ticks").AtLeast(0);
    f.Add("value", &Dot::value, "damage per tick");
  }
};

}  // namespace vessar
