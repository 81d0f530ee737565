#pragma once
// The markers of building and selection: which tower's range is shown. Markers themselves come
// with building by the player; the class-wide operations do nothing without an instance.
#include "platform/Component.h"
#include "platform/FieldRegistry.h"
#include "platform/Ref.h"

namespace vessar {

class UnitTower;

class IndicatorControl final : public platform::Component {
  VESSAR_COMPONENT(IndicatorControl)

 public:
  platform::Ref<UnitTower> currentTower;  // the tower whose range is shown
  bool dragNDropPhase = false;

  static IndicatorControl* instance;

  static void DescribeFields(platform::FieldList<IndicatorControl>&) {}

  void OnCreate() override;
  void OnDestroy() override;

  static void ShowTowerRangeIndicator(UnitTower* tower);
  static void ClearRangeIndicator();
  static void TowerScanAngleChanged(UnitTower* tower);
  // A tower leaves play: the range display goes with it when it is the tower shown.
  static void TowerRemoved(UnitTower* tower);
  static void SetDragNDropPhase(bool flag);
  static UnitTower* GetCurrentTower();
};

}  // namespace vessar
