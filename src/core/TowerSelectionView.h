#pragma once
// What shows the selected tower in the world: its range marker. The game control and the towers
// tell it of a selection, a turned scan and a tower leaving play; the marker control (src/paths,
// a folder above this one) registers itself in the game context as the implementer, and without
// one nothing is shown.
#include "core/GameContext.h"

namespace vessar {

class UnitTower;

class TowerSelectionView {
 public:
  // The implementer registered in the engine's context, or null.
  static TowerSelectionView* Of(platform::Engine& engine) {
    return GameContext::Of(engine).Instance<TowerSelectionView>();
  }

  // Shows the tower's range; none clears it.
  virtual void ShowSelectedTower(UnitTower* tower) = 0;
  virtual void SelectedScanAngleChanged(UnitTower* tower) = 0;
  // The tower leaves play: its range goes if it is the one shown.
  virtual void TowerLeftPlay(UnitTower* tower) = 0;

 protected:
  ~TowerSelectionView() = default;
};

}  // namespace vessar
