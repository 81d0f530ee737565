/*
 * Reads the weapon templates from the database asset and finds one by prefabID. Load goes to the
 * asset itself, whereas GetDBFpsWeapon searches the list held by the bound game context, so it
 * returns null until that list is filled.
 */
#include "fps/FPSWeaponDB.h"

#include "core/GameContext.h"
#include "core/Vessar.h"
#include "fps/FPSWeapon.h"
#include "platform/Resources.h"

namespace vessar {

FPSWeaponDB* FPSWeaponDB::LoadDB() {
  platform::SceneObject* root = platform::Resources::LoadTemplate(kPath);
  return root ? root->Get<FPSWeaponDB>() : nullptr;
}

const std::vector<platform::Ref<platform::SceneObject>>& FPSWeaponDB::Load() {
  // Static, so that the reference returned without an asset stays valid.
  static const std::vector<platform::Ref<platform::SceneObject>> none;
  const FPSWeaponDB* db = LoadDB();
  if (!db) return none;
  // Entries that are null or carry no FPSWeapon skip the check but stay in the returned list.
  for (const platform::Ref<platform::SceneObject>& weapon : db->weaponList)
    if (const FPSWeapon* w = weapon ? weapon->Get<FPSWeapon>() : nullptr)
      UnitStat::WarnNegativeMultipliers(w->stats, *weapon, w->TypeName());
  return db->weaponList;
}

platform::SceneObject* FPSWeaponDB::GetDBFpsWeapon(int prefabID) {
  GameContext* context = GameContext::Bound();
  if (!context) return nullptr;
  for (const platform::Ref<platform::SceneObject>& entry : context->fpsWeaponDBList) {
    platform::SceneObject* weapon = entry.get();
    if (!weapon) continue;
    if (const FPSWeapon* w = weapon->Get<FPSWeapon>(); w && w->prefabID == prefabID) return weapon;
  }
  return nullptr;
}

}  // namespace vessar
