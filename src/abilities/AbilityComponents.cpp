/*
 * Makes the ability types known to the field registry and adds the level start-up step that runs
 * AbilityManager::Init.
 */
#include "abilities/AbilityComponents.h"

#include "abilities/AbilityDB.h"
#include "abilities/AbilityManager.h"
#include "core/LevelBringUp.h"
#include "platform/Engine.h"
#include "platform/FieldRegistry.h"

namespace vessar {

void RegisterAbilityComponents() {
  platform::FieldRegistry& registry = platform::FieldRegistry::Global();
  registry.RegisterComponent<AbilityManager>();
  registry.RegisterComponent<AbilityDB>();
  registry.RegisterRecord<Ability>("Ability");
  LevelBringUp::Add(LevelBringUp::kAbilities, "abilities", [](platform::Engine& engine) {
    // Inactive objects are searched too, and a level with no ability manager skips the step.
    if (auto* abilities = engine.First<AbilityManager>(/*includeInactive=*/true)) abilities->Init();
  });
}

}  // namespace vessar
