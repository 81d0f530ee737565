#pragma once
// One row of the main menu's level select, as content: the list file `UI/MenuLevels` holds one
// record per level, so a designer adds a level to the menu without touching code.
#include <string>

#include "platform/FieldList.h"

namespace vessar {

struct MenuLevel {
  std::string displayedName;
  std::string sceneName;
  std::string description;  // the tooltip; the menu ends it with a line break

  static void DescribeFields(platform::FieldList<MenuLevel>& f);
};

}  // namespace vessar
