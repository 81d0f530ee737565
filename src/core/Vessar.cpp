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
  GameContext* context = GameContext::Bound();
  if (!context || context->databasesLoaded) return;
  context->databasesLoaded = true;
  context->towerDBList = TowerDB::Load();
  // The ability and perk databases hold records that are not content yet: their lists stay
  // empty, so a level has no abilities or perks.
  context->abilityDBList.clear();
  context->perkDBList.clear();
  context->fpsWeaponDBList = FPSWeaponDB::Load();
}

void Vessar::ResetDB() {
  GameContext* context = GameContext::Bound();
  if (!context) return;
  context->databasesLoaded = false;
  context->towerDBList.clear();
  context->abilityDBList.clear();
  context->perkDBList.clear();
  context->fpsWeaponDBList.clear();
}

std::vector<Ref<SceneObject>> Vessar::GetTowerDBList() {
  GameContext* context = GameContext::Bound();
  return context ? context->towerDBList : std::vector<Ref<SceneObject>>{};
}

std::vector<Ability*> Vessar::GetAbilityDBList() {
  GameContext* context = GameContext::Bound();
  return context ? context->abilityDBList : std::vector<Ability*>{};
}

std::vector<Perk*> Vessar::GetPerkDBList() {
  GameContext* context = GameContext::Bound();
  return context ? context->perkDBList : std::vector<Perk*>{};
}

std::vector<Ref<SceneObject>> Vessar::GetFpsWeaponDBList() {
  GameContext* context = GameContext::Bound();
  return context ? context->fpsWeaponDBList : std::vector<Ref<SceneObject>>{};
}

SceneObject* Vessar::GetDBTower(int prefabID) {
  GameContext* context = GameContext::Bound();
  if (!context) return nullptr;
  for (const Ref<SceneObject>& entry : context->towerDBList) {
    SceneObject* tower = entry.get();
    if (!tower) continue;
    if (const Unit* unit = tower->Get<Unit>(); unit && unit->prefabID == prefabID) return tower;
  }
  return nullptr;
}

SceneObject* Vessar::GetDBFpsWeapon(int prefabID) {
  GameContext* context = GameContext::Bound();
  if (!context) return nullptr;
  for (const Ref<SceneObject>& entry : context->fpsWeaponDBList) {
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
  Engine* engine = platform::EngineBinding::Require();
  if (!engine) return;
  std::vector<platform::Collider*>& colliders = engine->State<GameContext>().rangeColliders;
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
  if (Engine* engine = platform::EngineBinding::Require())
    if (const platform::Touch* touch = engine->input().FindTouch(pointerID))
      return {touch->position.x, touch->position.y, 0.0f};
  return {0.0f, -50.0f, 0.0f};
}

bool Vessar::IsTouchStarting(int pointerID) {
  if (Engine* engine = platform::EngineBinding::Require())
    if (const platform::Touch* touch = engine->input().FindTouch(pointerID))
      return touch->phase == platform::TouchPhase::Began;
  return false;
}

bool Vessar::IsTouchEnding(int pointerID) {
  if (Engine* engine = platform::EngineBinding::Require())
    if (const platform::Touch* touch = engine->input().FindTouch(pointerID))
      return touch->phase == platform::TouchPhase::Ended;
  return false;
}

}  // namespace vessar
