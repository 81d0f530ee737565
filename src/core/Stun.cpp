/*
 * Decides with one random draw whether a stun of positive length applies.
 */
#include "core/Stun.h"

#include "platform/Random.h"

namespace vessar {

bool Stun::IsApplicable(platform::Random& random) const {
  if (duration <= 0.0f) return false;
  return random.Value() < chance;
}

}  // namespace vessar
