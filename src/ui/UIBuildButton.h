#pragma once
// The build menu: one button per buildable tower, each showing the tower's icon. In
// point-and-build mode it opens on a tapped build point with the towers allowed there, as a bar
// or fanned out as a pie around the point; in drag-and-drop mode it is a permanent bar with a
// cancel button for the drag. Hovering (in touch mode, a first tap) shows the tooltip with the
// tower's name, description, range and damage per second and cost, and the preview tower on
// the point. A tower the player cannot pay for is marked so on its button and in the tooltip.
//
// Button i always stands for tower index i of the build manager: a level whose list starts
// empty gives its first added tower the scene's button itself.
#include <source_location>
#include <string>
#include <vector>

#include "core/ManagerInstance.h"
#include "paths/BuildInfo.h"
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/Text.h"

namespace vessar {

class UnitTower;

class UIBuildButton final : public platform::Component {
  VESSAR_COMPONENT(UIBuildButton)

 public:
  platform::Ref<platform::HorizontalLayout> layoutGroup;
  // The scene gives the first button (children "Image" for the icon, "Text" for the name,
  // "Highlight" for the touch selection, "HoverHighlight" under the pointer, "Unaffordable"
  // shown while the player cannot pay for the tower); the others are its clones.
  std::vector<platform::Ref<platform::SceneObject>> buttonList;
  std::vector<platform::Ref<platform::SceneObject>> activeButtonList;
  platform::Ref<platform::SceneObject> butCancelObj;
  platform::Ref<platform::OpacityGroup> butCancelCanvasG;
  BuildInfo buildInfo;
  bool hasBuildInfo = false;
  platform::Ref<platform::SceneObject> tooltipObj;
  platform::Ref<platform::OpacityGroup> tooltipCanvasG;
  platform::Ref<platform::Text> lbTooltipName;
  platform::Ref<platform::Text> lbTooltipDesp;
  // The tower's range and damage per second, on a line of their own under the description.
  platform::Ref<platform::Text> lbTooltipStats;
  std::vector<platform::Ref<platform::SceneObject>> tooltipRscItemList;
  platform::Ref<platform::OpacityGroup> canvasGroup;
  int currentButtonID = -1;

  static constexpr float kHiddenY = 99999.0f;
  static constexpr float kPieTooltipDrop = 60.0f;

  // The instance of the engine bound to this thread (core/ManagerInstance.h).
  static UIBuildButton* Instance(std::source_location where = std::source_location::current()) {
    return ManagerInstance::Get<UIBuildButton>(where);
  }
  static UIBuildButton* GetInstance() { return Instance(); }

  static void DescribeFields(platform::FieldList<UIBuildButton>& f);

  void OnCreate() override;
  void OnDestroy() override;
  void OnActivate() override;
  void OnFirstTick() override;
  void OnFrame() override;

  // Opens for a build point; a point that allows no tower closes the menu instead.
  static void Show(const BuildInfo& bInfo);
  // With no build point: brings the drag-and-drop bar back (after first-person mode); nothing
  // in point-and-build mode.
  static void Show();
  static void Hide();
  static bool IsOn();

  // "Range 9 · 9.5 damage/s"; a mine's burst as "Range 1 · Damage 25-30"; a tower that deals no
  // damage shows its range alone, one with no range either "".
  static std::string StatsText(const UnitTower& tower);
  // The build price of tower index `index` (with the perk discount); empty for no such tower.
  static std::vector<int> BuildPrice(int index);

  void OnCancelBuildButton();
  void OnHoverButton(platform::SceneObject* butObj);
  void OnExitButton(platform::SceneObject* butObj);
  void OnTowerButton(platform::SceneObject* butObj, int pointerID = -1);

 private:
  void OnNewBuildableTower(UnitTower* tower);
  void OnDragNDrop(bool flag);
  void OnResourceChanged(const std::vector<int>& changes);
  // Every button's "Unaffordable" mark, and the open tooltip's prices, against what the player has.
  void ShowAffordability();
  void ShowTooltipPrices();
  void AddButton(const UnitTower& tower, bool hoverCallbacks);
  int IndexOf(const platform::SceneObject* butObj) const;
  void UpdateOfferedButtons();
  void ClearTouchSelection();
  void SetHighlight(int index, bool on);
  // The hovered button's "HoverHighlight" on, every other one off.
  void SetHoverHighlight(const platform::SceneObject* hovered);
  void ShowTooltip(int index);
  void Open();
  platform::Routine ParkRoutine();

  platform::Ref<platform::SceneObject> template_;  // the scene's button, until a tower takes it
  std::vector<platform::Vec3> piePositions_;
  int tooltipIndex_ = -1;  // the tower whose tooltip is shown, -1 for none
  platform::Color costColor_{1.0f};  // the prices' authored colour
  platform::RoutineHandle park_;
  bool on_ = false;
};

}  // namespace vessar
