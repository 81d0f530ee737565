/*
 * Drives the perk menu: it sets up one item per perk, tracks the selected one and sells it. The
 * first tick either takes the items laid out in the scene or clones them from the first one, and
 * gives each a press callback that leads to OnPerkItem. A selection refreshes only the detail
 * pane, while a purchase also refreshes the marks of the items. Perk state is read from
 * PerkManager at each refresh. Show and Hide work by opacity and position, with the final move off
 * screen delayed in park_.
 */
#include "ui/UIPerkMenu.h"

#include <cmath>

#include <fmt/format.h>

#include "core/GameControl.h"
#include "core/ManagerInstance.h"
#include "perks/PerkManager.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/UI.h"
#include "ui/UIItemCallback.h"
#include "ui/UIMainControl.h"
#include "ui/UIMessage.h"

namespace vessar {

using platform::Ref;
using platform::SceneObject;
using platform::Vec3;

void UIPerkMenu::DescribeFields(platform::FieldList<UIPerkMenu>& f) {
  f.Add("manuallySetupItem", &UIPerkMenu::manuallySetupItem, "the items and their perks are laid out in the scene");
  f.Add("perkItemList", &UIPerkMenu::perkItemList, "the items; generated menus clone the first one per perk");
  f.Add("lbPerkName", &UIPerkMenu::lbPerkName, "label of the selected perk's name");
  f.Add("lbPerkDesp", &UIPerkMenu::lbPerkDesp, "label of the selected perk's description");
  f.Add("lbPerkReq", &UIPerkMenu::lbPerkReq, "label of what the selected perk still requires");
  f.Add("rscItemList", &UIPerkMenu::rscItemList, "the first price item; one per resource");
  f.Add("lbPerkPoint", &UIPerkMenu::lbPerkPoint, "label of the perk points");
  f.Add("butPurchase", &UIPerkMenu::butPurchase, "the purchase button (its \"Text\" child is its label)");
  f.Add("butCloseObj", &UIPerkMenu::butCloseObj, "the close button");
  f.Add("butMainMenuObj", &UIPerkMenu::butMainMenuObj, "back to the main menu, shown in a perk-only scene");
  f.Add("layoutGroup", &UIPerkMenu::layoutGroup, "the grid of the generated items, sized to hold them");
  f.Operation("OnCloseButton", &UIPerkMenu::OnCloseButton);
  f.Operation("OnMainMenuButton", &UIPerkMenu::OnMainMenuButton);
  f.Operation("OnPurchaseButton", &UIPerkMenu::OnPurchaseButton);
}

void UIPerkMenu::OnCreate() {
  ManagerInstance::Register(*this);
  canvasGroup = object().Get<platform::OpacityGroup>();
  if (!canvasGroup) canvasGroup = object().Add<platform::OpacityGroup>();
  canvasGroup->SetAlpha(0.0f);
  if (butMainMenuObj) butMainMenuObj->SetActive(false);
}

void UIPerkMenu::OnDestroy() { ManagerInstance::Unregister(*this); }

void UIPerkMenu::OnFirstTick() {
  if (manuallySetupItem) {
    // Hand-laid items keep the perk ID given in the scene, and empty slots are passed over.
    for (std::size_t i = 0; i < perkItemList.size(); ++i)
      if (UIPerkItem* item = perkItemList[i].get()) SetUpItem(*item, item->perkID, i == 0);
  } else {
    UIPerkItem* first = perkItemList.empty() ? nullptr : perkItemList.front().get();
    const std::vector<Perk>* perks = PerkManager::GetPerkList();
    // Only the first item serves as the model; other entries the scene listed are dropped from the
    // list here.
    perkItemList.clear();
    if (first) {
      const std::size_t count = perks ? perks->size() : 0;
      // Clones first, of the item as the scene made it, then each item finds its own parts.
      perkItemList.emplace_back(first);
      // Init moves an item's connector and background out to the grid, so a clone taken after the
      // first item's Init would come without them.
      for (std::size_t i = 1; i < count; ++i) {
        SceneObject* copy = UI::Clone(first->object(), fmt::format("PerkButton{}", i + 1));
        perkItemList.emplace_back(copy->Get<UIPerkItem>());
      }
      for (std::size_t i = 0; i < count; ++i) {
        const Perk& perk = (*perks)[i];
        UIPerkItem& item = *perkItemList[i];
        if (auto* icon = UI::ChildPart<platform::Image>(&item.object(), "Image")) icon->sprite = perk.icon;
        // Only index 0 starts highlighted; OnPerkItem moves the highlight from there.
        SetUpItem(item, perk.ID, i == 0);
      }
      // No perks: the scene's item is not a perk.
      if (count == 0) first->object().SetActive(false);
      SizeContent();
    }
  }
  UI::BuildResourceItems(rscItemList);
  // Blank the labels so that no placeholder text from the scene shows before a price is filled in.
  for (const Ref<SceneObject>& item : rscItemList)
    if (auto* label = UI::ChildPart<platform::Text>(item.get(), "Text")) label->SetText("");
  // The parent of the first price item is the block that RefreshDisplay shows or hides as a whole.
  if (!rscItemList.empty() && rscItemList.front()) rscRootObj = rscItemList.front()->transform().parent()
                                                                    ? &rscItemList.front()->transform().parent()->object()
                                                                    : nullptr;
  RefreshItems();
  RefreshDisplay();
  // The main control may already have shown the menu from its own first tick, as in a perk-only
  // scene. Moving it away then would leave an open menu off screen.
  if (!isOn) transform().SetLocalPosition(Vec3(0.0f, kHiddenY, 0.0f));
}

// Shared by laid-out and generated items. Init has to come first, because it finds the highlight
// that is switched here.
void UIPerkMenu::SetUpItem(UIPerkItem& item, int perkID, bool selected) {
  item.Init();
  item.perkID = perkID;
  if (item.selectHighlight) item.selectHighlight->SetActive(selected);
  // A callback component already on the item is reused, so an item does not end up with two.
  auto* cb = item.object().Get<UIItemCallback>();
  if (!cb) cb = item.object().Add<UIItemCallback>();
  cb->SetDownCallback([this](SceneObject* o, int id) { OnPerkItem(o, id); });
}

void UIPerkMenu::SizeContent() {
  if (!layoutGroup) return;
  auto* rect = layoutGroup->object().Get<platform::RectTransform>();
  if (!rect) return;
  // The grid never has fewer than one column, whatever the scene says.
  const int columns = std::max(1, layoutGroup->columnCount());
  // Division rounded up: 7 items in 3 columns give (7 + 2) / 3 = 3 rows. With cells 100 high and a
  // spacing of 10, the height is 330 plus the top padding.
  const int rows = (static_cast<int>(perkItemList.size()) + columns - 1) / columns;
  const float height = static_cast<float>(rows) * (layoutGroup->cellSize().y + layoutGroup->spacing().y) +
                       platform::Padding::Top(layoutGroup->padding());
  rect->SetSize({rect->size().x, height});
}

// Gives null when the index is out of range or the slot is empty, so callers must test the result
// before they use it.
Perk* UIPerkMenu::SelectedPerk() const {
  if (selectID < 0 || selectID >= static_cast<int>(perkItemList.size()) || !perkItemList[static_cast<std::size_t>(selectID)])
    return nullptr;
  return PerkManager::GetPerk(perkItemList[static_cast<std::size_t>(selectID)]->perkID);
}

void UIPerkMenu::RefreshItems() {
  for (const Ref<UIPerkItem>& item : perkItemList) {
    if (!item) continue;
    const bool purchased = PerkManager::IsPerkPurchased(item->perkID);
    // The availability check answers with a text, and an empty text means that nothing stands in
    // the way.
    const bool available = PerkManager::IsPerkAvailable(item->perkID).empty();
    item->Refresh(purchased, available);
  }
}

// Sets the label and the enabled state together, so that the button cannot read "Purchased" and
// still be pressed.
void UIPerkMenu::SetPurchase(const char* label, bool interactable) {
  if (!butPurchase) return;
  butPurchase->interactable = interactable;
  if (auto* text = UI::ChildPart<platform::Text>(&butPurchase->object(), "Text")) text->SetText(label);
}

// Fills the detail pane for the selected perk. A bought perk shows neither requirement nor price,
// a blocked one shows its requirement, and one whose requirement text is empty shows its price and
// enables the button.
void UIPerkMenu::RefreshDisplay() {
  if (lbPerkPoint) lbPerkPoint->SetText(fmt::format("Points: {}", PerkManager::GetPerkPoint()));
  const Perk* perk = SelectedPerk();
  // A level without perks: a blank pane and nothing to buy.
  if (lbPerkName) lbPerkName->SetText(perk ? perk->name : "");
  if (lbPerkDesp) lbPerkDesp->SetText(perk ? perk->desp : "");
  std::string requirement;
  bool showCost = false;
  if (!perk) {
    SetPurchase("Purchase", false);
  } else if (perk->purchased) {
    SetPurchase("Purchased", false);
  } else {
    requirement = perk->IsAvailable();
    // The price and the requirement text exclude each other: a price is shown only when there is
    // no requirement to print.
    showCost = requirement.empty();
    SetPurchase("Purchase", showCost);
    if (showCost) UI::ShowAmounts(rscItemList, perk->GetCost());
  }
  if (lbPerkReq) lbPerkReq->SetText(requirement);
  if (rscRootObj) rscRootObj->SetActive(showCost);
}

void UIPerkMenu::OnPerkItem(SceneObject* butObj, int /*pointerID*/) {
  int index = 0;  // anything else stands for the first item
  for (std::size_t i = 0; i < perkItemList.size(); ++i)
    if (perkItemList[i] && &perkItemList[i]->object() == butObj) index = static_cast<int>(i);
  // The old highlight goes off before the new one comes on. In the other order, pressing the item
  // that is already selected would leave it without a highlight.
  if (selectID >= 0 && selectID < static_cast<int>(perkItemList.size()))
    if (UIPerkItem* old = perkItemList[static_cast<std::size_t>(selectID)].get(); old && old->selectHighlight)
      old->selectHighlight->SetActive(false);
  selectID = index;
  if (index < static_cast<int>(perkItemList.size()))
    if (UIPerkItem* item = perkItemList[static_cast<std::size_t>(index)].get(); item && item->selectHighlight)
      item->selectHighlight->SetActive(true);
  RefreshDisplay();
}

void UIPerkMenu::OnPurchaseButton() {
  const Perk* perk = SelectedPerk();
  if (!perk) return;
  // An enabled button is not yet a sale: the purchase can still be refused, and a non-empty result
  // is the reason, shown to the player as a message. Nothing is refreshed in that case.
  const std::string refusal = PerkManager::PurchasePerk(perk->ID, true);
  if (!refusal.empty()) {
    UIMessage::DisplayMessage(refusal);
    return;
  }
  // All items are refreshed, not just the bought one, because a purchase can change what is
  // available among the others.
  RefreshItems();
  RefreshDisplay();
}

// Closing goes through the main control, which also clears the blur, resumes the game and restores
// the time scale; calling Hide alone would skip that.
void UIPerkMenu::OnCloseButton() { UIMainControl::ClosePerkMenu(); }

void UIPerkMenu::OnMainMenuButton() { GameControl::LoadMainMenu(); }

void UIPerkMenu::OnFrame() {
  if (!isOn || !engine().input().KeyPressed(platform::Key::Escape)) return;
  // A perk-only scene has nothing behind its menu: Escape goes back to the main menu.
  if (perkOnly_)
    GameControl::LoadMainMenu();
  else
    UIMainControl::ClosePerkMenu();
}

void UIPerkMenu::Show() {
  UIPerkMenu* self = Instance();
  if (!self) return;
  // Marks, points and price are brought up to date before the menu appears, since they may have
  // changed while it was hidden.
  self->RefreshItems();
  self->RefreshDisplay();
  self->isOn = true;
  // A move still pending from an earlier Hide would otherwise take the reopened menu off screen
  // and clear isOn.
  self->StopRoutine(self->park_);
  self->transform().SetLocalPosition(Vec3(0.0f));
  UIMainControl::FadeIn(self->canvasGroup.get());
}

void UIPerkMenu::Hide() {
  UIPerkMenu* self = Instance();
  if (!self) return;
  UIMainControl::FadeOut(self->canvasGroup.get());
  self->StopRoutine(self->park_);
  // isOn stays true until this routine has waited out the fade, unlike in the pause menu, where
  // the flag drops at once.
  self->park_ = self->StartRoutine(self->ParkRoutine());
}

platform::Routine UIPerkMenu::ParkRoutine() {
  // Waits for the default fade length, the same that Hide uses for its fade-out, so the move comes
  // when the menu should no longer be visible.
  co_await platform::Seconds(UIMainControl::kDefaultFade);
  isOn = false;
  transform().SetLocalPosition(Vec3(kParkedXY, kParkedXY, 0.0f));
}

// Puts the menu in its perk-only form: the close button gives way to the main-menu button that
// OnCreate hid, and perkOnly_ makes Escape follow the same way out. Nothing in this class sets it
// back.
void UIPerkMenu::DisableCloseButton() {
  UIPerkMenu* self = Instance();
  if (!self) return;
  self->perkOnly_ = true;
  if (self->butCloseObj) self->butCloseObj->SetActive(false);
  if (self->butMainMenuObj) self->butMainMenuObj->SetActive(true);
}

}  // namespace vessar
