#include "core/Stun.h"

#include "platform/Random.h"

namespace vessar {

bool Stun::IsApplicable() const {
  if (duration <= 0.0f) return false;
  return platform::Random::Global().Value() < chance;
}

}  // namespace vessar
