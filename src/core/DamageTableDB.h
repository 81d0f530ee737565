#pragma once
// The authored damage and armour type tables: a component on the resource-folder object
// "DB_Vessar/DamageTableDB". A type's number is its position in its list.
#include <vector>

#include "core/VessarItem.h"
#include "platform/Component.h"
#include "platform/FieldList.h"

namespace vessar {

class DamageTableDB final : public platform::Component {
  VESSAR_COMPONENT(DamageTableDB)

 public:
  static constexpr const char* kPath = "DB_Vessar/DamageTableDB";

  std::vector<ArmorType> armorTypeList;
  std::vector<DamageType> damageTypeList;

  static void DescribeFields(platform::FieldList<DamageTableDB>& f) {
    f.Add("armorTypeList", &DamageTableDB::armorTypeList, "armour types, with their damage modifiers");
    f.Add("damageTypeList", &DamageTableDB::damageTypeList, "damage types");
  }

  // The database component of the asset, or none when the asset has no such component.
  static DamageTableDB* LoadDB();
};

}  // namespace vessar
