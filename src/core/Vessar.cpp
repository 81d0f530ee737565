#include "core/Vessar.h"

#include <algorithm>

#include "core/FPSWeaponDB.h"
#include "core/TowerDB.h"
#include "fps/FPSWeapon.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "units/Unit.h"

namespace vessar {

using platform::Engine;
using platform::Ref;
using platform::SceneObject;
using platform::Vec3;

void Vessar::InitDB() {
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
  towerDBList = TowerDB::Load();
  // The ability and perk databases hold records that are not content yet: their lists stay
  // empty, so a level has no abilities or perks.
  abilityDBList.clear();
  perkDBList.clear();
  fpsWeaponDBList = FPSWeaponDB::Load();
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

SceneObject* Vessar::GetDBTower(int prefabID) {
  for (const Ref<SceneObject>& entry : towerDBList) {
    SceneObject* tower = entry.get();
    if (!tower) continue;
    if (const Unit* unit = tower->Get<Unit>(); unit && unit->prefabID == prefabID) return tower;
  }
  return nullptr;
}

SceneObject* Vessar::GetDBFpsWeapon(int prefabID) {
  for (const Ref<SceneObject>& entry : fpsWeaponDBList) {
    SceneObject* weapon = entry.get();
    if (!weapon) continue;
    if (const FPSWeapon* w = weapon->Get<FPSWeapon>(); w && w->prefabID == prefabID) return weapon;
  }
  return nullptr;
}

std::vector<Unit*> Vessar::GetUnitInRange(const Vec3& pos, float range, std::uint32_t mask) {
  return GetUnitInRange(pos, range, 0.0f, mask);
}

std::vector<Unit*> Vessar::GetUnitInRange(const Vec3& pos, float range, float minRange, std::uint32_t mask) {
  std::vector<Unit*> list;
  GetUnitInRange(pos, range, minRange, mask, list);
  return list;
}

void Vessar::GetUnitInRange(const Vec3& pos, float range, float minRange, std::uint32_t mask,
                            std::vector<Unit*>& out) {
  out.clear();
  Engine* engine = Engine::Bound();
  if (!engine) return;
  static std::vector<platform::Collider*> colliders;  // kept so that steady scanning does not allocate
  engine->physics().SphereOverlap(pos, range, colliders, mask);
  // One allocation instead of a chain of regrowths, and never to the exact count: a kept list
  // that grows by one would reallocate on every new largest count.
  if (out.capacity() < colliders.size()) out.reserve(std::max(colliders.size(), 2 * out.capacity()));
  for (platform::Collider* collider : colliders) {
    // A unit whose collider reaches into the sphere while its centre lies outside is not in range.
    // The collider's transform is the unit's (both sit on the object), so the distance is known
    // before the unit is looked up, and the lookup's cache misses are spent on units in range.
    // Get<Unit>() walks the object's listed components only (Unit is in the engine's live lists).
    const float distance = platform::Distance(pos, collider->transform().position());
    if (!(distance <= range) || (minRange > 0.0f && distance <= minRange)) continue;
    Unit* unit = collider->attachedObject().Get<Unit>();
    if (unit && !unit->destroyed) out.push_back(unit);
  }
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
