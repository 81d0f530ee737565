/*
 * Fetches the damage table component from its template, or null when either is absent.
 */
#include "core/DamageTableDB.h"

#include "platform/Resources.h"

namespace vessar {

DamageTableDB* DamageTableDB::LoadDB() {
  platform::SceneObject* root = platform::Resources::LoadTemplate(kPath);
  return root ? root->Get<DamageTableDB>() : nullptr;
}

}  // namespace vessar
