#pragma once
// The units as the ability manager sees them (abilities/AbilityUnits.h): the composition root
// knows both the ability folder and the unit, path and pool folders above it. One per engine,
// registered in its game context at the level's bring-up.
#include <vector>

#include "abilities/AbilityUnits.h"

namespace vessar::platform {
class Collider;
}

namespace vessar {

class Unit;

class AbilityUnitLinks final : public AbilityUnits {
 public:
  explicit AbilityUnitLinks(platform::Engine& engine) : engine_(engine) {}

  void Collect(const platform::Vec3& centre, float radius, std::vector<Target>& hostile,
               std::vector<Target>& friendly) override;
  Target Pickable(const platform::Collider& collider, Side side) override;
  bool IsSameLife(const Target& target) override;
  platform::Vec3 PositionOf(const Target& target) override;
  void ApplyHostile(const Target& target, const AbilityEffect& effect) override;
  void ApplyFriendly(const Target& target, const AbilityEffect& effect) override;
  float GridSize() override;
  void SpawnEffect(platform::SceneObject& effect, const platform::Vec3& pos, float duration) override;

 private:
  platform::Engine& engine_;
  // Kept between calls, so that a map-wide strike allocates nothing once warm.
  struct Found {
    Unit* unit;
    std::size_t order;  // its collider's place in the query's answer
  };
  std::vector<platform::Collider*> colliders_;
  std::vector<Found> found_, byUnit_;
  std::vector<bool> first_;  // by collider: the first of its unit's
};

}  // namespace vessar
