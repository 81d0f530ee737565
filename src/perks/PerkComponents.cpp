/*
 * Adds the perk component type to the registry shared by the process.
 */
#include "perks/PerkComponents.h"

#include "perks/PerkManager.h"
#include "platform/FieldRegistry.h"

namespace vessar {

void RegisterPerkComponents() {
  platform::FieldRegistry::Global().RegisterComponent<PerkManager>();
}

}  // namespace vessar
