#include "presentation/BGStar.h"

#include "core/Vessar.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

namespace vessar {

void BGStar::OnFirstTick() { FollowMainCamera(); }

// The subscription ends with the deactivation (Listen).
void BGStar::OnActivate() { Listen(Vessar::onFPSSwitchCameraE(), &BGStar::FollowMainCamera); }

void BGStar::FollowMainCamera() {
  platform::Camera* camera = platform::Camera::Main(engine());
  if (!camera) return;  // nothing to follow; the stars stay where they are
  transform().SetParent(&camera->transform());
  transform().SetLocalPosition(platform::Vec3(0.0f));
}

}  // namespace vessar
