/*
 * Makes the pool manager, the pool record, the audio manager and the camera control known to the
 * field registry, and adds a level bring-up step that ignores its engine argument and calls the
 * pool manager's Init.
 */
#include "presentation/PresentationComponents.h"

#include "core/LevelBringUp.h"
#include "platform/FieldRegistry.h"
#include "presentation/AudioManager.h"
#include "presentation/CameraControl.h"
#include "presentation/ObjectPoolManager.h"

namespace vessar {

void RegisterPresentationComponents() {
  platform::FieldRegistry::Global().RegisterComponent<ObjectPoolManager>();
  platform::FieldRegistry::Global().RegisterRecord<Pool>("Pool");
  platform::FieldRegistry::Global().RegisterComponent<AudioManager>();
  platform::FieldRegistry::Global().RegisterComponent<CameraControl>();
  LevelBringUp::Add(LevelBringUp::kObjectPool, "object pool", [](platform::Engine&) { ObjectPoolManager::Init(); });
}

}  // namespace vessar
