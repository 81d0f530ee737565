/*
 * Adds FPSWeapon to the global field registry, where lookups by type name find it.
 */
#include "fps/FPSComponents.h"

#include "fps/FPSWeapon.h"
#include "platform/FieldRegistry.h"

namespace vessar {

void RegisterFPSComponents() {
  platform::FieldRegistry::Global().RegisterComponent<FPSWeapon>();
}

}  // namespace vessar
