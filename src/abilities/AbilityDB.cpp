/*
 * Lists the loaded template's records by address, so the pointers hold only while that template's
 * abilityList stays unchanged.
 */
#include "abilities/AbilityDB.h"

#include "platform/Resources.h"

namespace vessar {

std::vector<Ability*> AbilityDB::Load() {
  std::vector<Ability*> list;
  platform::SceneObject* root = platform::Resources::LoadTemplate(kPath);
  if (AbilityDB* db = root ? root->Get<AbilityDB>() : nullptr)
    for (Ability& ability : db->abilityList) list.push_back(&ability);
  return list;
}

}  // namespace vessar
