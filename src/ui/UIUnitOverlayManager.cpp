/*
 * Pairs damaged units with bars. OnCreate fills the pool from the first bar, and OnActivate
 * subscribes OnDamaged to the damage event; OnDamaged then gives the unit an idle bar. unitList
 * holds the units that already have one, so a bar must call RemoveUnit when it lets go, or that
 * unit would get no bar the next time it is damaged.
 */
#include "ui/UIUnitOverlayManager.h"

#include <algorithm>

#include "core/ManagerInstance.h"
#include "core/Vessar.h"
#include "platform/SceneObject.h"
#include "ui/UI.h"
#include "ui/UIMainControl.h"
#include "units/Unit.h"

namespace vessar {

using platform::Ref;

void UIUnitOverlayManager::DescribeFields(platform::FieldList<UIUnitOverlayManager>& f) {
  f.Add("unitOverlayList", &UIUnitOverlayManager::unitOverlayList, "the first hit-point bar; the pool is cloned from it");
}

void UIUnitOverlayManager::OnCreate() {
  ManagerInstance::Register(*this);
  if (unitOverlayList.empty() || !unitOverlayList.front()) return;
  // Bars listed after the first are dropped, so the loop below adds 19 clones to reach 20.
  unitOverlayList.resize(1);
  while (static_cast<int>(unitOverlayList.size()) < kPoolSize) AddBar();
  for (const Ref<UIUnitOverlay>& bar : unitOverlayList) bar->object().SetActive(false);
}

void UIUnitOverlayManager::OnDestroy() { ManagerInstance::Unregister(*this); }

void UIUnitOverlayManager::OnActivate() { Listen(Vessar::onUnitDamagedE(), &UIUnitOverlayManager::OnDamaged); }

void UIUnitOverlayManager::OnFirstTick() {
  if (!UIMainControl::EnableHPOverlay()) object().SetActive(false);
}

UIUnitOverlay* UIUnitOverlayManager::AddBar() {
  platform::SceneObject* clone = UI::Clone(unitOverlayList.front()->object());
  clone->SetActive(false);
  auto* bar = clone->Get<UIUnitOverlay>();
  unitOverlayList.emplace_back(bar);
  return bar;
}

void UIUnitOverlayManager::OnUnitDamaged(Unit* unit) {
  if (Instance()) Instance()->OnDamaged(unit);
}

void UIUnitOverlayManager::OnDamaged(Unit* unit) {
  if (!unit || !UIMainControl::EnableHPOverlay() || unitOverlayList.empty() || !unitOverlayList.front()) return;
  for (const Ref<Unit>& u : unitList)
    if (u.get() == unit) return;  // one bar per unit
  UIUnitOverlay* bar = nullptr;
  for (const Ref<UIUnitOverlay>& b : unitOverlayList)
    if (b && !b->unit) {
      bar = b.get();
      break;
    }
  if (!bar) bar = AddBar();
  unitList.emplace_back(unit);
  // Set before activation, because OnLateFrame releases a bar that has no unit.
  bar->SetUnit(unit);
  bar->object().SetActive(true);
}

void UIUnitOverlayManager::RemoveUnit(Unit* unit) {
  if (!Instance()) return;
  // With a null unit this only clears entries whose unit is gone.
  std::erase_if(Instance()->unitList, [unit](const Ref<Unit>& u) { return !u || u.get() == unit; });
}

}  // namespace vessar
