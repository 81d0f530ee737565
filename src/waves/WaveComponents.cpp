#include "waves/WaveComponents.h"

#include "core/CreepDB.h"
#include "core/GameControl.h"
#include "core/ResourceDB.h"
#include "core/ResourceManager.h"
#include "platform/FieldRegistry.h"
#include "waves/SpawnManager.h"

namespace vessar {

void RegisterWaveComponents() {
  platform::FieldRegistry& registry = platform::FieldRegistry::Global();
  registry.RegisterComponent<GameControl>();
  registry.RegisterComponent<ResourceManager>();
  registry.RegisterComponent<ResourceDB>();
  registry.RegisterComponent<CreepDB>();
  registry.RegisterComponent<SpawnManager>();
}

}  // namespace vessar
