#pragma once
// What the ability manager asks of the units, which live in folders above this one: which
// units an ability reaches, whether a picked unit is still the life that was picked, and the
// effects themselves. The composition root registers the implementer in the game context;
// without one an ability reaches nobody.
#include <cstdint>
#include <vector>

#include "core/AbilityEffect.h"
#include "core/GameContext.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace vessar::platform {
class Collider;
class Component;
class SceneObject;
}  // namespace vessar::platform

namespace vessar {

class AbilityUnits {
 public:
  // A unit as the ability manager holds it: the unit component (none once it is destroyed, so a
  // delayed effect never reads a freed unit) and the serial of its life.
  struct Target {
    platform::Ref<platform::Component> unit;
    int serial = -1;
  };
  enum class Side { Hostile, Friendly, Both };

  static AbilityUnits* Of(platform::Engine& engine) { return GameContext::Of(engine).Instance<AbilityUnits>(); }

  // The units not yet destroyed with a collider in the sphere (radius below 0: the whole map),
  // each once however many colliders it has: creeps (walking and flying) into `hostile`, towers
  // into `friendly`. The lists are cleared first.
  virtual void Collect(const platform::Vec3& centre, float radius, std::vector<Target>& hostile,
                       std::vector<Target>& friendly) = 0;
  // The unit of a collider's object if a single-unit pick may take it: on that side and not
  // dying. `unit` is null otherwise.
  virtual Target Pickable(const platform::Collider& collider, Side side) = 0;
  // The target is the very life that was picked: not destroyed, not parked, not re-spawned.
  virtual bool IsSameLife(const Target& target) = 0;
  virtual platform::Vec3 PositionOf(const Target& target) = 0;
  // Damage, stun, slow and damage over time on a hostile target; the draws come from the
  // gameplay stream.
  virtual void ApplyHostile(const Target& target, const AbilityEffect& effect) = 0;
  // Buffs for `effect.duration` and healing on a friendly target.
  virtual void ApplyFriendly(const Target& target, const AbilityEffect& effect) = 0;
  // The build grid's tile size: a single-unit marker is one tile wide.
  virtual float GridSize() = 0;
  // The ability's visual effect at `pos`; removed after `duration` seconds unless below 0.
  virtual void SpawnEffect(platform::SceneObject& effect, const platform::Vec3& pos, float duration) = 0;

 protected:
  ~AbilityUnits() = default;
};

}  // namespace vessar
