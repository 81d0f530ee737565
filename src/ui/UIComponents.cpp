#include "ui/UIComponents.h"

#include "platform/FieldRegistry.h"
#include "ui/DemoMenu.h"
#include "ui/MenuLevel.h"
#include "ui/UISettingsPanel.h"
#include "ui/UIBuildButton.h"
#include "ui/UIBuildingOverlay.h"
#include "ui/UIGameOver.h"
#include "ui/UIItemCallback.h"
#include "ui/UIHUD.h"
#include "ui/UIMainControl.h"
#include "ui/UIMessage.h"
#include "ui/UITextOverlay.h"
#include "ui/UIPauseMenu.h"
#include "ui/UITowerView.h"
#include "ui/UIUnitOverlay.h"
#include "ui/UIUnitOverlayManager.h"

namespace vessar {

void RegisterUIComponents() {
  platform::FieldRegistry& registry = platform::FieldRegistry::Global();
  registry.RegisterComponent<UIMainControl>();
  registry.RegisterComponent<UIHUD>();
  registry.RegisterComponent<UIPauseMenu>();
  registry.RegisterComponent<UIGameOver>();
  registry.RegisterComponent<UIMessage>();
  registry.RegisterComponent<UIItemCallback>();
  registry.RegisterComponent<DemoMenu>();
  registry.RegisterRecord<MenuLevel>("MenuLevel");
  registry.RegisterComponent<UISettingsPanel>();
  registry.RegisterComponent<UITextOverlay>();
  registry.RegisterComponent<UIBuildButton>();
  registry.RegisterComponent<UITowerView>();
  registry.RegisterComponent<UIUnitOverlay>();
  registry.RegisterComponent<UIUnitOverlayManager>();
  registry.RegisterComponent<UIBuildingOverlay>();
}

}  // namespace vessar
