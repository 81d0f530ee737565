#pragma once
// How bonus terms raise a stat block's values: one formula for units (their buffs, abilities
// and, for towers, perks) and first-person weapons (their perks). A term is a fraction, and a
// term that lowers a value is negative. Terms are added in the order given: that order fixes the
// sum's rounding, which every seeded run depends on.
#include <algorithm>

namespace vessar {

// A cooldown or reload never drops below this many seconds, whatever the bonuses.
inline constexpr float kShortestCooldown = 0.05f;

// value × (1 + t1 + t2 + ...): damage, range, hit points, durations.
template <class... Terms>
float Scaled(float value, Terms... terms) {
  return value * (1.0f + ... + terms);
}
// value + t1 + t2 + ...: chances and multipliers, which bonuses add to.
template <class... Terms>
float Raised(float value, Terms... terms) {
  return (value + ... + terms);
}
// Scaled, and never below 0: an attack never heals, a range never turns inside out.
template <class... Terms>
float ScaledAtLeastZero(float value, Terms... terms) {
  return std::max(0.0f, Scaled(value, terms...));
}
// Scaled, and never below kShortestCooldown.
template <class... Terms>
float ScaledCooldown(float value, Terms... terms) {
  return std::max(kShortestCooldown, Scaled(value, terms...));
}

}  // namespace vessar
