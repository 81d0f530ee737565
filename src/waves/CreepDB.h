#pragma once
// The creep database: every creep template of the game, for content tools. The running game does
// not read it: waves name their creep templates directly. Stored as the template
// "DB_Vessar/CreepDB" with one CreepDB component.
#include <vector>

#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Ref.h"

namespace vessar {

class UnitCreep;

class CreepDB final : public platform::Component {
  VESSAR_COMPONENT(CreepDB)

 public:
  std::vector<platform::Ref<UnitCreep>> creepList;

  static constexpr const char* kPath = "DB_Vessar/CreepDB";

  static void DescribeFields(platform::FieldList<CreepDB>& f);

  // The database component of the asset, or none.
  static CreepDB* LoadDB();
  // The asset's own list (shared, not a copy); empty without the asset.
  static const std::vector<platform::Ref<UnitCreep>>& Load();
  // The first creep template of the list, or none.
  static UnitCreep* GetFirstPrefab();
};

}  // namespace vessar
