#include "ui/UIComponents.h"

#include "platform/FieldRegistry.h"
#include "ui/DemoMenu.h"
#include "ui/UIGameOver.h"
#include "ui/UIItemCallback.h"
#include "ui/UIHUD.h"
#include "ui/UIMainControl.h"
#include "ui/UIMessage.h"
#include "ui/UITextOverlay.h"
#include "ui/UIPauseMenu.h"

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
  registry.RegisterComponent<UITextOverlay>();
}

}  // namespace vessar
