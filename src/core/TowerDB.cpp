#include "core/TowerDB.h"

#include "platform/Resources.h"

namespace vessar {

TowerDB* TowerDB::LoadDB() {
  platform::SceneObject* root = platform::Resources::LoadTemplate(kPath);
  return root ? root->Get<TowerDB>() : nullptr;
}

const std::vector<platform::Ref<platform::SceneObject>>& TowerDB::Load() {
  static const std::vector<platform::Ref<platform::SceneObject>> none;
  const TowerDB* db = LoadDB();
  return db ? db->towerList : none;
}

}  // namespace vessar
