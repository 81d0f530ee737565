#include "presentation/PresentationComponents.h"

#include "platform/FieldRegistry.h"
#include "presentation/AudioManager.h"
#include "presentation/CameraControl.h"

namespace vessar {

void RegisterPresentationComponents() {
  platform::FieldRegistry::Global().RegisterComponent<AudioManager>();
  platform::FieldRegistry::Global().RegisterComponent<CameraControl>();
}

}  // namespace vessar
