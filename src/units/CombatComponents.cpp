#include "units/CombatComponents.h"

#include "platform/FieldRegistry.h"
#include "units/ShootObject.h"
#include "units/Unit.h"
#include "units/UnitTower.h"
#include "units/UnitAnimation.h"

namespace vessar {

void RegisterCombatComponents() {
  platform::FieldRegistry& registry = platform::FieldRegistry::Global();
  registry.RegisterComponent<Unit>();
  registry.RegisterComponent<UnitAnimation>();
  registry.RegisterComponent<ShootObject>();
  registry.RegisterComponent<UnitTower>();
}

}  // namespace vessar
