#pragma once
// The damage factor of a damage type striking an armour type. The two lists are the game
// context's (one per engine); each level's DamageTable component reloads them from the database
// when created. The class-wide operations read the engine bound to the calling thread.
#include <source_location>
#include <vector>

#include "core/VessarItem.h"
#include "platform/Component.h"

namespace vessar {

class DamageTable final : public platform::Component {
  VESSAR_COMPONENT(DamageTable)

 public:
  void OnCreate() override;

  // Takes the lists of "DB_Vessar/DamageTableDB"; without that database both lists are emptied.
  static void LoadDamageTable();

  // Negative IDs count as 0; an ID outside the tables gives 1, as does an armour type whose
  // modifier list is shorter than the damage-type list.
  static float GetModifier(int armorID = 0, int dmgID = 0,
                           std::source_location where = std::source_location::current());
  // The entry at that index, or none (with a log line) outside the list.
  static ArmorType* GetArmorTypeInfo(int ID);
  static DamageType* GetDamageTypeInfo(int ID);
  // The lists themselves; fresh empty ones (warned) without an engine on this thread.
  static std::vector<ArmorType>& GetAllArmorType(std::source_location where = std::source_location::current());
  static std::vector<DamageType>& GetAllDamageType(std::source_location where = std::source_location::current());
};

}  // namespace vessar
