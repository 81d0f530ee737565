#pragma once
// The perk database: every perk of the game, in the order the perk menu lists them. Stored as
// the template "DB_Vessar/PerkDB" with one PerkDB component.
#include <vector>

#include "perks/Perk.h"
#include "platform/Component.h"
#include "platform/FieldList.h"

namespace vessar {

class PerkDB final : public platform::Component {
  VESSAR_COMPONENT(PerkDB)

 public:
  std::vector<Perk> perkList;

  static constexpr const char* kPath = "DB_Vessar/PerkDB";

  static void DescribeFields(platform::FieldList<PerkDB>& f) { f.Add("perkList", &PerkDB::perkList, "every perk, in perk-menu order"); }

  // The asset's own records (shared, not copies); empty without the asset.
  static std::vector<Perk*> Load();
};

}  // namespace vessar
