/*
 * Makes AbilityManager known to the global field registry through one registration call.
 */
#include "abilities/AbilityComponents.h"

#include "abilities/AbilityManager.h"
#include "platform/FieldRegistry.h"

namespace vessar {

void RegisterAbilityComponents() {
  platform::FieldRegistry::Global().RegisterComponent<AbilityManager>();
}

}  // namespace vessar
