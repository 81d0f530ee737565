/*
 * Makes the combat types known to the global field registry in one call and adds the bring-up step
 * for the object pool.
 */
#include "units/CombatComponents.h"

#include "core/LevelBringUp.h"
#include "platform/FieldRegistry.h"
#include "units/ObjectPoolManager.h"
#include "units/ShootObject.h"
#include "units/TowerDB.h"
#include "units/Unit.h"
#include "units/UnitTower.h"
#include "units/UnitAnimation.h"

namespace vessar {

void RegisterCombatComponents() {
  platform::FieldRegistry& registry = platform::FieldRegistry::Global();
  registry.RegisterComponent<Unit>();
  registry.RegisterComponent<UnitAnimation>();
  registry.RegisterComponent<ShootObject>();
  registry.RegisterComponent<UnitTower>();
  registry.RegisterComponent<TowerDB>();
  registry.RegisterComponent<ObjectPoolManager>();
  // A record, not a component: pools are plain entries in the manager's poolList.
  registry.RegisterRecord<Pool>("Pool");
  // The engine passed in is ignored: Init uses the bound one and returns without making a pool
  // when none is bound.
  LevelBringUp::Add(LevelBringUp::kObjectPool, "object pool", [](platform::Engine&) { ObjectPoolManager::Init(); });
}

}  // namespace vessar
