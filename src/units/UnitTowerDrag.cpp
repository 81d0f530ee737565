// The drag-and-drop placement of a sample tower: the build manager starts it from a build
// button; every frame the sample follows the pointer over the tiles (the build-tile marker shows
// whether it may go there), and a drop builds the sample's type through the build manager, with
// every check made again at that moment. The sample itself never enters play.
#include <string>

#include "core/GameControl.h"
#include "core/Vessar.h"
#include "paths/BuildManager.h"
#include "paths/IndicatorControl.h"
#include "paths/PlatformTD.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/ui/Ui.h"
#include "units/UnitTower.h"

namespace vessar {

using platform::Vec3;

namespace {

// However a drag's routine ends (dropped, cancelled, or its sample deactivated or destroyed with
// the level), the class-wide flag does not outlive it: a flag left set would keep the camera and
// the interface off the pointer in the next level.
struct DragFlagGuard {
  bool& dragging;
  ~DragFlagGuard() {
    if (!dragging) return;
    dragging = false;
    UnitTower::ExitDragNDrop();
    IndicatorControl::SetDragNDropPhase(false);
  }
};

}  // namespace

void UnitTower::StartDragNDropRoutine(int pointerID) {
  if (dragging_) EndDragNDrop();
  dragging_ = true;
  dragRoutine_ = StartRoutine(DragNDropRoutine(pointerID));
}

void UnitTower::EndDragNDrop() {
  if (!dragging_) return;
  StopRoutine(dragRoutine_);
  FinishDragNDrop();
}

void UnitTower::FinishDragNDrop() {
  dragging_ = false;
  inDragNDropRoutine() = false;
  Vessar::OnDragNDrop(false);
  IndicatorControl::SetDragNDropPhase(false);
  object().SetActive(false);
}

void UnitTower::PlaceSampleUnder(const Vec3& cursor) {
  const platform::Camera* camera = platform::Camera::Main(engine());
  if (!camera) return;  // nowhere to look from: the sample stays where it is
  const platform::Ray ray = camera->ScreenToRay(cursor);
  platform::RayHit hit;
  if (engine().physics().RayCast(ray, hit)) {
    transform().SetPosition(hit.point);
  } else {
    transform().SetPosition(ray.origin + ray.direction * 30.0f);
  }
}

platform::Routine UnitTower::DragNDropRoutine(int pointerID) {
  dragging_ = true;
  DragFlagGuard guard{dragging_};
  GameControl::SelectTower(this);
  co_await platform::NextFrame();
  Vessar::OnDragNDrop(true);
  inDragNDropRoutine() = true;

  platform::Engine& e = engine();
  const platform::Input& input = e.input();
  BuildInfo info;
  info.status = TileStatus::NoPlatform;
  bool build = false;
  while (inDragNDropRoutine() && !input.KeyPressed(platform::Key::Escape)) {
    const platform::Touch* touch = pointerID >= 0 ? input.FindTouch(pointerID) : nullptr;
    // A touch that is gone without an end (cancelled) ends the drag unbuilt.
    if (pointerID >= 0 && !touch) break;
    const Vec3 cursor = touch ? Vec3(touch->position.x, touch->position.y, 0.0f) : input.pointerPosition();
    info = BuildManager::CheckBuildPoint(cursor, prefabID);
    if (info.status == TileStatus::NoPlatform) {
      PlaceSampleUnder(cursor);
    } else {
      const PlatformTD* on = info.platform.get();
      transform().SetPositionAndRotation(info.position, on ? on->transform().rotation() : transform().rotation());
    }
    IndicatorControl::SetBuildTileIndicator(info);

    if (!touch) {
      // A left press over the interface, or a right press, drops nothing.
      if (input.ButtonPressed(platform::Input::kMouseLeft)) {
        build = !e.ui().IsPointerOverUI(platform::Ui::kMouse);
        break;
      }
      if (input.ButtonPressed(platform::Input::kMouseRight)) break;
    } else if (touch->phase == platform::TouchPhase::Ended || touch->phase == platform::TouchPhase::Canceled) {
      build = touch->phase == platform::TouchPhase::Ended && !e.ui().IsPointerOverUI(pointerID);
      break;
    }
    co_await platform::NextFrame();
  }

  if (build) {
    platform::SceneObject* source = srcTower.get();
    const std::string message = BuildManager::_BuildTower(source ? source->Get<UnitTower>() : nullptr, &info);
    if (!message.empty()) Vessar::OnGameMessage(message);
  }
  FinishDragNDrop();
}

}  // namespace vessar
