#pragma once
// The ability bar: the energy bar and one button per ability of the level, with its cooldown
// countdown and uses left, a tooltip (name, description, energy cost) and a cancel button while
// an ability waits for its target. In touch mode a first tap shows the tooltip and the second
// one selects. The bar deactivates itself in a level without abilities.
#include <source_location>
#include <string>
#include <vector>

#include "core/ManagerInstance.h"
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace vessar {

class Ability;

class UIAbilityButton final : public platform::Component {
  VESSAR_COMPONENT(UIAbilityButton)

 public:
  platform::Ref<platform::Slider> energyBar;
  platform::Ref<platform::Text> lbEnergy;
  platform::Ref<platform::SceneObject> lbSelectTargetObj;
  // The scene gives the first button (children "Image" for the icon, "Text" for the countdown
  // and uses left, "Highlight" for the touch selection); the others are its clones.
  std::vector<platform::Ref<platform::SceneObject>> buttonList;
  platform::Ref<platform::SceneObject> butCancelObj;
  platform::Ref<platform::OpacityGroup> butCancelCanvasG;
  platform::Ref<platform::SceneObject> tooltipObj;
  platform::Ref<platform::OpacityGroup> tooltipCanvasG;
  platform::Ref<platform::Text> lbTooltipName;
  platform::Ref<platform::Text> lbTooltipDesp;
  platform::Ref<platform::SceneObject> tooltipRscItem;  // its "Text" child shows the energy cost
  platform::Ref<platform::OpacityGroup> canvasGroup;
  int currentButtonID = -1;

  static constexpr float kParkedXY = -5000.0f;

  static UIAbilityButton* Instance(std::source_location where = std::source_location::current()) {
    return ManagerInstance::Get<UIAbilityButton>(where);
  }
  static UIAbilityButton* GetInstance() { return Instance(); }

  static void DescribeFields(platform::FieldList<UIAbilityButton>& f);

  void OnCreate() override;
  void OnDestroy() override;
  void OnActivate() override;
  void OnFirstTick() override;
  void OnFrame() override;

  static void Show();
  static void Hide();
  // Whether button `index` takes a press: not while its ability cools down, never once spent.
  bool IsButtonUsable(int index) const {
    return index >= 0 && index < static_cast<int>(usable_.size()) && usable_[static_cast<std::size_t>(index)];
  }

  // "2m" above a minute, else whole seconds rounded up: "60s", "1s".
  static std::string CooldownText(float cd);

  void OnHoverButton(platform::SceneObject* butObj);
  void OnExitButton(platform::SceneObject* butObj);
  void OnAbilityButton(platform::SceneObject* butObj, int pointerID = -1);
  void OnCancelAbilityButton();

 private:
  void OnAbilityActivated(Ability* ability);
  void OnNewAbility(Ability* ability);
  void OnSelectingTarget(bool on);
  void SetUpButton(platform::SceneObject& button, const Ability& ability, bool hoverCallbacks);
  int IndexOf(const platform::SceneObject* butObj) const;
  void SetHighlight(int index, bool on);
  void SetInteractable(int index, bool on);
  void SetLabel(int index, const std::string& text);
  void ClearTouchSelection();
  void ShowTooltip(int index);
  platform::Routine CooldownRoutine(int index);
  platform::Routine ParkRoutine();

  platform::RoutineHandle park_;
  std::vector<bool> usable_;             // by button
  std::vector<platform::Color> colors_;  // each button's authored colour, dimmed while unusable
};

}  // namespace vessar
