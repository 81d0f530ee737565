/*
 * Finds units through physics queries and applies ability effects to them, so that ability code
 * handles them only as opaque targets. A target pairs a unit with the instanceID read when it was
 * found, and IsSameLife compares the two again before a target kept for later is used. Collect
 * fills scratch lists held by the object, so each call overwrites the previous call's working
 * data. Random draws come from the engine's shared generator, so their number and order affect
 * later draws.
 */
#include "game/AbilityUnitLinks.h"

#include <algorithm>
#include <functional>

#include "core/Vessar.h"
#include "paths/BuildManager.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "units/ObjectPoolManager.h"
#include "units/Unit.h"

namespace vessar {

namespace {

// The collider's owner is tried first, then a Unit on its object; null means that neither gave a
// unit.
Unit* UnitOf(const platform::Collider& collider) {
  if (auto* unit = dynamic_cast<Unit*>(collider.owner())) return unit;
  return collider.object().Get<Unit>();
}

// The cast is unchecked: it relies on targets being made from Unit pointers, as Collect and
// Pickable do.
Unit* AsUnit(const AbilityUnits::Target& target) { return static_cast<Unit*>(target.unit.get()); }

}  // namespace

void AbilityUnitLinks::Collect(const platform::Vec3& centre, float radius, std::vector<Target>& hostile,
                               std::vector<Target>& friendly) {
  hostile.clear();
  friendly.clear();
  const std::uint32_t creeps = platform::Physics::LayerBit(Vessar::GetLayerCreep()) |
                               platform::Physics::LayerBit(Vessar::GetLayerCreepF());
  const std::uint32_t towers = platform::Physics::LayerBit(Vessar::GetLayerTower());
  // A negative radius means the whole map, while zero stays a real radius of zero.
  engine_.physics().SphereOverlap(centre, radius < 0.0f ? platform::Physics::kInfinity : radius, colliders_,
                                  creeps | towers);
  // A unit with two colliders is still one target: its first collider in the query's order
  // stands for it, so the targets keep that order (and the draws made on them with it).
  found_.clear();
  for (std::size_t i = 0; i < colliders_.size(); ++i)
    if (Unit* unit = UnitOf(*colliders_[i]); unit && !unit->IsDestroyed()) found_.push_back({unit, i});
  byUnit_ = found_;
  // Sorting only groups equal units and puts their lowest collider index first; the output still
  // follows found_. For hits A, B, A the marks become true, true, false, giving A then B whatever
  // their addresses.
  std::sort(byUnit_.begin(), byUnit_.end(), [](const Found& a, const Found& b) {
    return a.unit != b.unit ? std::less<Unit*>()(a.unit, b.unit) : a.order < b.order;
  });
  first_.assign(colliders_.size(), false);
  for (std::size_t i = 0; i < byUnit_.size(); ++i)
    if (i == 0 || byUnit_[i].unit != byUnit_[i - 1].unit) first_[byUnit_[i].order] = true;
  for (const Found& f : found_) {
    if (!first_[f.order]) continue;
    const bool tower = (platform::Physics::LayerBit(colliders_[f.order]->layer()) & towers) != 0;
    (tower ? friendly : hostile).push_back({f.unit, f.unit->instanceID});
  }
}

AbilityUnits::Target AbilityUnitLinks::Pickable(const platform::Collider& collider, Side side) {
  Unit* unit = UnitOf(collider);
  if (!unit || unit->IsDestroyed()) return {};
  // The side is judged by the unit's own kind here, not by collider layer as in Collect.
  const bool allowed = side == Side::Both || (side == Side::Hostile ? unit->IsCreep() : unit->IsTower());
  return allowed ? Target{unit, unit->instanceID} : Target{};
}

bool AbilityUnitLinks::IsSameLife(const Target& target) {
  const Unit* unit = AsUnit(target);
  if (!unit) return false;
  // A unit never lies about its life: look it up among the live ones before reading it.
  for (const Unit* live : engine_.Live<Unit>())
    if (live == unit) return !unit->IsDestroyed() && unit->object().activeInTree() && unit->instanceID == target.serial;
  return false;
}

platform::Vec3 AbilityUnitLinks::PositionOf(const Target& target) { return AsUnit(target)->transform().position(); }

void AbilityUnitLinks::ApplyHostile(const Target& target, const AbilityEffect& effect) {
  Unit* unit = AsUnit(target);
  platform::Random& random = engine_.random();
  // No draw is made without damage, and a unit destroyed by the damage skips the stun draw too.
  if (effect.damageMax > 0.0f) unit->ApplyDamage(random.Range(effect.damageMin, effect.damageMax));
  if (unit->IsDestroyed()) return;
  // With a chance of 0.25, a draw of 0.2 stuns and 0.3 does not.
  if (effect.stunChance > 0.0f && effect.duration > 0.0f && random.Range(0.0f, 1.0f) < effect.stunChance)
    unit->ApplyStun(effect.duration);
  if (effect.slow.IsValid()) unit->ApplySlow(effect.slow);
  if (effect.HasDot()) unit->ApplyDot(effect.dot);
}

void AbilityUnitLinks::ApplyFriendly(const Target& target, const AbilityEffect& effect) {
  Unit* unit = AsUnit(target);
  if (unit->IsDestroyed()) return;
  // Buffs need a positive duration; the HP gain below does not.
  if (effect.duration > 0.0f) {
    if (effect.damageBuff > 0.0f) unit->ABBuffDamage(effect.damageBuff, effect.duration);
    if (effect.rangeBuff > 0.0f) unit->ABBuffRange(effect.rangeBuff, effect.duration);
    if (effect.cooldownBuff > 0.0f) unit->ABBuffCooldown(effect.cooldownBuff, effect.duration);
  }
  if (effect.HPGainMax > 0.0f) unit->RestoreHP(engine_.random().Range(effect.HPGainMin, effect.HPGainMax));
}

float AbilityUnitLinks::GridSize() { return BuildManager::GetGridSize(); }

void AbilityUnitLinks::SpawnEffect(platform::SceneObject& effect, const platform::Vec3& pos, float duration) {
  ObjectPoolManager::Spawn(&effect, pos, platform::Identity(), duration);
}

}  // namespace vessar
