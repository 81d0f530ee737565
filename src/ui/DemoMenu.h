#pragma once
// The main menu's level select: one button per demo level, labels, scenes and descriptions all
// filled from the one list kDemoLevels, so a label can never load another level than it names.
// A level the player has cleared (the engine's store says so) is marked on its button. Quit, or
// Escape and then Quit, ends the game.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace vessar {

struct DemoLevel {
  std::string_view displayedName;
  std::string_view sceneName;
  std::string_view description;
};

class DemoMenu final : public platform::Component {
  VESSAR_COMPONENT(DemoMenu)

 public:
  static constexpr std::array<DemoLevel, 3> kDemoLevels{{
      {"Quillmere", "Vessar_Demo_FixedPath", "A simple level with 2 possible linear paths for incoming creeps.\n"},
      {"Quillmere 2", "Vessar_Demo_Maze",
       "A level that uses series of build platforms as path's waypoint. Player can build tower formation on the "
       "platforms to create maze for slowing down incoming creeps.\n"},
      {"Extra level", "Vessar_Demo_Maze_Terrain",
       "A simple 'mazing' level showing how a natural terrain can be integrated with the toolkit.\n"},
  }};

  std::vector<std::string> displayedNameList;
  std::vector<std::string> levelNameList;
  std::vector<std::string> levelDespList;
  // The scene gives the first button (child "Text" for its label); the others are its clones.
  std::vector<platform::Ref<platform::SceneObject>> buttonList;
  platform::Ref<platform::Text> labelTooltip;
  platform::Ref<platform::Button> quitButton;
  // Opens the research screen between levels: the perk menu alone, in a scene of its own.
  platform::Ref<platform::Button> researchButton;
  std::string researchScene;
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
  void OnResearchButton();
  void ShowQuitPanel(bool shown);

  // "Quillmere - cleared" for a cleared level, else the name alone.
  static std::string Label(std::string_view name, bool cleared);

 private:
  int IndexOf(platform::SceneObject* butObj) const;
};

}  // namespace vessar
