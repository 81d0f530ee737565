#include "units/CombatComponents.h"

#include "platform/FieldRegistry.h"
#include "units/Unit.h"
#include "units/UnitAnimation.h"

namespace vessar {

void RegisterCombatComponents() {
  platform::FieldRegistry& registry = platform::FieldRegistry::Global();
  registry.RegisterComponent<Unit>();
  registry.RegisterComponent<UnitAnimation>();
}

}  // namespace vessar
