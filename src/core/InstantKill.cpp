#include "core/InstantKill.h"

#include "platform/Random.h"

namespace vessar {

bool InstantKill::IsApplicable(float HP, float fullHP) const {
  if (!(HP / fullHP <= HPThreshold)) return false;
  return platform::Random::Global().Value() < chance;
}

}  // namespace vessar
