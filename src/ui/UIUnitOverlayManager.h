#pragma once
// Hands out the hit-point bars: a damaged unit without one takes the first idle bar of a pool
// of 20 (one more clone when all are busy). A bar is idle while it has no unit.
#include <source_location>
#include <vector>

#include "core/ManagerInstance.h"
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Ref.h"
#include "ui/UIUnitOverlay.h"

namespace vessar {

class Unit;

class UIUnitOverlayManager final : public platform::Component {
  VESSAR_COMPONENT(UIUnitOverlayManager)

 public:
  static constexpr int kPoolSize = 20;

  std::vector<platform::Ref<Unit>> unitList;
  // The scene gives the first bar; the others are its clones, keeping its name.
  std::vector<platform::Ref<UIUnitOverlay>> unitOverlayList;

  // The instance of the engine bound to this thread (core/ManagerInstance.h).
  static UIUnitOverlayManager* Instance(std::source_location where = std::source_location::current()) {
    return ManagerInstance::Get<UIUnitOverlayManager>(where);
  }

  static void DescribeFields(platform::FieldList<UIUnitOverlayManager>& f);

  void OnCreate() override;
  void OnDestroy() override;
  void OnActivate() override;
  void OnFirstTick() override;

  static void OnUnitDamaged(Unit* unit);
  // Drops the unit (and any unit already gone) from the list of units with a bar.
  static void RemoveUnit(Unit* unit);

 private:
  void OnDamaged(Unit* unit);
  UIUnitOverlay* AddBar();
};

}  // namespace vessar
