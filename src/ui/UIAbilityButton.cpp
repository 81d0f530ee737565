/*
 * Runs the row of ability buttons: setup, presses, tooltip, aiming hint, energy bar and cooldown
 * countdown. Button i stands for ability i of the AbilityManager, and usable_ and colors_ are
 * indexed the same way, so all of them must grow in step. A press goes to the manager, and its
 * events come back to start the cooldown or switch the aiming hint. On touch, the first tap only
 * selects a button and a second tap on it uses the ability. Show and Hide fade the whole panel and
 * move it away once hidden.
 */
#include "ui/UIAbilityButton.h"

#include <cmath>

#include <fmt/format.h>

#include "abilities/AbilityManager.h"
#include "core/ManagerInstance.h"
#include "core/Vessar.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/ui/Image.h"
#include "ui/UI.h"
#include "ui/UIItemCallback.h"
#include "ui/UIMainControl.h"
#include "ui/UIMessage.h"

namespace vessar {

using platform::Ref;
using platform::SceneObject;
using platform::Vec3;

void UIAbilityButton::DescribeFields(platform::FieldList<UIAbilityButton>& f) {
  f.Add("energyBar", &UIAbilityButton::energyBar, "bar filled to the share of energy held");
  f.Add("lbEnergy", &UIAbilityButton::lbEnergy, "label of the energy held and the most there can be");
  f.Add("lbSelectTargetObj", &UIAbilityButton::lbSelectTargetObj, "hint shown while the player aims an ability");
  f.Add("buttonList", &UIAbilityButton::buttonList, "the first ability button; one more is cloned per ability");
  f.Add("butCancelObj", &UIAbilityButton::butCancelObj, "button that stops aiming an ability");
  f.Add("tooltipObj", &UIAbilityButton::tooltipObj, "the tooltip of the hovered ability");
  f.Add("lbTooltipName", &UIAbilityButton::lbTooltipName, "tooltip label of the ability's name");
  f.Add("lbTooltipDesp", &UIAbilityButton::lbTooltipDesp, "tooltip label of the ability's description");
  f.Add("tooltipRscItem", &UIAbilityButton::tooltipRscItem, "tooltip item of the energy cost");
  f.Operation("OnCancelAbilityButton", &UIAbilityButton::OnCancelAbilityButton);
}

// Registers the instance that the static Show and Hide look up, and makes sure that both opacity
// groups exist before anything fades them.
void UIAbilityButton::OnCreate() {
  ManagerInstance::Register(*this);
  canvasGroup = object().Get<platform::OpacityGroup>();
  if (!canvasGroup) canvasGroup = object().Add<platform::OpacityGroup>();
  if (tooltipObj) {
    tooltipCanvasG = tooltipObj->Get<platform::OpacityGroup>();
    if (!tooltipCanvasG) tooltipCanvasG = tooltipObj->Add<platform::OpacityGroup>();
    tooltipCanvasG->SetAlpha(0.0f);
  }
  transform().SetLocalPosition(Vec3(0.0f));
}

void UIAbilityButton::OnDestroy() { ManagerInstance::Unregister(*this); }

// These events drive the buttons after setup: an activated ability starts a cooldown, a new one
// adds a button, and aiming shows or hides the hint.
void UIAbilityButton::OnActivate() {
  Listen(Vessar::onAbilityActivatedE(), &UIAbilityButton::OnAbilityActivated);
  Listen(Vessar::onNewAbilityE(), &UIAbilityButton::OnNewAbility);
  Listen(Vessar::onAbilitySelectingTargetE(), &UIAbilityButton::OnSelectingTarget);
}

void UIAbilityButton::OnFirstTick() {
  if (!AbilityManager::IsOn() || AbilityManager::GetAbilityCount() == 0) {
    // Turning the object off also makes Show and Hide return at once, since they require it to be
    // active.
    object().SetActive(false);
    return;
  }
  SceneObject* first = buttonList.empty() ? nullptr : buttonList.front().get();
  if (!first) {
    platform::Log::Warning("UIAbilityButton: the scene gives no ability button");
    object().SetActive(false);
    return;
  }
  // The first button is held in `first` before the list is emptied. Rebuilding from there keeps
  // button i on ability i whatever else the scene listed.
  buttonList.clear();
  const bool touch = UIMainControl::InTouchMode();
  const std::deque<Ability>& abilities = *AbilityManager::GetAbilityList();
  for (std::size_t i = 0; i < abilities.size(); ++i) {
    SceneObject* button = i == 0 ? first : UI::Clone(*first, fmt::format("AbilityButton{}", i + 1));
    // The button must be in the list before SetUpButton runs. IndexOf answers 0 for an unknown
    // object, so the new button's state would otherwise be written over the first one's.
    buttonList.emplace_back(button);
    SetUpButton(*button, abilities[i], !touch);
  }
  if (butCancelObj) {
    butCancelCanvasG = butCancelObj->Get<platform::OpacityGroup>();
    if (!butCancelCanvasG) butCancelCanvasG = butCancelObj->Add<platform::OpacityGroup>();
    auto* cb = butCancelObj->Get<UIItemCallback>();
    if (!cb) cb = butCancelObj->Add<UIItemCallback>();
    cb->SetDownCallback([this](SceneObject*, int) { OnCancelAbilityButton(); });
  }
  // Hides the cancel button and the hint. It comes after butCancelCanvasG is set, or the cancel
  // button would stay visible.
  OnSelectingTarget(false);
  if (tooltipObj) tooltipObj->SetActive(false);
}

// Prepares one button that is already in buttonList. A clone may carry its source's highlight,
// label and callbacks, so each is set again here.
void UIAbilityButton::SetUpButton(SceneObject& button, const Ability& ability, bool hoverCallbacks) {
  button.SetActive(true);
  if (auto* icon = UI::ChildPart<platform::Image>(&button, "Image")) icon->sprite = ability.icon;
  if (SceneObject* highlight = UI::Child(&button, "Highlight")) highlight->SetActive(false);
  // The count appears only for a positive number of uses; otherwise the label is blank.
  if (auto* label = UI::ChildPart<platform::Text>(&button, "Text"))
    label->SetText(ability.usedRemained > 0 ? std::to_string(ability.usedRemained) : "");
  const std::size_t index = static_cast<std::size_t>(IndexOf(&button));
  // Growing the vectors leaves earlier entries alone, so adding a button later does not reset one
  // that is cooling down.
  usable_.resize(buttonList.size(), true);
  colors_.resize(buttonList.size(), platform::Color(1.0f));
  usable_[index] = true;
  // Remembers the authored colour, from which SetInteractable works out both looks. Working from
  // the current colour instead would darken the button further each time.
  if (auto* face = button.Get<platform::Image>()) colors_[index] = face->color;
  auto* cb = button.Get<UIItemCallback>();
  if (!cb) cb = button.Add<UIItemCallback>();
  // Without hover callbacks, as on touch, the tooltip is shown by the first tap instead.
  cb->SetEnterCallback(hoverCallbacks ? UIItemCallback::Callback([this](SceneObject* o) { OnHoverButton(o); }) : nullptr);
  cb->SetExitCallback(hoverCallbacks ? UIItemCallback::Callback([this](SceneObject* o) { OnExitButton(o); }) : nullptr);
  cb->SetDownCallback([this](SceneObject* o, int id) { OnAbilityButton(o, id); });
}

void UIAbilityButton::OnFrame() {
  const float energy = AbilityManager::GetEnergy();
  const float full = AbilityManager::GetEnergyFull();
  // The check avoids dividing by zero when there is no energy capacity; 30 of 120 fills a quarter
  // of the bar.
  if (energyBar) energyBar->SetValue(full > 0.0f ? energy / full : 0.0f);
  if (lbEnergy) lbEnergy->SetText(fmt::format("{:.0f}/{:.0f}", energy, full));
}

int UIAbilityButton::IndexOf(const SceneObject* butObj) const {
  for (std::size_t i = 0; i < buttonList.size(); ++i)
    if (buttonList[i].get() == butObj) return static_cast<int>(i);
  return 0;  // anything else stands for the first button
}

// Accepts -1, the value of currentButtonID when nothing is selected, and does nothing, so callers
// need not check first.
void UIAbilityButton::SetHighlight(int index, bool on) {
  if (index < 0 || index >= static_cast<int>(buttonList.size())) return;
  if (SceneObject* highlight = UI::Child(buttonList[static_cast<std::size_t>(index)].get(), "Highlight"))
    highlight->SetActive(on);
}

void UIAbilityButton::SetInteractable(int index, bool on) {
  if (index < 0 || index >= static_cast<int>(usable_.size())) return;
  const auto i = static_cast<std::size_t>(index);
  usable_[i] = on;
  // An unusable button is drawn darker: its authored colour at half brightness.
  if (auto* face = buttonList[i]->Get<platform::Image>())
    face->color = on ? colors_[i] : platform::Color(colors_[i].x * 0.5f, colors_[i].y * 0.5f, colors_[i].z * 0.5f, colors_[i].w);
}

void UIAbilityButton::SetLabel(int index, const std::string& text) {
  if (index < 0 || index >= static_cast<int>(buttonList.size())) return;
  if (auto* label = UI::ChildPart<platform::Text>(buttonList[static_cast<std::size_t>(index)].get(), "Text"))
    label->SetText(text);
}

// A mouse press goes straight to the manager. On touch, tapping button 2 highlights it and shows
// its tooltip and the cancel button; tapping 2 again selects the ability, while tapping 3 only
// moves the selection.
void UIAbilityButton::OnAbilityButton(SceneObject* butObj, int pointerID) {
  const int index = IndexOf(butObj);
  // A button waiting for its cooldown, or out of uses, takes no press.
  if (index < static_cast<int>(buttonList.size()) && !IsButtonUsable(index)) return;
  if (UIMainControl::InTouchMode()) {
    SetHighlight(currentButtonID, false);
    if (index != currentButtonID) {
      if (butCancelCanvasG) {
        butCancelCanvasG->SetAlpha(1.0f);
        butCancelCanvasG->SetInteractable(true);
      }
      currentButtonID = index;
      SetHighlight(index, true);
      ShowTooltip(index);
      return;
    }
    // Done before selecting the ability, because it hides the cancel button and the aiming hint,
    // which must stay visible if the selection then starts aiming.
    ClearTouchSelection();
  }
  const std::string refusal = AbilityManager::SelectAbility(index, pointerID);
  if (!refusal.empty()) UIMessage::DisplayMessage(refusal);
}

// Ends both the manager's aiming mode and a touch selection that has not yet become one.
void UIAbilityButton::OnCancelAbilityButton() {
  AbilityManager::ExitSelectingTargetMode();
  ClearTouchSelection();
}

void UIAbilityButton::ClearTouchSelection() {
  OnSelectingTarget(false);
  // The highlight goes off first, while currentButtonID still names the button.
  SetHighlight(currentButtonID, false);
  currentButtonID = -1;
  OnExitButton(nullptr);
}

void UIAbilityButton::OnHoverButton(SceneObject* butObj) { ShowTooltip(IndexOf(butObj)); }

void UIAbilityButton::OnExitButton(SceneObject* /*butObj*/) {
  if (tooltipObj) tooltipObj->SetActive(false);
}

void UIAbilityButton::ShowTooltip(int index) {
  // The index is checked against the manager's count, not the buttons, because the ability list is
  // what gets read.
  if (!tooltipObj || index < 0 || index >= AbilityManager::GetAbilityCount()) return;
  const Ability& ability = (*AbilityManager::GetAbilityList())[static_cast<std::size_t>(index)];
  if (lbTooltipName) lbTooltipName->SetText(ability.name);
  if (lbTooltipDesp) lbTooltipDesp->SetText(ability.GetDesp());
  if (auto* cost = UI::ChildPart<platform::Text>(tooltipRscItem.get(), "Text"))
    cost->SetText(fmt::format("{:.0f}", ability.GetCost()));
  if (tooltipCanvasG) tooltipCanvasG->SetAlpha(1.0f);
  tooltipObj->SetActive(true);
}

void UIAbilityButton::OnSelectingTarget(bool on) {
  if (butCancelCanvasG) {
    butCancelCanvasG->SetAlpha(on ? 1.0f : 0.0f);
    butCancelCanvasG->SetInteractable(on);
  }
  if (lbSelectTargetObj) lbSelectTargetObj->SetActive(on);
}

void UIAbilityButton::OnAbilityActivated(Ability* ability) {
  const int index = AbilityManager::GetAbilityIndex(ability);
  // An ability the manager does not list has no button to count down.
  if (index < 0) return;
  StartRoutine(CooldownRoutine(index));
}

// Locks the button, then refreshes its label until the ability's own currentCD runs out. It only
// reads that value and does not count time itself, so the label follows the ability.
platform::Routine UIAbilityButton::CooldownRoutine(int index) {
  const Ability& ability = (*AbilityManager::GetAbilityList())[static_cast<std::size_t>(index)];
  // Zero uses leaves "0" on the label, as the routine ends before the loop. A negative value gives
  // no count.
  if (ability.usedRemained >= 0) SetLabel(index, std::to_string(ability.usedRemained));
  SetInteractable(index, false);
  // The last use spent: the button stays off for the rest of the level.
  if (ability.usedRemained == 0) co_return;
  while (true) {
    const float cd = ability.currentCD;
    if (cd <= 0.0f) {
      SetLabel(index, "");
      SetInteractable(index, true);
      co_return;
    }
    SetLabel(index, CooldownText(cd));
    // Twenty checks a second are enough for a label in whole seconds, and the button is freed
    // within about 0.05 seconds of the cooldown's end.
    co_await platform::Seconds(0.05f);
  }
}

// Minutes round down and seconds round up: 150 gives "2m", 60 gives "60s" and 4.2 gives "5s", so
// the label does not read "0s" while time is left.
std::string UIAbilityButton::CooldownText(float cd) {
  if (cd > 60.0f) return fmt::format("{:.0f}m", std::floor(cd / 60.0f));
  return fmt::format("{:.0f}s", std::ceil(cd));
}

void UIAbilityButton::OnNewAbility(Ability* ability) {
  if (!ability || buttonList.empty() || !buttonList.front()) return;
  // The new button takes the next free index, so with three buttons it becomes "AbilityButton4" at
  // index 3. This matches the right ability only if the manager has added it at the end of its
  // list.
  SceneObject* button = UI::Clone(*buttonList.front(), fmt::format("AbilityButton{}", buttonList.size() + 1));
  buttonList.emplace_back(button);
  SetUpButton(*button, *ability, true);
}

void UIAbilityButton::Show() {
  UIAbilityButton* self = Instance();
  if (!self || !self->object().activeInTree()) return;
  // Stops a parking still waiting from an earlier Hide; otherwise a quick Hide and Show would move
  // the visible panel away.
  self->StopRoutine(self->park_);
  self->transform().SetLocalPosition(Vec3(0.0f));
  UIMainControl::FadeIn(self->canvasGroup.get());
}

void UIAbilityButton::Hide() {
  UIAbilityButton* self = Instance();
  if (!self || !self->object().activeInTree()) return;
  UIMainControl::FadeOut(self->canvasGroup.get());
  // A second Hide replaces the pending wait, so at most one parking routine is left, and park_
  // names it for Show to stop.
  self->StopRoutine(self->park_);
  self->park_ = self->StartRoutine(self->ParkRoutine());
}

// Waits out the default fade before moving, so the panel fades in place instead of jumping away at
// once. The object stays active, as Show needs.
platform::Routine UIAbilityButton::ParkRoutine() {
  co_await platform::Seconds(UIMainControl::kDefaultFade);
  transform().SetLocalPosition(Vec3(kParkedXY, kParkedXY, 0.0f));
}

}  // namespace vessar
