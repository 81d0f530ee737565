#pragma once
// Named items of the databases: resource kinds, damage kinds and armour kinds.
#include <string>
#include <vector>

#include "platform/AssetPath.h"
#include "platform/FieldList.h"

namespace vessar {

struct VessarItem {
  int ID = 0;  // index of the item in its database list; other records refer to it by this
  std::string name;
  platform::AssetPath icon;

  template <class T>
  static void DescribeItemFields(platform::FieldList<T>& f) {
    f.Add("ID", &VessarItem::ID, "identity of the item");
    f.Add("name", &VessarItem::name, "name shown to the player");
    f.Add("icon", &VessarItem::icon, "icon shown to the player");
  }
  static void DescribeFields(platform::FieldList<VessarItem>& f) { DescribeItemFields(f); }
};

// A resource kind; `value` is what the player currently holds.
struct Rsc : VessarItem {
  int value = 0;

  bool IsMatch(const Rsc& rsc) const { return rsc.ID == ID && rsc.name == name && rsc.icon == icon; }
  Rsc Clone() const { return *this; }

  static void DescribeFields(platform::FieldList<Rsc>& f) {
    DescribeItemFields(f);
    f.Add("value", &Rsc::value, "amount; in the database, the default starting amount");
  }
};

// A damage or armour kind.
struct DAType : VessarItem {
  std::string desp;

  template <class T>
  static void DescribeDAFields(platform::FieldList<T>& f) {
    DescribeItemFields(f);
    f.Add("desp", &DAType::desp, "description shown to the player");
  }
  static void DescribeFields(platform::FieldList<DAType>& f) { DescribeDAFields(f); }
};

struct DamageType : DAType {
  static void DescribeFields(platform::FieldList<DamageType>& f) { DescribeDAFields(f); }
};

// modifiers[d] multiplies damage of damage type d striking this armour (1 normal, 0.5 half).
struct ArmorType : DAType {
  std::vector<float> modifiers;

  static void DescribeFields(platform::FieldList<ArmorType>& f) {
    DescribeDAFields(f);
    f.Add("modifiers", &ArmorType::modifiers, "damage multiplier per damage type, in damageTypeList order");
  }
};

}  // namespace vessar
