/*
 * Reads the tower list from the database template and checks each tower's stat blocks before
 * handing the list out.
 */
#include "core/TowerDB.h"

#include "platform/Resources.h"
#include "units/Unit.h"

namespace vessar {

TowerDB* TowerDB::LoadDB() {
  platform::SceneObject* root = platform::Resources::LoadTemplate(kPath);
  return root ? root->Get<TowerDB>() : nullptr;
}

const std::vector<platform::Ref<platform::SceneObject>>& TowerDB::Load() {
  // Static, so the returned reference outlives the call.
  static const std::vector<platform::Ref<platform::SceneObject>> none;
  const TowerDB* db = LoadDB();
  if (!db) return none;
  // Empty references and templates without a Unit skip the check but stay in the list.
  for (const platform::Ref<platform::SceneObject>& tower : db->towerList)
    if (const Unit* unit = tower ? tower->Get<Unit>() : nullptr)
      UnitStat::WarnNegativeMultipliers(unit->levels.stats, *tower, unit->TypeName());
  return db->towerList;
}

}  // namespace vessar
