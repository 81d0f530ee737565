#pragma once
// The visible carrier of an attack: a lobbed projectile, a homing missile, a beam or an instant
// effect fired by a turret with an attack already decided, or one of the first-person kinds that
// fly straight from the player's muzzle and decide their attack at impact. A pooled object: it
// returns itself to the pool when it is done.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/FieldRegistry.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

namespace vessar::platform {
class LineRenderer;
}

namespace vessar {

class AttackInstance;
class Unit;

enum class ShootObjectType { Projectile = 0, Missile = 1, Beam = 2, Effect = 3, FPSProjectile = 4, FPSBeam = 5, FPSEffect = 6 };

// The one processed attack of a volley, shared by its shoot objects. Blocks are recycled, so a
// steady stream of volleys allocates nothing.
using SharedAttack = std::shared_ptr<AttackInstance>;
SharedAttack MakeSharedAttack(Unit* srcUnit, Unit* tgtUnit);
SharedAttack MakeSharedAttack();

class ShootObject final : public platform::Component {
  VESSAR_COMPONENT(ShootObject)
  VESSAR_LIVE_LIST(ShootObject)  // the front end follows shots in flight for their flashes and trails

 public:
  ShootObjectType type = ShootObjectType::Projectile;
  float speed = 5.0f;
  float beamDuration = 0.5f;
  platform::Ref<platform::Transform> shootPoint;  // run time: the muzzle it was fired from
  bool hit = false;                               // run time: the hit has been delivered
  bool autoSearchLineRenderer = true;
  std::vector<platform::Ref<platform::LineRenderer>> lineList;
  platform::Ref<platform::SceneObject> shootEffect;
  bool destroyShootEffect = true;
  float destroyShootDuration = 1.5f;
  platform::Ref<platform::SceneObject> hitEffect;
  bool destroyHitEffect = true;
  float destroyHitDuration = 1.5f;
  platform::Ref<platform::SceneObject> destroyEffect;
  bool destroyDestroyEffect = true;
  float destroyDestroyDuration = 1.5f;
  float hitRadius = 0.1f;
  float maxShootAngle = 30.0f;
  float maxShootRange = 0.5f;
  float shootAngleY = 20.0f;

  // Run time.
  SharedAttack attInstance;
  platform::Ref<Unit> target;
  platform::Vec3 targetPos{0.0f};
  float hitThreshold = 0.15f;
  float missileSpeedModifier = 1.0f;
  // Taken at Shoot: the victim's serial (a victim parked or re-spawned is another life, which
  // this shot must not follow or hurt), and the attacker's area radius and target mask (the
  // attacker may be gone at impact).
  int targetSerial = -1;
  float aoeRadius = 0.0f;
  std::uint32_t aoeMask = 0;

  static void DescribeFields(platform::FieldList<ShootObject>& f);

  void OnCreate() override;
  void OnTriggerContact(platform::Collider& other) override;

  // Fires a turret kind at the attack's victim from muzzle `sp` (may be none).
  void Shoot(SharedAttack attInst, platform::Transform* sp);
  // Fires a first-person kind; the victim is found at impact.
  void ShootFPS(SharedAttack attInst, platform::Transform* sp);

  float GetMaxShootRange() const;
  float GetMaxShootAngle() const;

  // Delivers a turret attack at targetPos.
  void Hit();
  // Delivers a first-person attack; hitUnit may be none (a wall).
  void FPSHit(Unit* hitUnit, const platform::Vec3& hitPoint);

  void ShootEffect();
  void HitEffect(const platform::Vec3& tgtPos);
  void DestroyEffect(const platform::Vec3& tgtPos);

  // The victim while it is still the life this shot was fired at; none otherwise.
  Unit* LiveTarget() const;

 private:
  void RefreshTargetPos();
  void ReturnToPool();
  platform::Routine ProjectileRoutine();
  platform::Routine MissileRoutine();
  platform::Routine MissileSpeedRoutine();
  platform::Routine BeamRoutine();
  platform::Routine EffectRoutine();
  platform::Routine FPSProjectileRoutine();
  platform::Routine FPSBeamRoutine();
  platform::Routine FPSEffectRoutine();
};

}  // namespace vessar

VESSAR_ENUM_NAMES(vessar::ShootObjectType, "Projectile", "Missile", "Beam", "Effect", "FPSProjectile", "FPSBeam",
                  "FPSEffect")
