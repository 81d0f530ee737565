/*
 * Shows one tower at a time and passes the player's clicks on to it. Show sets `currentTower`,
 * fills the widgets and brings the panel on screen; Hide clears the tower, drops the selection,
 * fades the panel out and parks it. The object stays active throughout, so it keeps hearing tower
 * events, which refresh or close the view. `shown_` is kept apart from `currentTower` because the
 * tower can vanish by itself, and OnLateFrame uses the difference to close the view.
 */
#include "ui/UITowerView.h"

#include <fmt/format.h>

#include "core/GameContext.h"
#include "core/GameControl.h"
#include "core/ManagerInstance.h"
#include "core/Vessar.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Transform.h"
#include "ui/PanelsToCome.h"
#include "ui/UI.h"
#include "ui/UIItemCallback.h"
#include "ui/UIMainControl.h"
#include "ui/UIMessage.h"
#include "units/UnitTower.h"

namespace vessar {

using platform::OpacityGroup;
using platform::SceneObject;
using platform::Vec3;

namespace {

// The stats text lines its values up with tabs; a label has no tab stops, so a run of tabs and
// spaces reads as one space.
std::string WithoutTabs(const std::string& text) {
  // `gap` means a space is owed but not yet written. It is paid before the next visible character,
  // so "Dmg:\t\t 5" becomes "Dmg: 5".
  std::string out;
  out.reserve(text.size());
  bool gap = false;
  for (char c : text) {
    if (c == '\t' || (c == ' ' && gap)) {
      gap = true;
      continue;
    }
    if (gap) out += ' ';
    gap = c == ' ';
    if (!gap) out += c;
  }
  // A run at the very end has no character after it to pay the space, so it is written here.
  if (gap) out += ' ';
  return out;
}

}  // namespace

void UITowerView::DescribeFields(platform::FieldList<UITowerView>& f) {
  f.Add("towerPanelRectT", &UITowerView::towerPanelRectT, "the sub-panel that moves to the side away from the tower");
  f.Add("lbTowerName", &UITowerView::lbTowerName, "label of the tower's name");
  f.Add("lbTowerLevel", &UITowerView::lbTowerLevel, "label of the tower's level (\"lvl2\")");
  f.Add("lbTowerDesp1", &UITowerView::lbTowerDesp1, "label of the tower's stats");
  f.Add("lbTowerDesp2", &UITowerView::lbTowerDesp2, "label of the tower's description");
  f.Add("butUpgradeObj1", &UITowerView::butUpgradeObj1, "button of the first upgrade");
  f.Add("butUpgradeObj2", &UITowerView::butUpgradeObj2, "button of the second upgrade branch");
  f.Add("butSellObj", &UITowerView::butSellObj, "the sell button");
  f.Add("butFPSObj", &UITowerView::butFPSObj, "button that takes over the tower's weapon");
  f.Add("directionControlObj", &UITowerView::directionControlObj, "holder of the scan-direction slider");
  f.Add("sliderDrection", &UITowerView::sliderDrection, "slider of a directional tower's scan direction");
  f.Add("rscPanelObj", &UITowerView::rscPanelObj, "panel of the upgrade cost or sale refund");
  f.Add("rscItemList", &UITowerView::rscItemList, "the first cost item; one per resource");
  f.Operation("OnSellButton", &UITowerView::OnSellButton);
  f.Operation("OnUpgradeButton", &UITowerView::OnUpgradeButton);
  f.Operation("OnFPSButton", &UITowerView::OnFPSButton);
  f.Operation("OnDirectionSlider", &UITowerView::OnDirectionSlider);
}

void UITowerView::OnCreate() {
  // Only an instance that the manager accepts becomes the camera's fling listener.
  if (ManagerInstance::Register(*this)) GameContext::Of(engine()).SetInstance<CameraFlingListener>(this);
  canvasGroup = object().Get<OpacityGroup>();
  if (!canvasGroup) canvasGroup = object().Add<OpacityGroup>();
  canvasGroup->SetAlpha(0.0f);
  transform().SetLocalPosition({0.0f, kHiddenY, 0.0f});
  // Finds the button's opacity group or adds one. A missing button gives null, which
  // SetUpgradeButton and OnHoverUpgradeButton both accept.
  auto groupOf = [](SceneObject* o) -> OpacityGroup* {
    if (!o) return nullptr;
    OpacityGroup* g = o->Get<OpacityGroup>();
    return g ? g : o->Add<OpacityGroup>();
  };
  butUpgrade1Canvas = groupOf(butUpgradeObj1.get());
  butUpgrade2Canvas = groupOf(butUpgradeObj2.get());
}

void UITowerView::OnDestroy() {
  ManagerInstance::Unregister(*this);
  GameContext& context = GameContext::Of(engine());
  // Cleared only if it still points to this view, so that another listener set in the meantime
  // keeps its place.
  if (context.Instance<CameraFlingListener>() == this) context.SetInstance<CameraFlingListener>(nullptr);
}

void UITowerView::OnActivate() {
  Listen(Vessar::onTowerUpgradingE(), &UITowerView::OnTowerUpgrading);
  Listen(Vessar::onTowerDestroyedE(), &UITowerView::OnTowerGone);
  Listen(Vessar::onTowerSoldE(), &UITowerView::OnTowerGone);
}

void UITowerView::OnFirstTick() {
  UI::BuildResourceItems(rscItemList);
  if (rscPanelObj) rscPanelObj->SetActive(false);
  // The x laid out in the scene is read once, before OnLateFrame can mirror the panel; read later,
  // it might already have the wrong sign.
  if (towerPanelRectT) towerPanelPosX = towerPanelRectT->transform().localPosition().x;
  // Hovering sell or upgrade shows what it would pay or cost; pressing does it.
  auto wire = [](SceneObject* button, UIItemCallback::Callback enter, UIItemCallback::Callback exit,
                 UIItemCallback::CallbackInputDependent down) {
    if (!button) return;
    auto* cb = button->Get<UIItemCallback>();
    if (!cb) cb = button->Add<UIItemCallback>();
    // The button under the pointer lights its "HoverHighlight", if it has one.
    SceneObject* highlight = UI::Child(button, "HoverHighlight");
    if (highlight) highlight->SetActive(false);
    // The callbacks hold a Ref, not the raw pointer, and test it, because the highlight can be
    // destroyed before the button is.
    platform::Ref<SceneObject> lit = highlight;
    cb->SetEnterCallback([lit, enter = std::move(enter)](SceneObject* o) {
      if (lit) lit->SetActive(true);
      if (enter) enter(o);
    });
    cb->SetExitCallback([lit, exit = std::move(exit)](SceneObject* o) {
      if (lit) lit->SetActive(false);
      if (exit) exit(o);
    });
    cb->SetDownCallback(std::move(down));
  };
  wire(butSellObj.get(), [this](SceneObject*) { OnHoverSellButton(); }, [this](SceneObject*) { OnExitSellButton(); },
       [this](SceneObject*, int) { OnSellButton(); });
  wire(butUpgradeObj1.get(), [this](SceneObject*) { OnHoverUpgradeButton(0); },
       [this](SceneObject*) { OnExitUpgradeButton(); }, [this](SceneObject*, int) { OnUpgradeButton(0); });
  wire(butUpgradeObj2.get(), [this](SceneObject*) { OnHoverUpgradeButton(1); },
       [this](SceneObject*) { OnExitUpgradeButton(); }, [this](SceneObject*, int) { OnUpgradeButton(1); });
  // No hover action here, but the button still gets its highlight, as the wrapped callbacks test
  // for an empty action.
  wire(butFPSObj.get(), nullptr, nullptr, [this](SceneObject*, int) { OnFPSButton(); });
  if (sliderDrection) sliderDrection->changeHandler = [this](float) { OnDirectionSlider(); };
}

bool UITowerView::IsOn() { return Instance() && Instance()->currentTower; }

// Also used while the view is open, to switch towers or refresh after an upgrade. `wasHidden` is
// read before `shown_` is set, so the fade-in plays only when the view was closed.
void UITowerView::Show(UnitTower* tower) {
  if (!Instance() || !tower) return;
  UITowerView& self = *Instance();
  const bool wasHidden = !self.shown_;
  self.currentTower = tower;
  self.shown_ = true;
  self.RefreshDisplay();
  // A hide still waiting to park the panel must not move it away now.
  self.StopRoutine(self.park_);
  self.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  if (wasHidden) UIMainControl::FadeIn(self.canvasGroup.get());
}

void UITowerView::Hide() {
  // Does nothing while the view's object or one of its parents is inactive; `currentTower` and
  // `shown_` then keep their values.
  if (!Instance() || !Instance()->object().activeInTree()) return;
  UITowerView& self = *Instance();
  // Cleared before SelectTower, so that any code run from there already finds IsOn false.
  self.currentTower = nullptr;
  self.shown_ = false;
  GameControl::SelectTower(nullptr);
  UIMainControl::FadeOut(self.canvasGroup.get());
  // A second Hide replaces the pending park, so one routine at most is waiting and its delay
  // counts from the latest call.
  self.StopRoutine(self.park_);
  self.park_ = self.StartRoutine(self.ParkRoutine());
}

platform::Routine UITowerView::ParkRoutine() {
  // Waits out the fade, or the panel would jump away while still visible.
  co_await platform::Seconds(UIMainControl::kDefaultFade);
  transform().SetLocalPosition({0.0f, kHiddenY, 0.0f});
}

void UITowerView::RefreshDisplay() {
  UnitTower* tower = currentTower.get();
  if (!tower) return;
  if (lbTowerName) lbTowerName->SetText(tower->unitName);
  if (lbTowerLevel) lbTowerLevel->SetText(fmt::format("lvl{}", tower->GetLevel()));
  if (lbTowerDesp1) lbTowerDesp1->SetText(WithoutTabs(tower->GetDespStats()));
  if (lbTowerDesp2) lbTowerDesp2->SetText(tower->GetDespGeneral());
  if (sliderDrection) sliderDrection->SetValue(tower->targeting.dirScanAngle);
  if (directionControlObj) directionControlObj->SetActive(tower->targeting.directionalTargeting);
  // The number of upgrades on offer: 1 shows the first button, 2 or more show both.
  const int upgrades = tower->ReadyToBeUpgrade();
  SetUpgradeButton(butUpgrade1Canvas.get(), upgrades >= 1);
  SetUpgradeButton(butUpgrade2Canvas.get(), upgrades >= 2);
  if (butSellObj) butSellObj->SetActive(tower->canBeSold);
  if (butFPSObj) {
    // The button needs first-person control in the scene and an available weapon ID. When the
    // tower's own weapon is used, an ID of -1 hides the button as well.
    bool fps = FPSControl::ActiveInScene() && FPSControl::IsIDAvailable(tower->FPSWeaponID);
    if (FPSControl::UseTowerWeapon() && tower->FPSWeaponID == -1) fps = false;
    butFPSObj->SetActive(fps);
  }
}

// The button is made transparent and dead instead of being deactivated. Its alpha also serves as
// the record of availability that OnHoverUpgradeButton reads.
void UITowerView::SetUpgradeButton(OpacityGroup* group, bool available) {
  if (!group) return;
  group->SetAlpha(available ? 1.0f : 0.0f);
  group->SetInteractable(available);
}

void UITowerView::OnLateFrame() {
  UnitTower* tower = currentTower.get();
  if (!tower) {
    // The tower went without a destroyed or sold event: the view must not stay open on nothing.
    if (shown_) Hide();
    return;
  }
  if (towerPanelRectT) {
    const platform::Camera* camera = platform::Camera::Main(engine());
    const float x = camera ? camera->WorldToScreen(tower->transform().position()).x : 0.0f;
    // On a screen 1920 wide, a tower at x 1200 is past 960, so a panel laid out at 300 moves to
    // -300. A tower at exactly 960, or a scene without a camera, leaves the panel on its own side.
    const float side = x > static_cast<float>(engine().screen().width / 2) ? -towerPanelPosX : towerPanelPosX;
    const Vec3 p = towerPanelRectT->transform().localPosition();
    // Written only on a change of side, so the position is not set again every frame.
    if (p.x != side) towerPanelRectT->transform().SetLocalPosition({side, p.y, p.z});
  }
  if (engine().input().KeyPressed(platform::Key::Escape)) Hide();
}

// The view opens on, or refreshes to, a tower that starts upgrading.
void UITowerView::OnTowerUpgrading(UnitTower* tower) { Show(tower); }

void UITowerView::OnTowerGone(UnitTower* tower) {
  // Events arrive for every tower; only the one on show closes the view.
  if (tower && tower == currentTower.get()) Hide();
}

void UITowerView::OnSellButton() {
  if (!currentTower) return;
  currentTower->Sell();
  // Hide does not touch the tower, so it can follow Sell even if the sold event has already closed
  // the view through OnTowerGone.
  Hide();
}

void UITowerView::OnUpgradeButton(int index) {
  if (!currentTower) return;
  // Upgrade answers with the reason for a refusal, and an empty string means it went ahead.
  const std::string refusal = currentTower->Upgrade(index);
  if (!refusal.empty()) UIMessage::DisplayMessage(refusal);
  // On success the tower's upgrading event refreshes the view.
}

void UITowerView::ShowCosts(const std::vector<int>& amounts) {
  // The amounts are filled in before the panel appears, so it does not show those of the last
  // hover.
  UI::ShowAmounts(rscItemList, amounts);
  if (rscPanelObj) rscPanelObj->SetActive(true);
}

void UITowerView::OnHoverSellButton() {
  if (currentTower) ShowCosts(currentTower->GetValue());
}

void UITowerView::OnExitSellButton() {
  if (rscPanelObj) rscPanelObj->SetActive(false);
}

void UITowerView::OnHoverUpgradeButton(int index) {
  if (!currentTower) return;
  // A branch whose button is not shown has no cost to show.
  const OpacityGroup* group = index == 0 ? butUpgrade1Canvas.get() : index == 1 ? butUpgrade2Canvas.get() : nullptr;
  // An alpha below 1 means SetUpgradeButton found the branch unavailable. The pointer can still
  // enter the transparent button, since its object stays active.
  if ((index == 0 || index == 1) && (!group || group->alpha() < 1.0f)) return;
  ShowCosts(currentTower->GetCost(index));
}

void UITowerView::OnExitUpgradeButton() {
  if (rscPanelObj) rscPanelObj->SetActive(false);
}

void UITowerView::OnFPSButton() {
  if (!currentTower) return;
  // Must come before Hide, which clears `currentTower`.
  FPSControl::Show(currentTower.get());
  Hide();
}

void UITowerView::OnDirectionSlider() {
  // The cast drops the fraction, so 44.9 sets an angle of 44.
  if (currentTower && sliderDrection) currentTower->ChangeScanAngle(static_cast<int>(sliderDrection->value()));
}

}  // namespace vessar
