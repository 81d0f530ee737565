#pragma once
// What the perks reach in the folders above them: the items an unlock names (tower and weapon
// templates, ability records), the managers that offer them, and the current wave for the
// availability test. The composition root registers the implementer in the game context;
// without one an unlock finds nothing and the wave counts as 0.
#include "core/GameContext.h"

namespace vessar::platform {
class SceneObject;
}

namespace vessar {

class Ability;

class PerkTargets {
 public:
  static PerkTargets* Of(platform::Engine& engine) { return GameContext::Of(engine).Instance<PerkTargets>(); }

  // The database's item with that id, or null.
  virtual platform::SceneObject* FindTower(int prefabID) = 0;
  virtual Ability* FindAbility(int abilityID) = 0;
  virtual platform::SceneObject* FindWeapon(int prefabID) = 0;
  // Offers the item in this level; each does nothing until its manager has initialised.
  virtual void AddTower(platform::SceneObject& tower) = 0;
  virtual void AddAbility(Ability& ability) = 0;
  virtual void AddWeapon(platform::SceneObject& weapon) = 0;
  // The current wave's index, 0 without waves.
  virtual int CurrentWaveID() = 0;

 protected:
  ~PerkTargets() = default;
};

}  // namespace vessar
