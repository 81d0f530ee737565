#include "units/CombatComponents.h"

#include "core/DamageTable.h"
#include "core/DamageTableDB.h"
#include "core/FPSWeaponDB.h"
#include "core/TowerDB.h"
#include "fps/FPSWeapon.h"
#include "perks/PerkManager.h"
#include "platform/Animator.h"
#include "platform/FieldRegistry.h"
#include "presentation/ObjectPoolManager.h"
#include "units/ShootObject.h"
#include "units/Unit.h"
#include "units/UnitTower.h"
#include "units/UnitAnimation.h"

namespace vessar {

void RegisterCombatComponents() {
  platform::FieldRegistry& registry = platform::FieldRegistry::Global();
  registry.RegisterComponent<platform::Animator>();
  registry.RegisterComponent<Unit>();
  registry.RegisterComponent<UnitAnimation>();
  registry.RegisterComponent<ObjectPoolManager>();
  registry.RegisterComponent<DamageTable>();
  registry.RegisterComponent<DamageTableDB>();
  registry.RegisterComponent<TowerDB>();
  registry.RegisterComponent<FPSWeaponDB>();
  registry.RegisterComponent<PerkManager>();
  registry.RegisterComponent<FPSWeapon>();
  registry.RegisterComponent<ShootObject>();
  registry.RegisterComponent<UnitTower>();
}

}  // namespace vessar
