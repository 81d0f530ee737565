#pragma once
// The resource database: every resource kind of the game, in the order that every amount list
// follows. Stored as the template "DB_Vessar/ResourceDB" with one ResourceDB component.
#include <vector>

#include "core/VessarItem.h"
#include "platform/Component.h"
#include "platform/FieldList.h"

namespace vessar {

class ResourceDB final : public platform::Component {
  VESSAR_COMPONENT(ResourceDB)

 public:
  std::vector<Rsc> rscList;

  static constexpr const char* kPath = "DB_Vessar/ResourceDB";

  static void DescribeFields(platform::FieldList<ResourceDB>& f);

  // The database component of the asset, or none.
  static ResourceDB* LoadDB();
  // The asset's own list (shared, not a copy); empty without the asset.
  static const std::vector<Rsc>& Load();
  // A clone of every entry, in order; empty without the asset.
  static std::vector<Rsc> LoadClone();
};

}  // namespace vessar
