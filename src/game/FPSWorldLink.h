#pragma once
// The first-person mode's reach into the towers and shoot objects (fps/FPSWorld.h), from the
// composition root, which sees both. One per engine, in its state; the first-person step of the
// level's bring-up registers it in the game context.
#include "fps/FPSWorld.h"

namespace vessar {

class FPSWorldLink final : public FPSWorld {
 public:
  platform::SceneObject& TowerObject(UnitTower& tower) const override;
  int TowerWeaponID(const UnitTower& tower) const override;
  int FireShot(FPSWeapon& weapon) override;

  // Registers the engine's link, then brings up the level's first-person control, if any.
  static void BringUp(platform::Engine& engine);
};

}  // namespace vessar
