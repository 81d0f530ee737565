#include "units/ShootObject.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>

#include "core/Vessar.h"
#include "fps/FPSWeapon.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/LineRenderer.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/SphereCollider.h"
#include "units/AttackInstance.h"
#include "units/ObjectPoolManager.h"
#include "units/Unit.h"

namespace vessar {

using platform::Quat;
using platform::Routine;
using platform::Transform;
using platform::Vec3;

namespace {

// Hands out blocks of one size again after they are freed: the shared attack of every volley
// comes from here, so firing does not touch the heap once the first volleys have run. Blocks
// are carved from chunks of 256, so that more volleys in flight than ever before (a thousand
// towers opening fire) take a chunk now and then, not a block from the heap each.
template <class T>
struct RecycledAllocator {
  using value_type = T;
  // Declared because the converting constructor below suppresses the implicit one.
  RecycledAllocator() = default;
  // allocate_shared rebinds the allocator to its own block type, which holds the reference counts
  // beside the attack, and converts through this constructor.
  template <class U>
  RecycledAllocator(const RecycledAllocator<U>&) {}

  static constexpr std::size_t kChunkBlocks = 256;
  // Per thread: attacks live in one engine, which runs on one thread, and its engines end
  // before it does. After the thread's list has gone (its exit) blocks come from the heap and
  // a block freed then is left alone: it may lie in a chunk that went with the list.
  struct FreeList {
    std::vector<void*> blocks;
    std::vector<void*> chunks;
    ~FreeList() {
      for (void* p : chunks) ::operator delete(p);
      ended = true;
    }
    static inline constinit thread_local bool ended = false;
  };
  static FreeList* Lists() {
    if (FreeList::ended) return nullptr;
    thread_local FreeList list;
    return &list;
  }
  T* allocate(std::size_t n) {
    FreeList* list = Lists();
    if (n != 1 || !list) return static_cast<T*>(::operator new(n * sizeof(T)));
    std::vector<void*>& blocks = list->blocks;
    if (blocks.empty()) {
      auto* chunk = static_cast<T*>(::operator new(kChunkBlocks * sizeof(T)));
      list->chunks.push_back(chunk);
      blocks.reserve(list->chunks.size() * kChunkBlocks);
      for (std::size_t i = kChunkBlocks; i-- > 0;) blocks.push_back(chunk + i);
    }
    void* p = blocks.back();
    blocks.pop_back();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) {
    if (n != 1) {
      ::operator delete(p);
    } else if (FreeList* list = Lists()) {
      list->blocks.push_back(p);
    }
  }
  template <class U>
  bool operator==(const RecycledAllocator<U>&) const { return true; }
};

// Colliders found by the area impacts; kept so that impacts do not allocate.
struct ImpactColliders {
  std::vector<platform::Collider*> list;
};
std::vector<platform::Collider*>& ImpactScratch() { return platform::Engine::BoundState<ImpactColliders>().list; }

// The unit a collider belongs to: units hand themselves to their colliders as they come into
// play, so the object's components need not be searched.
Unit* OwningUnit(platform::Collider& collider) {
  // The cast is unchecked: whatever is set as a collider's owner must be a Unit.
  if (platform::Component* owner = collider.owner()) return static_cast<Unit*>(owner);
  return collider.attachedObject().Get<Unit>();
}

// The shorter way round from a to b, by t.
float LerpAngle(float a, float b, float t) {
  // From 350 to 10 the raw difference is -340, which becomes +20, so half way gives 360 and not
  // 180. The result may lie outside [0, 360).
  float delta = std::fmod(b - a, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta < -180.0f) delta += 360.0f;
  return a + delta * std::clamp(t, 0.0f, 1.0f);
}

// Pitch of a rotation as EulerDegreesOf gives it, in [0, 360).
float PitchOf(const Quat& q) {
  // Looking up gives a pitch below 360: at 30 degrees upward f.y is 0.5, the arcsine gives -30 and
  // the wrap makes it 330. The clamp keeps a rounding error past 1 from turning into NaN.
  const Vec3 f = q * platform::Forward();
  return platform::WrapDegrees360(std::asin(std::clamp(-f.y, -1.0f, 1.0f)) * platform::kRad2Deg);
}

}  // namespace

SharedAttack MakeSharedAttack(Unit* srcUnit, Unit* tgtUnit) {
  return std::allocate_shared<AttackInstance>(RecycledAllocator<AttackInstance>(), srcUnit, tgtUnit);
}

SharedAttack MakeSharedAttack() { return std::allocate_shared<AttackInstance>(RecycledAllocator<AttackInstance>()); }

void ShootObject::DescribeFields(platform::FieldList<ShootObject>& f) {
  f.Add("type", &ShootObject::type, "how the shot travels: projectile, missile, beam or effect");
  f.Add("speed", &ShootObject::speed, "flight speed in units per second");
  f.Add("beamDuration", &ShootObject::beamDuration, "seconds a beam is shown");
  f.Add("autoSearchLineRenderer", &ShootObject::autoSearchLineRenderer, "finds the beam's lines on the object itself");
  f.Add("lineList", &ShootObject::lineList, "line renderers drawn as the beam");
  f.Add("shootEffect", &ShootObject::shootEffect, "effect shown at the muzzle");
  f.Add("destroyShootEffect", &ShootObject::destroyShootEffect, "the muzzle effect is returned after its duration");
  f.Add("destroyShootDuration", &ShootObject::destroyShootDuration, "seconds the muzzle effect stays");
  f.Add("hitEffect", &ShootObject::hitEffect, "effect shown at the hit");
  f.Add("destroyHitEffect", &ShootObject::destroyHitEffect, "the hit effect is returned after its duration");
  f.Add("destroyHitDuration", &ShootObject::destroyHitDuration, "seconds the hit effect stays");
  f.Add("destroyEffect", &ShootObject::destroyEffect, "effect shown when the shot is removed");
  f.Add("destroyDestroyEffect", &ShootObject::destroyDestroyEffect, "that effect is returned after its duration");
  f.Add("destroyDestroyDuration", &ShootObject::destroyDestroyDuration, "seconds that effect stays");
  f.Add("hitRadius", &ShootObject::hitRadius, "distance at which a shot counts as arrived");
  f.Add("maxShootAngle", &ShootObject::maxShootAngle, "largest angle off the barrel a missile may leave at, in degrees");
  f.Add("maxShootRange", &ShootObject::maxShootRange, "range the missile's arc is shaped for");
  f.Add("shootAngleY", &ShootObject::shootAngleY, "upward launch angle of a missile, in degrees");
}

void ShootObject::OnCreate() {
  object().SetLayer(Vessar::GetLayerShootObject());
  if (autoSearchLineRenderer) {
    std::vector<platform::LineRenderer*> lines;
    object().FindAllInChildren<platform::LineRenderer>(lines, true);
    lineList.clear();
    for (platform::LineRenderer* line : lines) lineList.emplace_back(line);
  }
  if (type == ShootObjectType::FPSProjectile) {
    auto* sphere = object().Get<platform::SphereCollider>();
    if (!sphere) {
      sphere = object().Add<platform::SphereCollider>();
      sphere->SetRadius(0.15f);
    }
    sphere->SetTrigger(true);
    hitRadius = sphere->radius();
  }
  for (platform::SceneObject* effect : {shootEffect.get(), hitEffect.get(), destroyEffect.get()})
    if (effect) ObjectPoolManager::New(effect, 2);
}

float ShootObject::GetMaxShootRange() const {
  return type == ShootObjectType::Projectile || type == ShootObjectType::Missile ? maxShootRange : 1.0f;
}

float ShootObject::GetMaxShootAngle() const {
  return type == ShootObjectType::Projectile || type == ShootObjectType::Missile ? maxShootAngle : 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Turret kinds

void ShootObject::Shoot(SharedAttack attInst, Transform* sp) {
  Unit* victim = attInst ? attInst->tgtUnit.get() : nullptr;
  if (!victim) {
    ReturnToPool();
    return;
  }
  attInstance = std::move(attInst);
  target = victim;
  targetSerial = victim->instanceID;
  targetPos = victim->GetTargetT()->position();
  hitThreshold = std::max(0.1f, victim->hitThreshold);
  const Unit* attacker = attInstance->srcUnit.get();
  aoeRadius = attacker ? attacker->GetAOERadius() : 0.0f;
  aoeMask = attacker ? attacker->GetTargetMask() : 0u;

  shootPoint = sp;
  if (sp) transform().SetRotation(sp->rotation());
  ShootEffect();
  hit = false;
  switch (type) {
    case ShootObjectType::Projectile: StartRoutine(ProjectileRoutine()); break;
    case ShootObjectType::Missile: StartRoutine(MissileRoutine()); break;
    case ShootObjectType::Beam: StartRoutine(BeamRoutine()); break;
    case ShootObjectType::Effect: StartRoutine(EffectRoutine()); break;
    default: break;  // first-person kinds are fired with ShootFPS
  }
}

Unit* ShootObject::LiveTarget() const {
  Unit* victim = target.get();
  // Parked in the pool, or out again as a new creep: not the life this shot was fired at.
  if (!victim || !victim->object().activeInTree() || victim->instanceID != targetSerial) return nullptr;
  return victim;
}

void ShootObject::RefreshTargetPos() {
  // With the target gone, targetPos keeps its last aim point and the shot finishes its flight
  // there.
  if (Unit* victim = LiveTarget()) targetPos = victim->GetTargetT()->position();
}

void ShootObject::ReturnToPool() { ObjectPoolManager::Unspawn(&object()); }

Routine ShootObject::ProjectileRoutine() {
  Transform& t = transform();
  t.SetRotation(platform::FacingRotation(targetPos - t.position()));
  const float d0 = platform::Distance(t.position(), targetPos);
  // The launch angle grows with distance: with a range of 20 and an angle of 30, a target 10 away
  // gets 15 degrees, and one at 20 or beyond gets the full 30.
  const float lift = maxShootRange > 0.0f ? std::min(1.0f, d0 / maxShootRange) * maxShootAngle : maxShootAngle;
  t.SetRotation(t.rotation() * platform::Euler(-lift, 0.0f, 0.0f));
  const float iniRotX = PitchOf(t.rotation());
  const double launch = engine().time().time;
  // The lower of the two heights at launch. Measuring the remaining way from this level keeps the
  // climb of the arc from counting as distance.
  const float y = std::min(targetPos.y, t.position().y);
  const float totalDist = d0;
  while (true) {
    if (hit) co_return;
    RefreshTargetPos();
    const Vec3 p = t.position();
    const float curDist = platform::Distance(Vec3(p.x, y, p.z), targetPos);
    const float d = platform::Distance(p, targetPos);
    // Tested before moving too: it settles a shot fired from within the threshold and keeps d
    // above zero for the division further down.
    if (d < hitThreshold) {
      Hit();
      co_return;
    }
    const Vec3 toTarget = targetPos - p;
    const Quat look = platform::FacingRotation(toTarget);
    // The fixed step, not the frame's delta: the same speed at any frame rate and time scale.
    const float step = std::min(speed * engine().time().fixedStep, d);
    if (engine().time().time - launch < 3.5) {
      // Starts steep and flattens towards the direct line as it closes in: an arc.
      const float share = totalDist > 0.0f ? std::min(1.0f, curDist / totalDist) : 0.0f;
      const float lookPitch = PitchOf(look);
      // With a launch pitch of 330, a level line of sight and a quarter of the way left, the pitch
      // is 330 plus three quarters of 30, so 352.5.
      const float pitch = LerpAngle(iniRotX, lookPitch, 1.0f - share);
      // Replacing the pitch of `look`: the yaw and roll stay.
      const Quat rotation = look * platform::AngleAxis(pitch - lookPitch, platform::Right());
      t.SetPositionAndRotation(p + rotation * platform::Forward() * step, rotation);
    } else {
      // One that cannot catch up homes in straight.
      t.SetPositionAndRotation(p + toTarget * (step / d), look);
    }
    // Tested again after the step, so that an arriving shot strikes now and not one fixed step
    // later.
    if (platform::Distance(t.position(), targetPos) < hitThreshold) {
      Hit();
      co_return;
    }
    co_await platform::NextFixedStep();
  }
}

Routine ShootObject::MissileRoutine() {
  // Runs beside this loop and feeds missileSpeedModifier, which scales each step below.
  StartRoutine(MissileSpeedRoutine());
  platform::Random& random = engine().random();
  // Each missile leaves differently: an angle of 40 gives an upward pitch between 20 and 40, and
  // ay turns it aside by half to all of shootAngleY, to either side with even odds.
  const float ax = random.Range(0.5f * maxShootAngle, maxShootAngle);
  float ay = random.Range(0.5f * shootAngleY, shootAngleY);
  if (random.Range(0.0f, 1.0f) > 0.5f) ay = -ay;
  Transform& t = transform();
  t.SetRotation(platform::FacingRotation(targetPos - t.position()));
  Quat wanted = t.rotation() * platform::Euler(-ax, ay, 0.0f);
  // A turn rate drawn for each missile: with a fixed step of 0.02, each step covers 0.08 to 0.2 of
  // the remaining turn.
  const float rand = random.Range(4.0f, 10.0f);
  const float totalDist = platform::Distance(t.position(), targetPos);
  const float est = speed > 0.0f ? totalDist / speed : 0.0f;
  const double launch = engine().time().time;
  const Vec3 launchPos = t.position();
  const float dt = engine().time().fixedStep;
  while (true) {
    if (hit) co_return;
    RefreshTargetPos();
    const Vec3 p = t.position();
    const float cur = platform::Distance(p, targetPos);
    // Works out to the target's present distance from the launch point over the speed. At speed
    // 10, a target first 20 and now 25 away moves the estimate from 2 to 2.5 seconds.
    const float estNow =
        speed > 0.0f ? est - (totalDist - platform::Distance(launchPos, targetPos)) / speed : est;
    const auto elapsed = static_cast<float>(engine().time().time - launch);
    // Until the estimated time is up the missile swings towards its offset launch heading; after
    // that it turns to the target.
    if (elapsed > estNow) {
      if (cur > 0.0f) wanted = platform::FacingRotation(targetPos - p);
      const float denom = cur * estNow;
      // The turn sharpens with lateness and nearness: half a second over an estimate of 2, at
      // distance 5, gives 0.05, and at distance 1 it gives 0.25. A zero divisor means turning
      // fully at once.
      const float f = denom > 0.0f ? (elapsed - estNow) / denom : 1.0f;
      t.SetRotation(platform::Slerp(t.rotation(), wanted, f));
    } else {
      t.SetRotation(platform::Slerp(t.rotation(), wanted, dt * rand));
    }
    if (cur < hitThreshold) {
      Hit();
      co_return;
    }
    // The step is capped by the distance left, so a fast missile does not leap past its target.
    t.SetPosition(p + t.forward() * std::min(speed * dt * missileSpeedModifier, cur));
    if (!hit && platform::Distance(t.position(), targetPos) < hitThreshold) {
      Hit();
      co_return;
    }
    co_await platform::NextFixedStep();
  }
}

Routine ShootObject::MissileSpeedRoutine() {
  // Eases in to full speed over one second of game time.
  float d = 0.0f;
  // The last flight of a reused object left this at 1.
  missileSpeedModifier = 0.0f;
  while (d < 1.0f) {
    const float half = platform::kPi * 0.5f;
    // Rises fast, then levels off: 0 at the start, about 0.9 after half a second, 1 at the end.
    missileSpeedModifier = std::sin(half * std::sin(half * d));
    co_await platform::NextFrame();
    d += engine().time().frameDelta;
  }
  missileSpeedModifier = 1.0f;
}

Routine ShootObject::BeamRoutine() {
  const double launch = engine().time().time;
  Vec3 origin = shootPoint ? shootPoint->position() : transform().position();
  while (true) {
    if (hit) co_return;
    RefreshTargetPos();
    // The beam follows the muzzle; if the shoot point goes away, it stays at the last origin.
    if (Transform* sp = shootPoint.get()) origin = sp->position();
    const float dist = platform::Distance(origin, targetPos);
    const Vec3 dir = dist > 0.0f ? (targetPos - origin) / dist : Vec3(0.0f);
    // The line stops short of the aim point by the threshold: at distance 5 and threshold 0.5 it
    // is 4.5 long.
    const Vec3 end = origin + dir * (dist - hitThreshold);
    for (const auto& ref : lineList) {
      if (platform::LineRenderer* line = ref.get()) {
        line->useWorldSpace = true;
        line->SetPositionCount(2);
        line->SetPosition(0, origin);
        line->SetPosition(1, end);
      }
    }
    // The attack lands when the beam has been shown for its time, not when it first appears.
    if (engine().time().time - launch > beamDuration) {
      Hit();
      co_return;
    }
    co_await platform::NextFrame();
  }
}

Routine ShootObject::EffectRoutine() {
  // Strikes where the victim's aim point was when fired.
  co_await platform::Seconds(0.125f);
  // A victim gone during the wait takes nothing, but the hit effect and an area blast still happen
  // at the old point.
  Hit();
}

void ShootObject::Hit() {
  hit = true;
  HitEffect(targetPos);
  AttackInstance* attack = attInstance.get();
  // Set before ApplyEffect, which receives the attack with its impact point. Process is not called
  // here, so the attack must have been decided before the shot lands.
  if (attack) attack->impactPoint = targetPos;
  Unit* victim = LiveTarget();
  if (aoeRadius <= 0.0f) {
    if (victim && attack) {
      victim->ApplyEffect(*attack);
      if (attack->destroy) DestroyEffect(targetPos);
    }
  } else {
    Unit* attacker = attack ? attack->srcUnit.get() : nullptr;
    std::vector<platform::Collider*>& found = ImpactScratch();
    engine().physics().SphereOverlap(targetPos, aoeRadius, found, aoeMask);
    // The attacker's values are the same for every unit in the blast: taken once.
    std::optional<AttackerStats> stats;
    for (std::size_t i = 0; i < found.size(); ++i) {
      Unit* unit = OwningUnit(*found[i]);
      // Also skips a unit that an earlier blow of this same blast has destroyed.
      if (!unit || unit->destroyed) continue;
      // The unit aimed at gets the attack already decided for it, not a second set of rolls.
      if (unit == victim && attack) {
        unit->ApplyEffect(*attack);
        if (attack->destroy) DestroyEffect(targetPos);
      } else if (attacker) {
        // Every other unit in the blast gets rolls of its own. Without the attacker (sold or
        // destroyed meanwhile) there are no stats to roll from, and only the victim is hit.
        if (!stats) stats = attacker->GetAttackerStats();
        AttackInstance fresh(attacker, unit);
        fresh.Process(*stats);
        fresh.impactPoint = targetPos;
        unit->ApplyEffect(fresh);
        if (fresh.destroy) DestroyEffect(unit->transform().position());
      }
    }
  }
  // Let go before the object rests in the pool; otherwise the attack's block would stay taken
  // until the next launch.
  attInstance.reset();
  ReturnToPool();
}

// ---------------------------------------------------------------------------------------------
// First-person kinds

void ShootObject::ShootFPS(SharedAttack attInst, Transform* sp) {
  shootPoint = sp;
  if (sp) transform().SetRotation(sp->rotation());
  ShootEffect();
  hit = false;
  attInstance = std::move(attInst);
  switch (type) {
    case ShootObjectType::FPSProjectile: StartRoutine(FPSProjectileRoutine()); break;
    case ShootObjectType::FPSBeam: StartRoutine(FPSBeamRoutine()); break;
    case ShootObjectType::FPSEffect: StartRoutine(FPSEffectRoutine()); break;
    default: break;  // turret kinds are fired with Shoot
  }
}

Routine ShootObject::FPSProjectileRoutine() {
  const double launch = engine().time().time;
  Transform& t = transform();
  while (true) {
    const float dt = engine().time().fixedStep;
    float step = speed * dt;
    platform::RayHit cast;
    if (engine().physics().SphereCast(t.position(), hitRadius, t.forward(), cast, step))
      step = cast.distance + hitRadius;  // so that the trigger reaches the obstacle
    t.SetPosition(t.position() + t.forward() * step);
    if (engine().time().time - launch > 5.0) {
      ReturnToPool();
      co_return;
    }
    co_await platform::NextFixedStep();
  }
}

void ShootObject::OnTriggerContact(platform::Collider& other) {
  if (type != ShootObjectType::FPSProjectile || hit) return;
  hit = true;
  const Vec3 p = transform().position();
  if (attInstance) attInstance->impactPoint = p;
  FPSHit(other.attachedObject().Get<Unit>(), p);
  HitEffect(p);
  ReturnToPool();
}

Routine ShootObject::FPSBeamRoutine() {
  Transform& t = transform();
  if (Transform* sp = shootPoint.get()) t.SetParent(sp);
  float elapsed = 0.0f;
  while (elapsed < beamDuration) {
    platform::RayHit cast;
    float length = 9999.0f;
    if (engine().physics().SphereCast(t.position(), hitRadius, t.forward(), cast)) {
      length = cast.distance;
      if (!hit) {
        // One attack however long the beam is drawn.
        hit = true;
        FPSHit(cast.collider ? cast.collider->attachedObject().Get<Unit>() : nullptr, cast.point);
        HitEffect(cast.point);
      }
    }
    for (const auto& ref : lineList) {
      if (platform::LineRenderer* line = ref.get()) {
        line->useWorldSpace = false;
        line->SetPositionCount(2);
        line->SetPosition(0, Vec3(0.0f));
        line->SetPosition(1, Vec3(0.0f, 0.0f, length));
      }
    }
    elapsed += engine().time().fixedStep;
    co_await platform::NextFixedStep();
  }
  t.SetParent(nullptr);
  ReturnToPool();
}

Routine ShootObject::FPSEffectRoutine() {
  co_await platform::Seconds(0.05f);
  Transform& t = transform();
  platform::RayHit cast;
  if (engine().physics().SphereCast(t.position(), 0.5f * hitRadius, t.forward(), cast)) {
    FPSHit(cast.collider ? cast.collider->attachedObject().Get<Unit>() : nullptr, cast.point);
    HitEffect(cast.point);
  }
  co_await platform::Seconds(0.1f);
  ReturnToPool();
}

void ShootObject::FPSHit(Unit* hitUnit, const Vec3& hitPoint) {
  AttackInstance* shared = attInstance.get();
  FPSWeapon* weapon = shared ? shared->srcWeapon.get() : nullptr;
  const float radius = weapon ? weapon->GetAOERange() : 0.0f;
  // An area weapon ignores hitUnit: each creep found gets an attack with its own rolls, and the
  // shared attack stays undecided.
  if (radius > 0.0f) {
    const std::uint32_t creeps = platform::Physics::LayerBit(Vessar::GetLayerCreep()) |
                                 platform::Physics::LayerBit(Vessar::GetLayerCreepF());
    std::vector<platform::Collider*>& found = ImpactScratch();
    engine().physics().SphereOverlap(hitPoint, radius, found, creeps);
    for (std::size_t i = 0; i < found.size(); ++i) {
      Unit* unit = found[i]->attachedObject().Get<Unit>();
      if (!unit || unit->destroyed) continue;
      AttackInstance fresh;
      fresh.srcWeapon = weapon;
      fresh.tgtUnit = unit;
      fresh.Process();
      fresh.impactPoint = hitPoint;
      unit->ApplyEffect(fresh);
    }
    return;
  }
  // Walls and units that are not creeps take no direct hit.
  if (!hitUnit || !hitUnit->IsCreep() || !shared) return;
  Unit* decidedFor = shared->tgtUnit.get();
  if (shared->processed && decidedFor && decidedFor != hitUnit) {
    // Another pellet of the same pull already decided the attack for its own victim: this
    // victim gets rolls of its own, not that victim's kill flag and shield split.
    AttackInstance fresh;
    fresh.srcWeapon = shared->srcWeapon;
    fresh.tgtUnit = hitUnit;
    fresh.Process();
    fresh.impactPoint = hitPoint;
    hitUnit->ApplyEffect(fresh);
    return;
  }
  // The target must be set before Process, which marks the attack as processed even when it has no
  // victim. A further pellet on the same victim finds it decided and applies the same outcome
  // again: a roll of 30 over three shoot points is 10 a pellet, so three hits deal the 30 before
  // other modifiers.
  shared->tgtUnit = hitUnit;
  shared->Process();
  hitUnit->ApplyEffect(*shared);
}

// ---------------------------------------------------------------------------------------------
// Effects

void ShootObject::ShootEffect() {
  // A duration of -1 is passed when the effect is not to be returned on a timer; the other two
  // effects follow the same rule.
  if (platform::SceneObject* effect = shootEffect.get())
    ObjectPoolManager::Spawn(effect, transform().position(), transform().rotation(),
                             destroyShootEffect ? destroyShootDuration : -1.0f);
}

void ShootObject::HitEffect(const Vec3& tgtPos) {
  if (platform::SceneObject* effect = hitEffect.get())
    ObjectPoolManager::Spawn(effect, tgtPos, transform().rotation(), destroyHitEffect ? destroyHitDuration : -1.0f);
}

// Hit calls this for attacks whose destroy flag is set, so the effect marks a kill; first-person
// shots do not show it.
void ShootObject::DestroyEffect(const Vec3& tgtPos) {
  if (platform::SceneObject* effect = destroyEffect.get())
    ObjectPoolManager::Spawn(effect, tgtPos, transform().rotation(),
                             destroyDestroyEffect ? destroyDestroyDuration : -1.0f);
}

}  // namespace vessar
