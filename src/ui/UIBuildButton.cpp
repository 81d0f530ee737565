/*
 * Fills and drives the build menu. The first tick makes buttons from the manager's tower list and
 * an event adds later ones; a button's position in buttonList then serves as the tower index for
 * prices, tooltips and building. In point-and-build mode Show stores the point, switches on the
 * buttons it allows and opens the menu, OnFrame keeps a pie placed around the point, and a press
 * travels through OnTowerButton to BuildManager::BuildTower. Hiding fades the menu first and parks
 * it far off screen afterwards, so opening has to cancel a parking that is still pending.
 */
#include "ui/UIBuildButton.h"

#include <cmath>

#include <fmt/format.h>

#include "core/ManagerInstance.h"
#include "core/ResourceManager.h"
#include "core/Vessar.h"
#include "paths/BuildManager.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/ui/Image.h"
#include "ui/PieLayout.h"
#include "ui/UI.h"
#include "ui/UIItemCallback.h"
#include "ui/UIMainControl.h"
#include "ui/UIMessage.h"
#include "units/UnitTower.h"

namespace vessar {

using platform::Ref;
using platform::SceneObject;
using platform::Vec3;

namespace {

// A price the player cannot pay is written in this colour in the tooltip.
const platform::Color kShortColor{1.0f, 0.38f, 0.32f, 1.0f};

// A sample tower prices itself; a template's own GetCost is its upgrade price, so the build
// price is read from its first level with the build discount.
std::vector<int> BuildCost(const UnitTower& tower) {
  if (tower.IsSampleTower() || tower.levels.stats.empty()) return tower.GetCost(0);
  const float m = tower.GetBuildCostMultiplier();
  std::vector<int> price;
  // Each amount is scaled and rounded on its own. In the default rounding mode ties go to the even
  // number: with a multiplier of 0.5, 25 gives 12.5 and becomes 12, while 27 gives 13.5 and
  // becomes 14.
  for (int amount : tower.levels.stats.front().cost)
    price.push_back(static_cast<int>(std::nearbyint(m * static_cast<float>(amount))));
  return price;
}

// Compared here rather than by the resource manager, which logs a price list shorter than the
// resource list: a missing entry is a price of 0.
bool Affordable(const std::vector<int>& price) {
  const auto& resources = ResourceManager::GetResourceList();
  // Each resource must cover its own entry: a price of {50, 20} against {60, 10} fails on the
  // second. Entries beyond the resource list are ignored, and an empty price is affordable.
  for (std::size_t i = 0; i < price.size() && i < resources.size(); ++i)
    if (price[i] > resources[i].value) return false;
  return true;
}

// Gives null for an index out of range or an empty list entry, so callers need only one check.
UnitTower* TowerAt(int index) {
  const auto list = BuildManager::GetTowerList();
  if (index < 0 || index >= static_cast<int>(list.size()) || !list[static_cast<std::size_t>(index)]) return nullptr;
  return list[static_cast<std::size_t>(index)]->Get<UnitTower>();
}

}  // namespace

void UIBuildButton::DescribeFields(platform::FieldList<UIBuildButton>& f) {
  f.Add("layoutGroup", &UIBuildButton::layoutGroup, "lays the buttons out as a bar (off in pie mode)");
  f.Add("buttonList", &UIBuildButton::buttonList, "the first tower button; one more is cloned per buildable tower");
  f.Add("butCancelObj", &UIBuildButton::butCancelObj, "button that cancels a drag (drag-and-drop mode)");
  f.Add("tooltipObj", &UIBuildButton::tooltipObj, "the tooltip with the hovered tower's name, text and cost");
  f.Add("lbTooltipName", &UIBuildButton::lbTooltipName, "tooltip label of the tower's name");
  f.Add("lbTooltipDesp", &UIBuildButton::lbTooltipDesp, "tooltip label of the tower's description");
  f.Add("lbTooltipStats", &UIBuildButton::lbTooltipStats, "tooltip label of the tower's range and damage per second");
  f.Add("tooltipRscItemList", &UIBuildButton::tooltipRscItemList, "the first cost item of the tooltip; one per resource");
  f.Operation("OnCancelBuildButton", &UIBuildButton::OnCancelBuildButton);
}

void UIBuildButton::OnCreate() {
  ManagerInstance::Register(*this);
  canvasGroup = object().Get<platform::OpacityGroup>();
  // OnFirstTick and Open use the group without looking for it again, so one is added when the
  // object has none.
  if (!canvasGroup) canvasGroup = object().Add<platform::OpacityGroup>();
  if (tooltipObj) {
    tooltipCanvasG = tooltipObj->Get<platform::OpacityGroup>();
    if (!tooltipCanvasG) tooltipCanvasG = tooltipObj->Add<platform::OpacityGroup>();
    tooltipCanvasG->SetAlpha(0.0f);
  }
}

void UIBuildButton::OnDestroy() { ManagerInstance::Unregister(*this); }

void UIBuildButton::OnActivate() {
  // A drag event that arrives before OnFirstTick has found the cancel button's opacity group is
  // ignored by OnDragNDrop.
  Listen(Vessar::onNewBuildableTowerE(), &UIBuildButton::OnNewBuildableTower);
  Listen(Vessar::onDragNDropE(), &UIBuildButton::OnDragNDrop);
  Listen(Vessar::onResourceE(), &UIBuildButton::OnResourceChanged);
}

void UIBuildButton::OnFirstTick() {
  if (!BuildManager::Instance()) {
    // A level without building offers no build menu: the scene's first button would sit on
    // screen, dead.
    object().SetActive(false);
    return;
  }
  // The scene's button is remembered before the list is emptied, because AddButton hands it to the
  // first tower and clones it for the rest.
  template_ = buttonList.empty() ? nullptr : buttonList.front().get();
  buttonList.clear();
  // Buttons made here get no hover callbacks in touch mode; the first tap in OnTowerButton calls
  // OnHoverButton itself.
  const bool touch = UIMainControl::InTouchMode();
  for (const Ref<SceneObject>& entry : BuildManager::GetTowerList())
    if (const UnitTower* tower = entry ? entry->Get<UnitTower>() : nullptr) AddButton(*tower, !touch);
  // No tower yet: the scene's button waits, unseen, for the first one added in play.
  if (template_ && buttonList.empty()) template_->SetActive(false);

  const bool drag = BuildManager::UseDragNDrop();
  // The drag-and-drop bar stays where the scene put it. The point-and-build menu starts
  // transparent and parked, the same state Hide leaves behind.
  if (!drag) {
    canvasGroup->SetAlpha(0.0f);
    transform().SetLocalPosition({0.0f, kHiddenY, 0.0f});
  }
  if (!drag && UIMainControl::UsePieMenu()) {
    // OnFrame writes the button positions of the pie, so the bar layout must not arrange them as
    // well.
    if (layoutGroup) layoutGroup->SetEnabled(false);
    if (tooltipObj) tooltipObj->transform().SetLocalPosition(tooltipObj->transform().localPosition() - Vec3(0.0f, kPieTooltipDrop, 0.0f));
  }
  UI::BuildResourceItems(tooltipRscItemList);
  // The authored colour has to be read before any tooltip opens, since ShowTooltipPrices
  // overwrites the label colours.
  if (auto* label = tooltipRscItemList.empty() ? nullptr : UI::ChildPart<platform::Text>(tooltipRscItemList.front().get(), "Text"))
    costColor_ = label->color;
  ShowAffordability();
  if (butCancelObj) {
    if (drag) {
      butCancelCanvasG = butCancelObj->Get<platform::OpacityGroup>();
      if (!butCancelCanvasG) butCancelCanvasG = butCancelObj->Add<platform::OpacityGroup>();
      butCancelObj->transform().MoveToLastPlace();
      // Starts the cancel button transparent and not interactable; this works only once its
      // opacity group is set above.
      OnDragNDrop(false);
    } else {
      butCancelObj->SetActive(false);
    }
  }
  if (tooltipObj) tooltipObj->SetActive(false);
}

// Gives the tower the next button: the scene's own while the list is empty, otherwise a clone
// named after its place, so the second is "BuildButton2".
void UIBuildButton::AddButton(const UnitTower& tower, bool hoverCallbacks) {
  if (!template_) {
    platform::Log::Warning(fmt::format("UIBuildButton: no button to show tower '{}' with", tower.unitName));
    return;
  }
  SceneObject* button =
      buttonList.empty() ? template_.get() : UI::Clone(*template_, fmt::format("BuildButton{}", buttonList.size() + 1));
  buttonList.emplace_back(button);
  // In drag-and-drop mode the button shows at once; otherwise it stays hidden until
  // UpdateOfferedButtons finds it allowed at a point.
  button->SetActive(BuildManager::UseDragNDrop());
  if (auto* icon = UI::ChildPart<platform::Image>(button, "Image")) icon->sprite = tower.iconSprite;
  if (auto* label = UI::ChildPart<platform::Text>(button, "Text")) label->SetText(tower.unitName);
  // The template is itself the first tower's button and may be highlighted or marked when it is
  // cloned in play, so these children are reset each time.
  if (SceneObject* highlight = UI::Child(button, "Highlight")) highlight->SetActive(false);
  if (SceneObject* hover = UI::Child(button, "HoverHighlight")) hover->SetActive(false);
  if (SceneObject* mark = UI::Child(button, "Unaffordable")) mark->SetActive(false);
  auto* cb = button->Get<UIItemCallback>();
  if (!cb) cb = button->Add<UIItemCallback>();
  cb->SetEnterCallback(hoverCallbacks ? UIItemCallback::Callback([this](SceneObject* o) { OnHoverButton(o); }) : nullptr);
  cb->SetExitCallback(hoverCallbacks ? UIItemCallback::Callback([this](SceneObject* o) { OnExitButton(o); }) : nullptr);
  cb->SetDownCallback([this](SceneObject* o, int id) { OnTowerButton(o, id); });
}

void UIBuildButton::OnNewBuildableTower(UnitTower* tower) {
  if (!tower) return;
  AddButton(*tower, true);
  // The new clone may come after the cancel button among its siblings, so the cancel button is
  // moved last again.
  if (butCancelObj) butCancelObj->transform().MoveToLastPlace();
  ShowAffordability();
}

int UIBuildButton::IndexOf(const SceneObject* butObj) const {
  for (std::size_t i = 0; i < buttonList.size(); ++i)
    if (buttonList[i].get() == butObj) return static_cast<int>(i);
  return 0;  // anything else stands for the first button
}

void UIBuildButton::Show(const BuildInfo& bInfo) {
  if (!Instance()) return;
  UIBuildButton& self = *Instance();
  // Must come before the new point is used: with an old selection kept, the first tap on that same
  // button would count as the second and build at once.
  self.ClearTouchSelection();
  self.buildInfo = bInfo;
  self.hasBuildInfo = true;
  self.UpdateOfferedButtons();
  self.ShowAffordability();
  // An occupied or blocked point offers nothing: the menu closes rather than opening empty.
  if (self.activeButtonList.empty()) {
    Hide();
    return;
  }
  self.Open();
}

void UIBuildButton::Show() {
  if (Instance() && BuildManager::UseDragNDrop()) Instance()->Open();
}

void UIBuildButton::Open() {
  // A hide still waiting to park the menu must not move it away now.
  StopRoutine(park_);
  // IsOn follows this flag rather than the fade, so it changes as soon as the menu is opened or
  // hidden.
  on_ = true;
  transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  UIMainControl::FadeIn(canvasGroup.get());
}

void UIBuildButton::Hide() {
  if (!Instance()) return;
  UIBuildButton& self = *Instance();
  // In touch mode this closes the tooltip too, through OnExitButton, so the check below then finds
  // it inactive.
  if (UIMainControl::InTouchMode()) self.ClearTouchSelection();
  if (self.tooltipObj && self.tooltipObj->active()) self.OnExitButton(nullptr);
  self.on_ = false;
  UIMainControl::FadeOut(self.canvasGroup.get());
  // Restarts the wait when Hide is called again during a fade, leaving a single parking routine
  // pending.
  self.StopRoutine(self.park_);
  self.park_ = self.StartRoutine(self.ParkRoutine());
}

bool UIBuildButton::IsOn() { return Instance() && Instance()->on_; }

// Waits for the length of the default fade before moving the menu, so that it does not jump away
// while still visible.
platform::Routine UIBuildButton::ParkRoutine() {
  co_await platform::Seconds(UIMainControl::kDefaultFade);
  transform().SetLocalPosition({0.0f, kHiddenY, 0.0f});
}

// Rebuilds the offered list in the order of the point's tower ids, which is also the order of the
// pie positions. With five buttons and ids {0, 3, 7}, buttons 0 and 3 are shown, 7 is logged and
// skipped, and the other three are hidden.
void UIBuildButton::UpdateOfferedButtons() {
  activeButtonList.clear();
  for (int id : buildInfo.availableTowerIDList) {
    if (id < 0 || id >= static_cast<int>(buttonList.size())) {
      platform::Log::Warning(fmt::format("UIBuildButton: tower index {} has no build button ({} buttons)", id, buttonList.size()));
      continue;
    }
    activeButtonList.push_back(buttonList[static_cast<std::size_t>(id)]);
  }
  for (const Ref<SceneObject>& button : buttonList) {
    if (!button) continue;
    bool offered = false;
    for (const Ref<SceneObject>& a : activeButtonList) offered = offered || a.get() == button.get();
    button->SetActive(offered);
  }
}

void UIBuildButton::OnFrame() {
  if (!hasBuildInfo || BuildManager::UseDragNDrop() || !UIMainControl::UsePieMenu()) return;
  const platform::Camera* camera = platform::Camera::Main(engine());
  if (!camera) return;
  // Projected again each frame, so the pie stays on the build point while the camera moves.
  const Vec3 screen = camera->WorldToScreen(buildInfo.position);
  const float factor = UIMainControl::GetScaleFactor();
  // The factor turns screen coordinates into the menu's own: x 800 at a factor of 0.5 becomes 400.
  PieLayout::Positions(Vec3(screen.x * factor, screen.y * factor, 0.0f), static_cast<int>(activeButtonList.size()),
                       piePositions_);
  for (std::size_t i = 0; i < activeButtonList.size(); ++i) {
    if (!activeButtonList[i]) continue;
    const Vec3 p = i < piePositions_.size() ? piePositions_[i] : Vec3(0.0f, 9999.0f, 0.0f);
    // Writes the position only when it has changed, so a still camera causes no transform updates.
    if (activeButtonList[i]->transform().localPosition() != p) activeButtonList[i]->transform().SetLocalPosition(p);
  }
}

std::string UIBuildButton::StatsText(const UnitTower& tower) {
  std::string text;
  if (tower.GetRange() > 0.0f) text = fmt::format("Range {:g}", tower.GetRange());
  const float min = tower.GetDamageMin();
  const float max = tower.GetDamageMax();
  std::string damage;
  if (max > 0.0f && tower.type == TowerType::Mine) {
    // A mine bursts once: its damage, not a rate.
    damage = min == max ? fmt::format("Damage {:g}", max) : fmt::format("Damage {:g}-{:g}", min, max);
  } else if (max > 0.0f && tower.GetCooldown() > 0.0f) {
    // Mean damage divided by the cooldown: 10 to 20 damage every 2 seconds gives 15 / 2, shown as
    // "7.5 damage/s". The test above keeps a zero cooldown out of the division.
    damage = fmt::format("{:.1f} damage/s", 0.5f * (min + max) / tower.GetCooldown());
  }
  if (!text.empty() && !damage.empty()) text += " \u00b7 ";
  return text + damage;
}

// The sample tower is asked first, then the listed one; BuildCost reads the price differently for
// each.
std::vector<int> UIBuildButton::BuildPrice(int index) {
  const UnitTower* tower = BuildManager::GetSampleTower(index);
  if (!tower) tower = TowerAt(index);
  return tower ? BuildCost(*tower) : std::vector<int>{};
}

void UIBuildButton::ShowTooltip(int index) {
  UnitTower* tower = BuildManager::GetSampleTower(index);
  if (!tower) tower = TowerAt(index);
  if (!tower || !tooltipObj) return;
  // Set before ShowTooltipPrices, which does nothing while the index is -1.
  tooltipIndex_ = index;
  if (lbTooltipName) lbTooltipName->SetText(tower->unitName);
  if (lbTooltipDesp) lbTooltipDesp->SetText(tower->GetDespGeneral());
  if (lbTooltipStats) lbTooltipStats->SetText(StatsText(*tower));
  ShowTooltipPrices();
  if (tooltipCanvasG) tooltipCanvasG->SetAlpha(1.0f);
  tooltipObj->SetActive(true);
}

void UIBuildButton::ShowTooltipPrices() {
  if (tooltipIndex_ < 0) return;
  const std::vector<int> price = BuildPrice(tooltipIndex_);
  UI::ShowAmounts(tooltipRscItemList, price);
  const auto& resources = ResourceManager::GetResourceList();
  for (std::size_t i = 0; i < tooltipRscItemList.size(); ++i) {
    const int amount = i < price.size() ? price[i] : 0;
    // A price of 100 with 80 in hand is short. The colour is set both ways because the same labels
    // serve every tower.
    const bool short_ = i < resources.size() && amount > resources[i].value;
    if (auto* label = UI::ChildPart<platform::Text>(tooltipRscItemList[i].get(), "Text"))
      label->color = short_ ? kShortColor : costColor_;
  }
}

void UIBuildButton::ShowAffordability() {
  for (std::size_t i = 0; i < buttonList.size(); ++i) {
    SceneObject* mark = UI::Child(buttonList[i].get(), "Unaffordable");
    if (!mark) continue;
    const bool affordable = Affordable(BuildPrice(static_cast<int>(i)));
    // The mark is wrong exactly when its state equals affordable: hidden (false) on a tower that
    // cannot be paid for (false) switches it on.
    if (mark->active() == affordable) mark->SetActive(!affordable);
  }
}

// The changes are not needed, since prices are compared with the current totals.
void UIBuildButton::OnResourceChanged(const std::vector<int>& /*changes*/) {
  ShowAffordability();
  if (tooltipObj && tooltipObj->active()) ShowTooltipPrices();
}

void UIBuildButton::OnHoverButton(SceneObject* butObj) {
  const int index = IndexOf(butObj);
  SetHoverHighlight(butObj);
  ShowTooltip(index);
  // The preview needs a point to stand on, so it is left out in drag-and-drop mode and before a
  // point is chosen.
  if (!BuildManager::UseDragNDrop() && hasBuildInfo) BuildManager::ShowSampleTower(index, &buildInfo);
}

// Undoes a hover whichever button it was on, which is why Hide and ClearTouchSelection can pass
// null.
void UIBuildButton::OnExitButton(SceneObject* /*butObj*/) {
  SetHoverHighlight(nullptr);
  tooltipIndex_ = -1;
  if (tooltipCanvasG) tooltipCanvasG->SetAlpha(0.0f);
  if (tooltipObj) tooltipObj->SetActive(false);
  if (!BuildManager::UseDragNDrop()) BuildManager::ClearSampleTower();
}

void UIBuildButton::OnTowerButton(SceneObject* butObj, int pointerID) {
  const int index = IndexOf(butObj);
  if (UIMainControl::InTouchMode() && !BuildManager::UseDragNDrop()) {
    if (currentButtonID >= 0) SetHighlight(currentButtonID, false);
    // With nothing selected, a tap on button 2 selects it, a tap on button 1 then moves the
    // selection, and a second tap on 1 goes on to build.
    if (index != currentButtonID) {
      // The first tap only selects: tooltip and preview; the second on the same button builds.
      currentButtonID = index;
      SetHighlight(index, true);
      OnHoverButton(butObj);
      return;
    }
    ClearTouchSelection();
  }
  // An empty answer means the tower was accepted. On a refusal the menu stays open and keeps its
  // point, so another tower can be tried.
  const std::string refusal = BuildManager::BuildTower(index, hasBuildInfo ? &buildInfo : nullptr, pointerID);
  if (!refusal.empty()) {
    UIMessage::DisplayMessage(refusal);
    return;
  }
  hasBuildInfo = false;
  if (!BuildManager::UseDragNDrop()) Hide();
}

void UIBuildButton::ClearTouchSelection() {
  if (currentButtonID >= 0) SetHighlight(currentButtonID, false);
  currentButtonID = -1;
  // Also removes the tooltip and the preview tower that the first tap brought up.
  OnExitButton(nullptr);
}

void UIBuildButton::SetHighlight(int index, bool on) {
  if (index < 0 || index >= static_cast<int>(buttonList.size())) return;
  if (SceneObject* highlight = UI::Child(buttonList[static_cast<std::size_t>(index)].get(), "Highlight"))
    highlight->SetActive(on);
}

// Null matches no button, so it turns every hover highlight off.
void UIBuildButton::SetHoverHighlight(const SceneObject* hovered) {
  for (const Ref<SceneObject>& button : buttonList)
    if (SceneObject* highlight = UI::Child(button.get(), "HoverHighlight")) highlight->SetActive(button.get() == hovered);
}

void UIBuildButton::OnDragNDrop(bool flag) {
  if (!BuildManager::UseDragNDrop() || !butCancelCanvasG) return;
  butCancelCanvasG->SetAlpha(flag ? 1.0f : 0.0f);
  // Changed together with the alpha, so the transparent cancel button does not take presses.
  butCancelCanvasG->SetInteractable(flag);
}

void UIBuildButton::OnCancelBuildButton() { BuildManager::ExitDragNDrop(); }

}  // namespace vessar
