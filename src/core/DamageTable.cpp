/*
 * Keeps the bound engine's armour and damage type lists and answers what factor a damage type has
 * against an armour type. Creating the component copies both lists from the database into the game
 * context, and every lookup reads them from there. The lists therefore belong to the engine and
 * outlast the component that loaded them.
 */
#include "core/DamageTable.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/DamageTableDB.h"
#include "core/GameContext.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace vessar {

void DamageTable::OnCreate() { LoadDamageTable(); }

// The reference is to the context's own list, so a change made through it also changes what
// GetModifier returns.
std::vector<ArmorType>& DamageTable::GetAllArmorType(std::source_location where) {
  return platform::Engine::BoundState<GameContext>(where).armorTypeList;
}

std::vector<DamageType>& DamageTable::GetAllDamageType(std::source_location where) {
  return platform::Engine::BoundState<GameContext>(where).damageTypeList;
}

void DamageTable::LoadDamageTable() {
  // With no engine bound there is no table to fill, and the database is not even loaded.
  GameContext* context = GameContext::Bound();
  if (!context) return;
  std::vector<ArmorType>& armorTypeList = context->armorTypeList;
  std::vector<DamageType>& damageTypeList = context->damageTypeList;
  // Copied rather than referenced: the database object is a template, the tables the game's.
  if (const DamageTableDB* db = DamageTableDB::LoadDB()) {
    armorTypeList = db->armorTypeList;
    damageTypeList = db->damageTypeList;
    // A negative factor would make attacks heal; they count it as no damage, and the author
    // hears of it here.
    for (std::size_t i = 0; i < armorTypeList.size(); ++i) {
      // Only the armour list is scanned, because the factors are stored there, one per damage
      // type. The values are reported but left as authored, so GetModifier can still return a
      // negative one.
      const std::vector<float>& modifiers = armorTypeList[i].modifiers;
      for (std::size_t j = 0; j < modifiers.size(); ++j)
        if (modifiers[j] < 0.0f)
          platform::Log::Warning(fmt::format("{}: DamageTableDB armorTypeList/{}/modifiers/{} is {}: an attack "
                                             "would heal, so it deals no damage",
                                             platform::Resources::FileLabel(DamageTableDB::kPath), i, j,
                                             modifiers[j]));
    }
  } else {
    // The context may still hold the lists of an earlier level. Emptying them makes GetModifier
    // answer 1 for every pair.
    armorTypeList.clear();
    damageTypeList.clear();
  }
}

// The armour type picks the row and the damage type the entry in it. With modifiers {1, 0.5} on
// armour 0, GetModifier(0, 1) gives 0.5, and GetModifier(-1, 1) gives the same because -1 becomes
// 0.
float DamageTable::GetModifier(int armorID, int dmgID, std::source_location where) {
  const GameContext* context = GameContext::Bound(where);
  if (!context) return 1.0f;
  const std::vector<ArmorType>& armorTypeList = context->armorTypeList;
  const std::vector<DamageType>& damageTypeList = context->damageTypeList;
  // Clamping comes before the casts to size_t below, where a negative number would turn into a
  // huge index.
  armorID = std::max(0, armorID);
  dmgID = std::max(0, dmgID);
  if (armorID >= static_cast<int>(armorTypeList.size()) || dmgID >= static_cast<int>(damageTypeList.size()))
    return 1.0f;
  const std::vector<float>& modifiers = armorTypeList[static_cast<std::size_t>(armorID)].modifiers;
  if (dmgID >= static_cast<int>(modifiers.size())) return 1.0f;
  return modifiers[static_cast<std::size_t>(dmgID)];
}

ArmorType* DamageTable::GetArmorTypeInfo(int ID) {
  std::vector<ArmorType>& armorTypeList = GetAllArmorType();
  // Unlike GetModifier, a negative ID is refused here and not taken as 0.
  if (ID < 0 || ID >= static_cast<int>(armorTypeList.size())) {
    platform::Log::Info("ArmorType requested does not exist");
    return nullptr;
  }
  // This points into the context's vector: reloading the table or growing the list can leave it
  // dangling, so look the entry up again instead of storing it.
  return &armorTypeList[static_cast<std::size_t>(ID)];
}

DamageType* DamageTable::GetDamageTypeInfo(int ID) {
  std::vector<DamageType>& damageTypeList = GetAllDamageType();
  if (ID < 0 || ID >= static_cast<int>(damageTypeList.size())) {
    platform::Log::Info("DamageType requested does not exist");
    return nullptr;
  }
  return &damageTypeList[static_cast<std::size_t>(ID)];
}

}  // namespace vessar
