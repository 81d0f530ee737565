#pragma once
// The main menu's level select: one button per level of the list file `levelList`
// (`UI/MenuLevels`, records of MenuLevel), labels, scenes and descriptions all from that one
// list, so a label can never load another level than it names; without the file, the three demo
// levels. A level the player has cleared (the engine's store says so) is marked on its button.
// Quit, or Escape and then Quit, ends the game.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/MenuLevel.h"

namespace vessar {

class DemoMenu final : public platform::Component {
  VESSAR_COMPONENT(DemoMenu)

 public:
  // The menu's levels when no list file is given or it cannot be read: the three demos.
  static std::vector<MenuLevel> DefaultLevels();

  // The content file of the menu's levels; "" for the three demos.
  std::string levelList = "UI/MenuLevels";
  std::vector<std::string> displayedNameList;
  std::vector<std::string> levelNameList;
  std::vector<std::string> levelDespList;
  // The scene gives the first button (child "Text" for its label); the others are its clones.
  std::vector<platform::Ref<platform::SceneObject>> buttonList;
  platform::Ref<platform::Text> labelTooltip;
  platform::Ref<platform::Button> quitButton;
  // Asks "Quit Vessar?" when Escape is pressed; Quit there ends the game, Cancel or Escape again
  // closes it.
  platform::Ref<platform::SceneObject> quitPanel;
  platform::Ref<platform::Button> quitConfirmButton;
  platform::Ref<platform::Button> quitCancelButton;
  // The colour of a cleared level's button.
  platform::Color clearedColor{0.16f, 0.42f, 0.28f, 0.95f};

  static void DescribeFields(platform::FieldList<DemoMenu>& f);

  void OnFirstTick() override;
  void OnFrame() override;

  void OnButton(platform::SceneObject* butObj, int pointerID = -1);
  void OnHoverButton(platform::SceneObject* butObj);
  void OnExitButton(platform::SceneObject* butObj);
  void OnQuitButton();
  void ShowQuitPanel(bool shown);

  // "Quillmere - cleared" for a cleared level, else the name alone.
  static std::string Label(std::string_view name, bool cleared);

 private:
  int IndexOf(platform::SceneObject* butObj) const;
  // The levels of `levelList`, or the demos when it is empty, missing or has faults (logged).
  std::vector<MenuLevel> Levels() const;
};

}  // namespace vessar
