#pragma once
// The tower database: every tower template of the game, in build-list order. Stored as the
// template "DB_Vessar/TowerDB" with one TowerDB component.
#include <vector>

#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace vessar {

class TowerDB final : public platform::Component {
  VESSAR_COMPONENT(TowerDB)

 public:
  std::vector<platform::Ref<platform::SceneObject>> towerList;

  static constexpr const char* kPath = "DB_Vessar/TowerDB";

  static void DescribeFields(platform::FieldList<TowerDB>& f) { f.Add("towerList", &TowerDB::towerList, "tower templates, in build-menu order"); }

  // The database component of the asset, or none.
  static TowerDB* LoadDB();
  // The asset's own list (shared, not a copy); empty without the asset.
  static const std::vector<platform::Ref<platform::SceneObject>>& Load();
  // The first tower of the hub's loaded list (Vessar::InitDB) with that prefabID, or null.
  static platform::SceneObject* GetDBTower(int prefabID);
};

}  // namespace vessar
