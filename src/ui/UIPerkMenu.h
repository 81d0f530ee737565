#pragma once
// The perk (research) menu: a grid of perk items with their purchased and unavailable marks and
// connectors, a detail pane (name, description, requirement, price per resource, perk points)
// and the purchase button. The items are generated from the level's perks, or laid out by hand
// in the scene with their perk IDs. It opens and closes through the main control, which pauses
// and resumes the game; in a perk-only scene it has no close button and a way back to the main
// menu instead.
#include <source_location>
#include <vector>

#include "core/ManagerInstance.h"
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/Text.h"
#include "ui/UIPerkItem.h"

namespace vessar {

class Perk;

class UIPerkMenu final : public platform::Component {
  VESSAR_COMPONENT(UIPerkMenu)

 public:
  bool manuallySetupItem = false;
  std::vector<platform::Ref<UIPerkItem>> perkItemList;
  int selectID = 0;
  platform::Ref<platform::Text> lbPerkName;
  platform::Ref<platform::Text> lbPerkDesp;
  platform::Ref<platform::Text> lbPerkReq;
  std::vector<platform::Ref<platform::SceneObject>> rscItemList;
  platform::Ref<platform::SceneObject> rscRootObj;
  platform::Ref<platform::Text> lbPerkPoint;
  platform::Ref<platform::Button> butPurchase;
  platform::Ref<platform::SceneObject> butCloseObj;
  // Shown instead of the close button in a perk-only scene: back to the main menu.
  platform::Ref<platform::SceneObject> butMainMenuObj;
  platform::Ref<platform::OpacityGroup> canvasGroup;
  platform::Ref<platform::GridLayout> layoutGroup;
  bool isOn = false;

  static constexpr float kHiddenY = 99999.0f;
  static constexpr float kParkedXY = -5000.0f;

  static UIPerkMenu* Instance(std::source_location where = std::source_location::current()) {
    return ManagerInstance::Get<UIPerkMenu>(where);
  }

  static void DescribeFields(platform::FieldList<UIPerkMenu>& f);

  void OnCreate() override;
  void OnDestroy() override;
  void OnFirstTick() override;
  void OnFrame() override;

  static bool IsOn() { return Instance() && Instance()->isOn; }
  static void Show();
  static void Hide();
  static void DisableCloseButton();

  void OnCloseButton();
  void OnMainMenuButton();
  void OnPurchaseButton();
  void OnPerkItem(platform::SceneObject* butObj, int pointerID = -1);

  // The perk of the selected item; none in a level without perks.
  Perk* SelectedPerk() const;

 private:
  void SetUpItem(UIPerkItem& item, int perkID, bool selected);
  void SizeContent();
  void RefreshItems();
  void RefreshDisplay();
  void SetPurchase(const char* label, bool interactable);
  platform::Routine ParkRoutine();

  bool perkOnly_ = false;
  platform::RoutineHandle park_;
};

}  // namespace vessar
