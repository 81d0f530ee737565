/*
 * Hands out pointers into the loaded template's own list, so changing a record through them
 * changes the database.
 */
#include "perks/PerkDB.h"

#include "platform/Resources.h"

namespace vessar {

std::vector<Perk*> PerkDB::Load() {
  std::vector<Perk*> list;
  platform::SceneObject* root = platform::Resources::LoadTemplate(kPath);
  if (PerkDB* db = root ? root->Get<PerkDB>() : nullptr)
    for (Perk& perk : db->perkList) list.push_back(&perk);
  return list;
}

}  // namespace vessar
