/*
 * Registers the three texts of a menu level with the field list, under the names by which its
 * records are described.
 */
#include "ui/MenuLevel.h"

namespace vessar {

void MenuLevel::DescribeFields(platform::FieldList<MenuLevel>& f) {
  f.Add("displayedName", &MenuLevel::displayedName, "the label of the level's button");
  f.Add("sceneName", &MenuLevel::sceneName, "the scene the button loads")
      .SceneName("its button loads nothing and the menu stays");
  f.Add("description", &MenuLevel::description, "the tooltip shown while the pointer is on the button");
}

}  // namespace vessar
