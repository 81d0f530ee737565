#pragma once
// The ability database: every ability of the game, in the order the ability buttons show them.
// Stored as the template "DB_Vessar/AbilityDB" with one AbilityDB component.
#include <vector>

#include "abilities/Ability.h"
#include "platform/Component.h"
#include "platform/FieldList.h"

namespace vessar {

class AbilityDB final : public platform::Component {
  VESSAR_COMPONENT(AbilityDB)

 public:
  std::vector<Ability> abilityList;

  static constexpr const char* kPath = "DB_Vessar/AbilityDB";

  static void DescribeFields(platform::FieldList<AbilityDB>& f) {
    f.Add("abilityList", &AbilityDB::abilityList, "every ability, in button order");
  }

  // The asset's own records (shared, not copies); empty without the asset.
  static std::vector<Ability*> Load();
};

}  // namespace vessar
