/*
 * Fills, clears and hands out the item lists kept in the game context, and answers touch queries
 * from the bound engine's input. The getters return empty lists until InitDB has run, and ResetDB
 * lowers the flag that lets it run only once. With no context or engine bound, the queries return
 * an empty list, a fixed position or false.
 */
#include "core/Vessar.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Input.h"

namespace vessar {

using platform::Engine;
using platform::Ref;
using platform::SceneObject;
using platform::Vec3;

void Vessar::InitDB(DBListLoader loadTowers, DBListLoader loadFpsWeapons) {
  GameContext* context = GameContext::Bound();
  if (!context || context->databasesLoaded) return;
  // Raised before the loaders run, so an InitDB call made from within one would return at once.
  context->databasesLoaded = true;
  // The assignment copies the loader's shared list, so ResetDB can clear this one without emptying
  // the database's own.
  context->towerDBList = loadTowers();
  // The ability and perk databases hold records that are not content yet: their lists stay
  // empty, so a level has no abilities or perks.
  context->abilityDBList.clear();
  context->perkDBList.clear();
  context->fpsWeaponDBList = loadFpsWeapons();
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

Vec3 Vessar::GetTouchPosition(int pointerID) {
  if (Engine* engine = platform::EngineBinding::Require())
    if (const platform::Touch* touch = engine->input().FindTouch(pointerID))
      return {touch->position.x, touch->position.y, 0.0f};
  // Reached both without an engine and with the finger up; the caller cannot tell the two apart.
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
  // A finger that is no longer tracked also gives false, so the end is seen only while its phase
  // is Ended.
  return false;
}

}  // namespace vessar
