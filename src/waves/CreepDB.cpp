/*
 * Loads the creep database template and hands out its list, checking the stat multipliers of its
 * creeps on the way.
 */
#include "waves/CreepDB.h"

#include "platform/Resources.h"
#include "waves/UnitCreep.h"

namespace vessar {

void CreepDB::DescribeFields(platform::FieldList<CreepDB>& f) { f.Add("creepList", &CreepDB::creepList, "creep templates, for tools"); }

CreepDB* CreepDB::LoadDB() {
  platform::SceneObject* root = platform::Resources::LoadTemplate(kPath);
  return root ? root->Get<CreepDB>() : nullptr;
}

// The static empty list keeps the returned reference valid without a database. The multiplier
// check runs on each call and skips empty entries.
const std::vector<platform::Ref<UnitCreep>>& CreepDB::Load() {
  static const std::vector<platform::Ref<UnitCreep>> none;
  const CreepDB* db = LoadDB();
  if (!db) return none;
  for (const platform::Ref<UnitCreep>& creep : db->creepList)
    if (const UnitCreep* c = creep.get())
      UnitStat::WarnNegativeMultipliers(c->levels.stats, c->object(), c->TypeName());
  return db->creepList;
}

// Looks at the first entry only: if that reference is empty the result is null, even when later
// entries are set.
UnitCreep* CreepDB::GetFirstPrefab() {
  const auto& list = Load();
  return list.empty() ? nullptr : list.front().get();
}

}  // namespace vessar
