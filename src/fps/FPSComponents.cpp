#include "fps/FPSComponents.h"

#include "fps/FPSWeapon.h"
#include "fps/FPSWeaponDB.h"
#include "platform/FieldRegistry.h"

namespace vessar {

void RegisterFPSComponents() {
  platform::FieldRegistry::Global().RegisterComponent<FPSWeapon>();
  platform::FieldRegistry::Global().RegisterComponent<FPSWeaponDB>();
}

}  // namespace vessar
