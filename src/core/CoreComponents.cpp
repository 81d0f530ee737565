#include "core/CoreComponents.h"

#include "core/CreepDB.h"
#include "core/DamageTable.h"
#include "core/DamageTableDB.h"
#include "core/FPSWeaponDB.h"
#include "core/GameControl.h"
#include "core/LevelBringUp.h"
#include "core/ResourceDB.h"
#include "core/ResourceManager.h"
#include "core/TowerDB.h"
#include "core/Vessar.h"
#include "platform/Engine.h"
#include "platform/FieldRegistry.h"

namespace vessar {

void RegisterCoreComponents() {
  platform::FieldRegistry& registry = platform::FieldRegistry::Global();
  registry.RegisterComponent<GameControl>();
  registry.RegisterComponent<ResourceManager>();
  registry.RegisterComponent<ResourceDB>();
  registry.RegisterComponent<CreepDB>();
  registry.RegisterComponent<DamageTable>();
  registry.RegisterComponent<DamageTableDB>();
  registry.RegisterComponent<TowerDB>();
  registry.RegisterComponent<FPSWeaponDB>();

  LevelBringUp::Add(LevelBringUp::kDatabases, "databases", [](platform::Engine&) { Vessar::InitDB(); });
  // A manager not active yet counts as present: the scene activates its objects one after the
  // other, and the game control may come first.
  LevelBringUp::Add(LevelBringUp::kResources, "resources", [](platform::Engine& engine) {
    if (auto* resources = engine.First<ResourceManager>(/*includeInactive=*/true)) resources->Init();
  });
}

}  // namespace vessar
