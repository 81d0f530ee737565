/*
 * Reads the weapon list from the database's resource template; when the template or its component
 * is absent, callers get one shared empty list.
 */
#include "core/FPSWeaponDB.h"

#include "platform/Resources.h"

namespace vessar {

FPSWeaponDB* FPSWeaponDB::LoadDB() {
  platform::SceneObject* root = platform::Resources::LoadTemplate(kPath);
  return root ? root->Get<FPSWeaponDB>() : nullptr;
}

const std::vector<platform::Ref<platform::SceneObject>>& FPSWeaponDB::Load() {
  static const std::vector<platform::Ref<platform::SceneObject>> none;
  const FPSWeaponDB* db = LoadDB();
  return db ? db->weaponList : none;
}

}  // namespace vessar
