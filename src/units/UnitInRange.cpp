// The hub's unit-in-range query (declared in core/Vessar.h). Its body lives with the units
// because it reads them, and the hub sits below the units.
#include <algorithm>
#include <vector>

#include "core/GameContext.h"
#include "core/Vessar.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/EngineBinding.h"
#include "platform/Physics.h"
#include "units/Unit.h"

namespace vessar {

using platform::Vec3;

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
  platform::Engine* engine = platform::EngineBinding::Require();
  if (!engine) return;
  // The engine's own scratch list: steady scanning does not allocate, and engines on other
  // threads scan into theirs.
  std::vector<platform::Collider*>& colliders = GameContext::Of(*engine).rangeColliders;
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

}  // namespace vessar
