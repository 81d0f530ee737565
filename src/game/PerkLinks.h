#pragma once
// What the perks reach above their folder (perks/PerkTargets.h): the databases' items and the
// managers that offer an unlock. The composition root knows every folder; one per engine,
// registered in its game context at the level's bring-up.
#include "perks/PerkTargets.h"

namespace vessar {

class PerkLinks final : public PerkTargets {
 public:
  platform::SceneObject* FindTower(int prefabID) override;
  Ability* FindAbility(int abilityID) override;
  platform::SceneObject* FindWeapon(int prefabID) override;
  void AddTower(platform::SceneObject& tower) override;
  void AddAbility(Ability& ability) override;
  void AddWeapon(platform::SceneObject& weapon) override;
  int CurrentWaveID() override;
};

}  // namespace vessar
