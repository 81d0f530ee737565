/*
 * Makes this folder's components and plain records known to the global field registry, under the
 * names content files use for the records. It also defines three named sets whose entries are read
 * from the database templates when a callback is run with an engine, not at registration. A
 * callback without an engine, asset or database component gives no set at all, which differs from
 * a database with no entries: that gives an empty set. Finally it adds the level bring-up step
 * that initialises the resource manager.
 */
#include "core/CoreComponents.h"

#include <optional>
#include <string>
#include <vector>

#include "core/AbilityEffect.h"
#include "core/Buff.h"
#include "core/Critical.h"
#include "core/DamageTable.h"
#include "core/DamageTableDB.h"
#include "core/Dot.h"
#include "core/GameControl.h"
#include "core/InstantKill.h"
#include "core/LevelBringUp.h"
#include "core/ResourceDB.h"
#include "core/ResourceManager.h"
#include "core/Slow.h"
#include "core/Stun.h"
#include "core/UnitStat.h"
#include "core/Vessar.h"
#include "core/VessarItem.h"
#include "platform/Engine.h"
#include "platform/FieldRegistry.h"
#include "platform/Resources.h"

namespace vessar {

void RegisterCoreComponents() {
  platform::FieldRegistry& registry = platform::FieldRegistry::Global();
  registry.RegisterComponent<GameControl>();
  registry.RegisterComponent<ResourceManager>();
  registry.RegisterComponent<ResourceDB>();
  registry.RegisterComponent<DamageTable>();
  registry.RegisterComponent<DamageTableDB>();
  registry.RegisterRecord<Rsc>("Rsc");
  registry.RegisterRecord<UnitStat>("UnitStat");
  registry.RegisterRecord<Critical>("Critical");
  registry.RegisterRecord<Stun>("Stun");
  registry.RegisterRecord<Slow>("Slow");
  registry.RegisterRecord<Dot>("Dot");
  registry.RegisterRecord<InstantKill>("InstantKill");
  registry.RegisterRecord<Buff>("Buff");
  registry.RegisterRecord<AbilityEffect>("AbilityEffect");
  registry.RegisterRecord<DamageType>("DamageType");
  registry.RegisterRecord<ArmorType>("ArmorType");

  // Every amount list (prices, rewards, starting amounts) has one entry per resource kind.
  registry.DefineSet("resource kinds", [](platform::Engine* engine) -> std::optional<std::vector<std::string>> {
    // Existence is tested before loading, so content without this database gets "unknown" as its
    // answer and no load is attempted.
    if (!engine || !platform::Resources::Exists(ResourceDB::kPath)) return std::nullopt;
    platform::SceneObject* root = platform::Resources::LoadTemplate(*engine, ResourceDB::kPath);
    const ResourceDB* db = root ? root->Get<ResourceDB>() : nullptr;
    if (!db) return std::nullopt;
    std::vector<std::string> names;
    // The names keep the order of rscList, so a name's position in the set is the index of its
    // resource kind.
    for (const Rsc& rsc : db->rscList) names.push_back(rsc.name);
    return names;
  });
  // A unit's armour and damage types index the damage table's lists.
  auto damageTable = [](platform::Engine* engine, bool armour) -> std::optional<std::vector<std::string>> {
    if (!engine || !platform::Resources::Exists(DamageTableDB::kPath)) return std::nullopt;
    platform::SceneObject* root = platform::Resources::LoadTemplate(*engine, DamageTableDB::kPath);
    // Both type lists live on one component, so this one helper serves both sets and `armour`
    // picks the list to read.
    const DamageTableDB* db = root ? root->Get<DamageTableDB>() : nullptr;
    if (!db) return std::nullopt;
    std::vector<std::string> names;
    if (armour) {
      for (const ArmorType& type : db->armorTypeList) names.push_back(type.name);
    } else {
      for (const DamageType& type : db->damageTypeList) names.push_back(type.name);
    }
    return names;
  };
  // The helper is captured by value: it is a local of this function, and the callback must not
  // refer to it after the function returns.
  registry.DefineSet("armour types", [damageTable](platform::Engine* engine) { return damageTable(engine, true); });
  registry.DefineSet("damage types", [damageTable](platform::Engine* engine) { return damageTable(engine, false); });

  // A manager not active yet counts as present: the scene activates its objects one after the
  // other, and the game control may come first.
  LevelBringUp::Add(LevelBringUp::kResources, "resources", [](platform::Engine& engine) {
    // A scene without a resource manager passes this step with nothing done.
    if (auto* resources = engine.First<ResourceManager>(/*includeInactive=*/true)) resources->Init();
  });
}

}  // namespace vessar
