/*
 * Finds the resource list on its template. Load lends the database's own vector, while LoadClone
 * fills a new one with each entry's Clone; without the template or its component, both give an
 * empty list.
 */
#include "core/ResourceDB.h"

#include "platform/Resources.h"

namespace vessar {

void ResourceDB::DescribeFields(platform::FieldList<ResourceDB>& f) { f.Add("rscList", &ResourceDB::rscList, "every resource kind, in the order of every amount list"); }

ResourceDB* ResourceDB::LoadDB() {
  platform::SceneObject* root = platform::Resources::LoadTemplate(kPath);
  return root ? root->Get<ResourceDB>() : nullptr;
}

const std::vector<Rsc>& ResourceDB::Load() {
  static const std::vector<Rsc> none;
  const ResourceDB* db = LoadDB();
  return db ? db->rscList : none;
}

std::vector<Rsc> ResourceDB::LoadClone() {
  std::vector<Rsc> list;
  for (const Rsc& rsc : Load()) list.push_back(rsc.Clone());
  return list;
}

}  // namespace vessar
