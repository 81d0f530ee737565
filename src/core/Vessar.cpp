#include "core/Vessar.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Input.h"

namespace vessar {

using platform::Engine;
using platform::Ref;
using platform::SceneObject;
using platform::Vec3;

void Vessar::InitDB(DBListLoader loadTowers, DBListLoader loadFpsWeapons, AbilityLoader loadAbilities,
                    PerkLoader loadPerks) {
  if (init) return;
  Engine* engine = Engine::Bound();
  if (!engine) return;
  init = true;
  engine->AtTeardown(
      [] {
        ResetDB();
        ResetEvents();
      },
      &init);
  towerDBList = loadTowers();
  abilityDBList = loadAbilities ? loadAbilities() : std::vector<Ability*>{};
  perkDBList = loadPerks ? loadPerks() : std::vector<Perk*>{};
  fpsWeaponDBList = loadFpsWeapons();
}

void Vessar::ResetDB() {
  init = false;
  towerDBList.clear();
  abilityDBList.clear();
  perkDBList.clear();
  fpsWeaponDBList.clear();
}

void Vessar::ResetEvents() {
  onGameMessageE.Clear();
  onLifeE.Clear();
  onFastForwardE.Clear();
  onGameOverE.Clear();
  onNewWaveE.Clear();
  onWaveClearedE.Clear();
  onEnableSpawnE.Clear();
  onSpawnTimerE.Clear();
  onResourceE.Clear();
  onDragNDropE.Clear();
  onNewBuildableTowerE.Clear();
  onNewUnitE.Clear();
  onUnitDamagedE.Clear();
  onCreepDestroyedE.Clear();
  onCreepDestinationE.Clear();
  onTowerConstructingE.Clear();
  onTowerConstructedE.Clear();
  onTowerUpgradingE.Clear();
  onTowerUpgradedE.Clear();
  onTowerSoldE.Clear();
  onTowerDestroyedE.Clear();
  onNewAbilityE.Clear();
  onAbilityActivatedE.Clear();
  onAbilitySelectingTargetE.Clear();
  onAbilityReadyE.Clear();
  onEnergyFullE.Clear();
  onFPSModeE.Clear();
  onFPSShootE.Clear();
  onFPSReloadE.Clear();
  onFPSSwitchWeaponE.Clear();
  onFPSSwitchCameraE.Clear();
  onPerkPurchasedE.Clear();
  onPerkPointE.Clear();
}

Vec3 Vessar::GetTouchPosition(int pointerID) {
  if (Engine* engine = Engine::Bound())
    if (const platform::Touch* touch = engine->input().FindTouch(pointerID))
      return {touch->position.x, touch->position.y, 0.0f};
  return {0.0f, -50.0f, 0.0f};
}

bool Vessar::IsTouchStarting(int pointerID) {
  if (Engine* engine = Engine::Bound())
    if (const platform::Touch* touch = engine->input().FindTouch(pointerID))
      return touch->phase == platform::TouchPhase::Began;
  return false;
}

bool Vessar::IsTouchEnding(int pointerID) {
  if (Engine* engine = Engine::Bound())
    if (const platform::Touch* touch = engine->input().FindTouch(pointerID))
      return touch->phase == platform::TouchPhase::Ended;
  return false;
}

}  // namespace vessar
