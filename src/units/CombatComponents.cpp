/*
 * Enters the combat component and record types in the global field registry, components by their
 * C++ type and records under a name given as text.
 */
#include "units/CombatComponents.h"

#include "core/DamageTable.h"
#include "core/UnitStat.h"
#include "core/VessarItem.h"
#include "core/DamageTableDB.h"
#include "core/FPSWeaponDB.h"
#include "core/TowerDB.h"
#include "fps/FPSWeapon.h"
#include "perks/PerkManager.h"
#include "platform/Animator.h"
#include "platform/FieldRegistry.h"
#include "presentation/ObjectPoolManager.h"
#include "units/Unit.h"
#include "units/UnitAnimation.h"

namespace vessar {

// Has to run before content that names these types is read. A new component or record that content
// should name needs its own line here.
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
  // The text is the name a record is registered under, so renaming the C++ type alone leaves it
  // unchanged, while changing the text changes what content must write.
  registry.RegisterRecord<UnitStat>("UnitStat");
  registry.RegisterRecord<Pool>("Pool");
  registry.RegisterRecord<Critical>("Critical");
  registry.RegisterRecord<Stun>("Stun");
  registry.RegisterRecord<Slow>("Slow");
  registry.RegisterRecord<Dot>("Dot");
  registry.RegisterRecord<InstantKill>("InstantKill");
  registry.RegisterRecord<Buff>("Buff");
  registry.RegisterRecord<DamageType>("DamageType");
  registry.RegisterRecord<ArmorType>("ArmorType");
}

}  // namespace vessar
