/*
 * Hands the weapon, weapon database and first-person control classes to the global field registry
 * in one call, through a template per type.
 */
#include "fps/FPSComponents.h"

#include "fps/FPSControl.h"
#include "fps/FPSWeapon.h"
#include "fps/FPSWeaponDB.h"
#include "platform/FieldRegistry.h"

namespace vessar {

void RegisterFPSComponents() {
  platform::FieldRegistry::Global().RegisterComponent<FPSWeapon>();
  platform::FieldRegistry::Global().RegisterComponent<FPSWeaponDB>();
  platform::FieldRegistry::Global().RegisterComponent<FPSControl>();
}

}  // namespace vessar
