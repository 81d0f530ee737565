#pragma once
// The damage factor of a damage type striking an armour type. The two lists are shared by the
// whole game; each level's DamageTable component reloads them from the database when created.
#include <vector>

#include "core/VessarItem.h"
#include "platform/Component.h"

namespace vessar {

class DamageTable final : public platform::Component {
  VESSAR_COMPONENT(DamageTable)

 public:
  static inline std::vector<ArmorType> armorTypeList;
  static inline std::vector<DamageType> damageTypeList;

  void OnCreate() override;

  // Takes the lists of "DB_Vessar/DamageTableDB"; without that database both lists are emptied.
  static void LoadDamageTable();

  // Negative IDs count as 0; an ID outside the tables gives 1, as does an armour type whose
  // modifier list is shorter than the damage-type list.
  static float GetModifier(int armorID = 0, int dmgID = 0);
  // The entry at that index, or none (with a log line) outside the list.
  static ArmorType* GetArmorTypeInfo(int ID);
  static DamageType* GetDamageTypeInfo(int ID);
  static std::vector<ArmorType>& GetAllArmorType() { return armorTypeList; }
  static std::vector<DamageType>& GetAllDamageType() { return damageTypeList; }
};

}  // namespace vessar
