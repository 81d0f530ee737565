#pragma once
// What first-person control needs of the folders above it: the manned tower's object and weapon,
// and the shoot objects that carry a trigger pull through the same attack resolution as a
// tower's. The composition root (src/game) registers the implementer in the game context; without
// one the mode cannot be entered and nothing is fired.
#include "core/GameContext.h"

namespace vessar {

class FPSWeapon;
class UnitTower;

class FPSWorld {
 public:
  // The implementer registered in the engine's context, or null.
  static FPSWorld* Of(platform::Engine& engine) { return GameContext::Of(engine).Instance<FPSWorld>(); }

  // The object the tower stands on (its position is the tower's).
  virtual platform::SceneObject& TowerObject(UnitTower& tower) const = 0;
  // The tower's first-person weapon prefabID; -1 for none.
  virtual int TowerWeaponID(const UnitTower& tower) const = 0;
  // One trigger pull of `weapon`: one attack with the weapon as attacker, shared by one shoot
  // object per muzzle, each fired from its muzzle. Returns how many were fired.
  virtual int FireShot(FPSWeapon& weapon) = 0;

 protected:
  ~FPSWorld() = default;
};

}  // namespace vessar
