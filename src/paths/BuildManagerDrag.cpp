// The drag-and-drop placement of a sample tower: the build manager starts it from a build
// button as a routine of the sample, so that it ends with the sample; every frame the sample
// follows the pointer over the tiles (the build-tile marker shows whether it may go there), and
// a drop builds the sample's type, with every check made again at that moment. The sample
// itself never enters play.
#include <string>

#include "paths/BuildManager.h"

#include "core/GameControl.h"
#include "core/Vessar.h"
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

void BuildManager::StartDragNDropRoutine(UnitTower& sample, int pointerID) {
  if (sample.dragging) EndDragNDrop(sample);
  sample.dragging = true;
  sample.dragRoutine = sample.StartRoutine(DragNDropRoutine(sample, pointerID));
}

void BuildManager::EndDragNDrop(UnitTower& sample) {
  if (!sample.dragging) return;
  sample.StopRoutine(sample.dragRoutine);
  FinishDragNDrop(sample);
}

void BuildManager::FinishDragNDrop(UnitTower& sample) {
  sample.dragging = false;
  UnitTower::inDragNDropRoutine() = false;
  Vessar::OnDragNDrop(false);
  IndicatorControl::SetDragNDropPhase(false);
  sample.object().SetActive(false);
}

void BuildManager::PlaceSampleUnder(UnitTower& sample, const Vec3& cursor) {
  const platform::Camera* camera = platform::Camera::Main(sample.engine());
  if (!camera) return;  // nowhere to look from: the sample stays where it is
  const platform::Ray ray = camera->ScreenToRay(cursor);
  platform::RayHit hit;
  if (sample.engine().physics().RayCast(ray, hit)) {
    sample.transform().SetPosition(hit.point);
  } else {
    sample.transform().SetPosition(ray.origin + ray.direction * 30.0f);
  }
}

platform::Routine BuildManager::DragNDropRoutine(UnitTower& sample, int pointerID) {
  sample.dragging = true;
  DragFlagGuard guard{sample.dragging};
  GameControl::SelectTower(&sample);
  co_await platform::NextFrame();
  Vessar::OnDragNDrop(true);
  UnitTower::inDragNDropRoutine() = true;

  platform::Engine& e = sample.engine();
  const platform::Input& input = e.input();
  BuildInfo info;
  info.status = TileStatus::NoPlatform;
  bool build = false;
  while (UnitTower::inDragNDropRoutine() && !input.KeyPressed(platform::Key::Escape)) {
    const platform::Touch* touch = pointerID >= 0 ? input.FindTouch(pointerID) : nullptr;
    // A touch that is gone without an end (cancelled) ends the drag unbuilt.
    if (pointerID >= 0 && !touch) break;
    const Vec3 cursor = touch ? Vec3(touch->position.x, touch->position.y, 0.0f) : input.pointerPosition();
    info = CheckBuildPoint(cursor, sample.prefabID);
    if (info.status == TileStatus::NoPlatform) {
      PlaceSampleUnder(sample, cursor);
    } else {
      const PlatformTD* on = info.platform.get();
      sample.transform().SetPositionAndRotation(info.position,
                                                on ? on->transform().rotation() : sample.transform().rotation());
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
    platform::SceneObject* source = sample.srcTower.get();
    const std::string message = _BuildTower(source ? source->Get<UnitTower>() : nullptr, &info);
    if (!message.empty()) Vessar::OnGameMessage(message);
  }
  FinishDragNDrop(sample);
}

}  // namespace vessar
