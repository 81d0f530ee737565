/*
 * Tests the remaining health share, then rolls the chance; 0 of 0 HP gives NaN and is refused.
 */
#include "core/InstantKill.h"

#include "platform/Random.h"

namespace vessar {

bool InstantKill::IsApplicable(float HP, float fullHP, platform::Random& random) const {
  if (!(HP / fullHP <= HPThreshold)) return false;
  return random.Value() < chance;
}

}  // namespace vessar
