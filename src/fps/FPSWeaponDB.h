#pragma once
// The first-person weapon database: every weapon template of the game, in order. Stored as the
// template "DB_Vessar/FPSWeaponDB" with one FPSWeaponDB component.
#include <vector>

#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace vessar {

class FPSWeaponDB final : public platform::Component {
  VESSAR_COMPONENT(FPSWeaponDB)

 public:
  std::vector<platform::Ref<platform::SceneObject>> weaponList;

  static constexpr const char* kPath = "DB_Vessar/FPSWeaponDB";

  static void DescribeFields(platform::FieldList<FPSWeaponDB>& f) { f.Add("weaponList", &FPSWeaponDB::weaponList, "first-person weapon templates"); }

  // The database component of the asset, or none.
  static FPSWeaponDB* LoadDB();
  // The asset's own list (shared, not a copy); empty without the asset.
  static const std::vector<platform::Ref<platform::SceneObject>>& Load();
  // The first weapon of the hub's loaded list (Vessar::InitDB) with that prefabID, or null.
  static platform::SceneObject* GetDBFpsWeapon(int prefabID);
};

}  // namespace vessar
