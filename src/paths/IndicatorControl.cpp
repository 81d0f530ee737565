#include "paths/IndicatorControl.h"

#include "units/UnitTower.h"

namespace vessar {

IndicatorControl* IndicatorControl::instance = nullptr;

void IndicatorControl::OnCreate() { instance = this; }

void IndicatorControl::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void IndicatorControl::ShowTowerRangeIndicator(UnitTower* tower) {
  if (instance) instance->currentTower = tower;
}

void IndicatorControl::ClearRangeIndicator() {
  if (instance) instance->currentTower = nullptr;
}

void IndicatorControl::TowerScanAngleChanged(UnitTower*) {}

void IndicatorControl::TowerRemoved(UnitTower* tower) {
  if (instance && tower && instance->currentTower.get() == tower) ClearRangeIndicator();
}

void IndicatorControl::SetDragNDropPhase(bool flag) {
  if (instance) instance->dragNDropPhase = flag;
}

UnitTower* IndicatorControl::GetCurrentTower() { return instance ? instance->currentTower.get() : nullptr; }

}  // namespace vessar
