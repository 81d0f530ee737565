#include "waves/WaveComponents.h"

#include "core/CreepDB.h"
#include "core/GameControl.h"
#include "core/ResourceDB.h"
#include "core/ResourceManager.h"
#include "platform/FieldRegistry.h"
#include "platform/Resources.h"
#include "waves/SpawnManager.h"

namespace vessar {

void RegisterWaveComponents() {
  platform::FieldRegistry& registry = platform::FieldRegistry::Global();
  registry.RegisterComponent<GameControl>();
  registry.RegisterComponent<ResourceManager>();
  registry.RegisterComponent<ResourceDB>();
  registry.RegisterComponent<CreepDB>();
  registry.RegisterComponent<SpawnManager>();
  registry.RegisterRecord<Rsc>("Rsc");
  registry.RegisterRecord<Wave>("Wave");
  registry.RegisterRecord<SubWave>("SubWave");
  registry.RegisterRecord<WaveGenerator>("WaveGenerator");
  registry.RegisterRecord<ProceduralVariable>("ProceduralVariable");
  registry.RegisterRecord<ProceduralUnitSetting>("ProceduralUnitSetting");
  // Every amount list (prices, rewards, starting amounts) has one entry per resource kind.
  registry.DefineSet("resource kinds", [](platform::Engine* engine) -> std::optional<std::vector<std::string>> {
    if (!engine || !platform::Resources::Exists(ResourceDB::kPath)) return std::nullopt;
    platform::SceneObject* root = platform::Resources::LoadTemplate(*engine, ResourceDB::kPath);
    const ResourceDB* db = root ? root->Get<ResourceDB>() : nullptr;
    if (!db) return std::nullopt;
    std::vector<std::string> names;
    for (const Rsc& rsc : db->rscList) names.push_back(rsc.name);
    return names;
  });
}

}  // namespace vessar
