/*
 * Enters the level interface's component types, and the MenuLevel record, into the shared field
 * registry. RegisterUIComponents does all of it in one pass of independent calls, and no type's
 * registration uses the result of another's.
 */
#include "ui/UIComponents.h"

#include "platform/FieldRegistry.h"
#include "ui/DemoMenu.h"
#include "ui/MenuLevel.h"
#include "ui/UISettingsPanel.h"
#include "ui/UIAbilityButton.h"
#include "ui/UIBuildButton.h"
#include "ui/UIBuildingOverlay.h"
#include "ui/UIFPS.h"
#include "ui/UIGameOver.h"
#include "ui/UIItemCallback.h"
#include "ui/UIHUD.h"
#include "ui/UIWavePreview.h"
#include "ui/UIMainControl.h"
#include "ui/UIMessage.h"
#include "ui/UITextOverlay.h"
#include "ui/UIPauseMenu.h"
#include "ui/UIPerkItem.h"
#include "ui/UIPerkMenu.h"
#include "ui/UITowerView.h"
#include "ui/UIUnitOverlay.h"
#include "ui/UIUnitOverlayManager.h"

namespace vessar {

// A new interface component needs its own line here as well as its include above, since the list
// is written out by hand and nothing collects the types by itself.
void RegisterUIComponents() {
  platform::FieldRegistry& registry = platform::FieldRegistry::Global();
  registry.RegisterComponent<UIMainControl>();
  registry.RegisterComponent<UIHUD>();
  registry.RegisterComponent<UIWavePreview>();
  registry.RegisterComponent<UIPauseMenu>();
  registry.RegisterComponent<UIGameOver>();
  registry.RegisterComponent<UIMessage>();
  registry.RegisterComponent<UIItemCallback>();
  registry.RegisterComponent<DemoMenu>();
  // MenuLevel goes in as a record under an explicit name, while the components are registered by
  // type alone.
  registry.RegisterRecord<MenuLevel>("MenuLevel");
  registry.RegisterComponent<UISettingsPanel>();
  registry.RegisterComponent<UITextOverlay>();
  registry.RegisterComponent<UIBuildButton>();
  registry.RegisterComponent<UITowerView>();
  registry.RegisterComponent<UIFPS>();
  registry.RegisterComponent<UIUnitOverlay>();
  registry.RegisterComponent<UIUnitOverlayManager>();
  registry.RegisterComponent<UIBuildingOverlay>();
  registry.RegisterComponent<UIAbilityButton>();
  registry.RegisterComponent<UIPerkMenu>();
  registry.RegisterComponent<UIPerkItem>();
}

}  // namespace vessar
