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
  // Opens the research screen between levels: the perk menu alone, in a scene of its own.
  platform::Ref<platform::Button> researchButton;
  std::string researchScene;
  // Asks "Quit Vessar?" when Escape is pressed; Quit there ends the game, Cancel or Escape again
  // closes it.
  platform::Ref<platform::SceneObject> quitPanel;
  platform::Ref<platform::Button> quitConfirmButton;
  platform::Ref<platform::Button> quitCancelButton;
  // Asks "Resume <level>?" when the game stopped last time with a level in play (ui/ResumeOffer),
  // or says why that level could not be resumed (OK alone).
  platform::Ref<platform::SceneObject> resumePanel;
  platform::Ref<platform::Text> resumeQuestion;
  platform::Ref<platform::Text> resumeDetail;
  platform::Ref<platform::Button> resumeButton;
  platform::Ref<platform::Button> resumeDiscardButton;
  platform::Color okColor{0.15f, 0.22f, 0.4f, 0.95f};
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
  void ShowResumeOffer();
  void AnswerResumeOffer(bool resume);

  // "Quillmere - cleared" for a cleared level, else the name alone.
  static std::string Label(std::string_view name, bool cleared);

 private:
  int IndexOf(platform::SceneObject* butObj) const;
  // The menu's name of a level's scene; the scene's own name for a level not on the menu.
  std::string DisplayedName(const std::string& scene) const;
  // The levels of `levelList`, or the demos when it is empty, missing or has faults (logged).
  std::vector<MenuLevel> Levels() const;
};

}  // namespace vessar
