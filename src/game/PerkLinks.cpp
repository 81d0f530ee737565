/*
 * Forwards perk requests to the databases and managers, and keeps no state of its own. An unlock
 * is looked up by ID with a Find method, then handed to the matching Add method.
 */
#include "game/PerkLinks.h"

#include "abilities/Ability.h"
#include "abilities/AbilityManager.h"
#include "core/Vessar.h"
#include "fps/FPSControl.h"
#include "fps/FPSWeaponDB.h"
#include "paths/BuildManager.h"
#include "units/TowerDB.h"
#include "units/UnitTower.h"
#include "waves/SpawnManager.h"

namespace vessar {

platform::SceneObject* PerkLinks::FindTower(int prefabID) { return TowerDB::GetDBTower(prefabID); }

Ability* PerkLinks::FindAbility(int abilityID) { return Vessar::GetDBAbility(abilityID); }

platform::SceneObject* PerkLinks::FindWeapon(int prefabID) { return FPSWeaponDB::GetDBFpsWeapon(prefabID); }

// An object without a UnitTower gives null here, which AddNewTower ignores.
void PerkLinks::AddTower(platform::SceneObject& tower) { BuildManager::AddNewTower(tower.Get<UnitTower>()); }

void PerkLinks::AddAbility(Ability& ability) { AbilityManager::AddNewAbility(ability); }

void PerkLinks::AddWeapon(platform::SceneObject& weapon) { FPSControl::AddNewWeapon(&weapon); }

int PerkLinks::CurrentWaveID() { return SpawnManager::GetCurrentWaveID(); }

}  // namespace vessar
