/*
 * Reads the tower list from its template asset, checking stat multipliers on the way, while
 * lookups by prefabID search the bound game context's list instead and so depend on that being
 * filled first.
 */
#include "units/TowerDB.h"

#include "core/GameContext.h"
#include "core/Vessar.h"
#include "platform/Resources.h"
#include "units/Unit.h"

namespace vessar {

TowerDB* TowerDB::LoadDB() {
  platform::SceneObject* root = platform::Resources::LoadTemplate(kPath);
  return root ? root->Get<TowerDB>() : nullptr;
}

const std::vector<platform::Ref<platform::SceneObject>>& TowerDB::Load() {
  // Static so that the returned reference outlives the call.
  static const std::vector<platform::Ref<platform::SceneObject>> none;
  const TowerDB* db = LoadDB();
  if (!db) return none;
  // Empty entries are skipped here but stay in the returned list, so callers must test each one.
  for (const platform::Ref<platform::SceneObject>& tower : db->towerList)
    if (const Unit* unit = tower ? tower->Get<Unit>() : nullptr)
      UnitStat::WarnNegativeMultipliers(unit->levels.stats, *tower, unit->TypeName());
  return db->towerList;
}

platform::SceneObject* TowerDB::GetDBTower(int prefabID) {
  GameContext* context = GameContext::Bound();
  // No bound context gives the same null as an unknown prefabID.
  if (!context) return nullptr;
  for (const platform::Ref<platform::SceneObject>& entry : context->towerDBList) {
    platform::SceneObject* tower = entry.get();
    if (!tower) continue;
    if (const Unit* unit = tower->Get<Unit>(); unit && unit->prefabID == prefabID) return tower;
  }
  return nullptr;
}

}  // namespace vessar
