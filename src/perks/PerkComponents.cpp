#include "perks/PerkComponents.h"

#include "core/LevelBringUp.h"
#include "perks/PerkDB.h"
#include "perks/PerkManager.h"
#include "platform/Engine.h"
#include "platform/FieldRegistry.h"

namespace vessar {

void RegisterPerkComponents() {
  platform::FieldRegistry& registry = platform::FieldRegistry::Global();
  registry.RegisterComponent<PerkManager>();
  registry.RegisterComponent<PerkDB>();
  registry.RegisterRecord<Perk>("Perk");
  // Every perk manager of the scene initialises: a second one removes itself there.
  LevelBringUp::Add(LevelBringUp::kPerks, "perks", [](platform::Engine& engine) {
    for (PerkManager* perks : engine.All<PerkManager>(/*includeInactive=*/true)) perks->Init();
  });
}

}  // namespace vessar
