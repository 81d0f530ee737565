/*
 * Shows a progress bar under each tower being built or upgraded. Both events lead to OnShowBar,
 * which takes an inactive bar from the pool and starts a routine that fills and places it every
 * frame. A bar's active flag is what marks it as taken, and the routine frees it by switching it
 * off.
 */
#include "ui/UIBuildingOverlay.h"

#include "core/ManagerInstance.h"
#include "core/Vessar.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Transform.h"
#include "platform/ui/Image.h"
#include "ui/UI.h"
#include "ui/UIMainControl.h"
#include "units/UnitTower.h"

namespace vessar {

using platform::Ref;
using platform::SceneObject;
using platform::Vec3;

void UIBuildingOverlay::DescribeFields(platform::FieldList<UIBuildingOverlay>& f) {
  f.Add("buildingBarList", &UIBuildingOverlay::buildingBarList, "the first construction bar; the pool is cloned from it");
}

void UIBuildingOverlay::OnCreate() {
  ManagerInstance::Register(*this);
  if (buildingBarList.empty() || !buildingBarList.front()) return;
  // Only the scene's first bar is kept as the source of the clones.
  buildingBarList.resize(1);
  while (static_cast<int>(buildingBarList.size()) < kPoolSize) AddBar();
  for (const Ref<SceneObject>& bar : buildingBarList) bar->SetActive(false);
}

void UIBuildingOverlay::OnDestroy() { ManagerInstance::Unregister(*this); }

void UIBuildingOverlay::OnActivate() {
  Listen(Vessar::onTowerConstructingE(), &UIBuildingOverlay::OnShowBar);
  Listen(Vessar::onTowerUpgradingE(), &UIBuildingOverlay::OnShowBar);
}

SceneObject* UIBuildingOverlay::AddBar() {
  SceneObject* clone = UI::Clone(*buildingBarList.front());
  clone->SetActive(false);
  buildingBarList.emplace_back(clone);
  return clone;
}

void UIBuildingOverlay::OnShowBar(UnitTower* tower) {
  if (!tower || buildingBarList.empty() || !buildingBarList.front()) return;
  SceneObject* bar = nullptr;
  for (const Ref<SceneObject>& b : buildingBarList)
    if (b && !b->active()) {
      bar = b.get();
      break;
    }
  // With all bars busy the pool grows, and the extra bar stays for reuse.
  if (!bar) bar = AddBar();
  // Activated before the routine starts, so another tower's event cannot pick the same bar.
  bar->SetActive(true);
  StartRoutine(BarRoutine(tower, bar));
}

platform::Routine UIBuildingOverlay::BarRoutine(Ref<UnitTower> tower, Ref<SceneObject> bar) {
  platform::Image* fill = bar ? UI::ChildPart<platform::Image>(bar.get(), "Fill") : nullptr;
  if (!fill && bar) fill = bar->Get<platform::Image>();
  // Checked again after every frame, since the tower or the bar may be gone by then.
  while (tower && bar && tower->IsInConstruction() && tower->object().activeInTree()) {
    if (fill) fill->SetFillAmount(tower->GetBuildProgress());
    const platform::Camera* camera = platform::Camera::Main(engine());
    Vec3 place(0.0f, kHiddenY, 0.0f);
    if (camera) {
      const Vec3 screen = camera->WorldToScreen(tower->transform().position());
      const float factor = UIMainControl::GetScaleFactor();
      // A tower behind the camera keeps the hidden place. Otherwise the bar sits 20 screen units
      // lower: y 300 at a factor of 0.5 gives 140.
      if (screen.z > 0.0f) place = Vec3(screen.x * factor, (screen.y - 20.0f) * factor, 0.0f);
    }
    if (bar->transform().localPosition() != place) bar->transform().SetLocalPosition(place);
    co_await platform::NextFrame();
  }
  if (bar) bar->SetActive(false);
}

}  // namespace vessar
