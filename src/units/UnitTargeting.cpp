// Unit: how a unit that attacks finds, keeps, aims at and shoots a target.
#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "core/GameContext.h"
#include "core/GameControl.h"
#include "core/Vessar.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "units/AttackInstance.h"
#include "units/ObjectPoolManager.h"
#include "units/ShootObject.h"
#include "units/Unit.h"

namespace vessar {

using platform::Quat;
using platform::Routine;
using platform::Transform;
using platform::Vec3;

namespace {

constexpr float kScanPeriod = 0.1f;

// Whether `to` lies within `share` of the field of view around the scan direction. Angles a
// thousandth of a degree apart count as equal, so that a creep authored at the edge is at it.
bool InField(const Quat& scanRot, const Vec3& from, const Vec3& to, float fov, float share, bool inclusive) {
  constexpr float kSame = 1e-3f;
  const float angle = platform::Angle(scanRot, platform::FacingRotation(to - from));
  return inclusive ? angle <= fov * share + kSame : angle < fov * share - kSame;
}

// The score a priority ranks by, lower is better; +inf never wins. Toughest counts from 0, so a
// unit without hit points is never the toughest.
float Score(TargetPriority priority, Unit& candidate, float distance) {
  switch (priority) {
    case TargetPriority::Nearest: return distance;
    case TargetPriority::Weakest: return candidate.HP;
    case TargetPriority::Toughest: return candidate.HP > 0.0f ? -candidate.HP : std::numeric_limits<float>::infinity();
    case TargetPriority::First: return candidate.GetDistFromDestination();
    case TargetPriority::Random: break;
  }
  return 0.0f;
}

// Candidates of a Random pick by registration order; kept so that scans do not allocate.
struct Candidate {
  std::uint32_t serial;
  Unit* unit;
};
struct TargetScratch {
  std::vector<Candidate> random;
  std::vector<Unit*> list;
  std::vector<platform::Collider*> colliders;  // a unit's own, as it comes into play
};
std::vector<Candidate>& RandomScratch() { return platform::Engine::BoundState<TargetScratch>().random; }
std::vector<Unit*>& ListScratch() { return platform::Engine::BoundState<TargetScratch>().list; }

}  // namespace

void Unit::OnActivate() {
  // Physics hands the unit over with each hit of its colliders: no lookup in the scans.
  std::vector<platform::Collider*>& colliders = engine().State<TargetScratch>().colliders;
  colliders.clear();
  object().GetAll<platform::Collider>(colliders);
  for (platform::Collider* c : colliders) c->SetOwner(this);
}

void Unit::IterateTargetPriority(int i) {
  int next = static_cast<int>(targeting.targetPriority) + i;
  if (next < 0) next = static_cast<int>(TargetPriority::Random);
  if (next > static_cast<int>(TargetPriority::Random)) next = static_cast<int>(TargetPriority::Nearest);
  targeting.targetPriority = static_cast<TargetPriority>(next);
}

void Unit::ChangeScanAngle(int angle) {
  targeting.dirScanAngle = static_cast<float>(angle);
  const Quat yaw = platform::Euler(0.0f, targeting.dirScanAngle, 0.0f);
  targeting.dirScanRot = transform().rotation() * yaw;
  if (turretObject && !target) turretObject->SetLocalRotation(yaw);
}

float Unit::PhaseShare() const {
  // Golden-ratio steps spread consecutive serials evenly over [0, 1).
  const double x = static_cast<double>(instanceID < 0 ? 0 : instanceID) * 0.6180339887498949;
  return static_cast<float>(x - std::floor(x));
}

float Unit::ScanPhase() const { return PhaseShare() * kScanPeriod; }

// ---------------------------------------------------------------------------------------------
// Scanning

Routine Unit::ScanForTargetRoutine() {
  bool first = true;
  while (true) {
    ScanForTarget();
    const float wait = first ? kScanPeriod + ScanPhase() : kScanPeriod;
    // The same sum the scheduler makes, so that an idle turret sleeps exactly until this wake.
    nextScanAt_ = engine().time().time + static_cast<double>(wait);
    co_await platform::Seconds(wait);
    first = false;
    // With reset-after-shot a unit does not scan during its volley and picks afresh as it ends.
    if (GameControl::ResetTargetAfterShoot() && targeting.turretOnCooldown)
      while (targeting.turretOnCooldown) co_await platform::NextFrame();
  }
}

void Unit::ScanForTarget() {
  if (destroyed || IsInConstruction() || stunned) return;
  if (targeting.directionalTargeting) {
    targeting.dirScanRot =
        isTower ? thisT->rotation() * platform::Euler(0.0f, targeting.dirScanAngle, 0.0f) : thisT->rotation();
    if (Transform* marker = targeting.scanDirT.get()) marker->SetRotation(targeting.dirScanRot);
  }
  Unit* current = target.get();
  if (!current) {
    target = ChooseTarget();
    targeting.targetInLOS = false;
    return;
  }
  const Vec3 own = thisT->position();
  const Vec3 theirs = current->transform().position();
  // Acquired within half the field of view, lost only beyond 0.6 of it.
  if (current->destroyed || platform::Distance(own, theirs) > GetRange() ||
      (targeting.directionalTargeting &&
       !InField(targeting.dirScanRot, own, theirs, targeting.dirScanFOV, 0.6f, false))) {
    target = nullptr;
  }
}

Unit* Unit::ChooseTarget() {
  const Vec3 pos = thisT->position();
  const float range = GetRange();
  const float minRange = GetRangeMin();
  const TargetPriority priority = targeting.targetPriority;
  const bool directional = targeting.directionalTargeting;
  const Quat scanRot = targeting.dirScanRot;
  const float fov = targeting.dirScanFOV;

  // The same tests as the general range query, on the centres physics already holds.
  auto accept = [&](const platform::Physics::CentreHit& hit, float& distance) -> Unit* {
    distance = platform::Distance(pos, hit.center);
    if (!(distance <= range) || (minRange > 0.0f && distance <= minRange)) return nullptr;
    Unit* unit = hit.owner ? static_cast<Unit*>(hit.owner) : hit.collider->attachedObject().Get<Unit>();
    if (!unit || unit->destroyed) return nullptr;
    if (directional && !InField(scanRot, pos, hit.center, fov, 0.5f, true)) return nullptr;
    return unit;
  };

  platform::Physics& physics = engine().physics();
  if (priority == TargetPriority::Random) {
    std::vector<Candidate>& found = RandomScratch();
    found.clear();
    physics.ForEachCentreInSphere(pos, range, targeting.maskTarget, [&](const platform::Physics::CentreHit& hit) {
      float distance;
      if (Unit* unit = accept(hit, distance)) found.push_back({hit.serial, unit});
    });
    if (found.empty()) return nullptr;
    const int n = static_cast<int>(found.size());
    const int k = engine().random().RangeInt(0, n);
    // The k-th in registration order, as the list query would hand it.
    std::nth_element(found.begin(), found.begin() + k, found.end(),
                     [](const Candidate& a, const Candidate& b) { return a.serial < b.serial; });
    return found[static_cast<std::size_t>(k)].unit;
  }

  Unit* best = nullptr;
  float bestScore = priority == TargetPriority::Toughest ? 0.0f : std::numeric_limits<float>::infinity();
  std::uint32_t bestSerial = std::numeric_limits<std::uint32_t>::max();
  // Ties go to the earliest registered, as they would walking the list in order.
  auto beats = [&](float score, std::uint32_t serial) {
    return score < bestScore || (best && score == bestScore && serial < bestSerial);
  };
  if (priority == TargetPriority::Nearest) {
    // The score is the distance, which physics gives: a creep that cannot win is passed over
    // without reading the unit, which for a cannon in a crowd is nearly every one of them.
    physics.ForEachCentreInSphere(pos, range, targeting.maskTarget, [&](const platform::Physics::CentreHit& hit) {
      const float distance = platform::Distance(pos, hit.center);
      if (!(distance <= range) || (minRange > 0.0f && distance <= minRange) || !beats(distance, hit.serial)) return;
      float same;
      if (Unit* unit = accept(hit, same)) {
        best = unit;
        bestScore = distance;
        bestSerial = hit.serial;
      }
    });
    return best;
  }
  physics.ForEachCentreInSphere(pos, range, targeting.maskTarget, [&](const platform::Physics::CentreHit& hit) {
    float distance;
    Unit* unit = accept(hit, distance);
    if (!unit) return;
    const float score = Score(priority, *unit, distance);
    if (beats(score, hit.serial)) {
      best = unit;
      bestScore = score;
      bestSerial = hit.serial;
    }
  });
  return best;
}

Unit* Unit::ChooseTargetFromList() {
  const Vec3 pos = thisT->position();
  std::vector<Unit*>& candidates = ListScratch();
  Vessar::GetUnitInRange(pos, GetRange(), GetRangeMin(), targeting.maskTarget, candidates);
  if (targeting.directionalTargeting) {
    std::erase_if(candidates, [&](Unit* u) {
      return !InField(targeting.dirScanRot, pos, u->transform().position(), targeting.dirScanFOV, 0.5f, true);
    });
  }
  if (candidates.empty()) return nullptr;
  if (targeting.targetPriority == TargetPriority::Random) {
    const int k = engine().random().RangeInt(0, static_cast<int>(candidates.size()));
    return candidates[static_cast<std::size_t>(k)];
  }
  Unit* best = nullptr;
  float bestScore =
      targeting.targetPriority == TargetPriority::Toughest ? 0.0f : std::numeric_limits<float>::infinity();
  for (Unit* u : candidates) {
    const float score = Score(targeting.targetPriority, *u, platform::Distance(pos, u->transform().position()));
    if (score < bestScore) {
      best = u;
      bestScore = score;
    }
  }
  return best;
}

// ---------------------------------------------------------------------------------------------
// Aiming

float Unit::GetSOMaxRange() const {
  const platform::SceneObject* so = GetShootObject();
  const ShootObject* s = so ? so->Get<ShootObject>() : nullptr;
  return s ? s->GetMaxShootRange() : 1.0f;
}

float Unit::GetSOMaxAngle() const {
  const platform::SceneObject* so = GetShootObject();
  const ShootObject* s = so ? so->Get<ShootObject>() : nullptr;
  return s ? s->GetMaxShootAngle() : 0.0f;
}

void Unit::RefreshAimShootObject() {
  const platform::SceneObject* so = GetShootObject();  // inline: the aim asks for it every step
  if (so == aim_.shootObject) return;
  aim_.shootObject = so;
  aim_.maxRange = GetSOMaxRange();
  aim_.maxAngle = GetSOMaxAngle();
}

namespace {
// The spherical blend from a to b by share r in [0, 1], as Slerp gives it, with one arc cosine
// and one sine-cosine pair instead of an arc cosine and three sines: every turret turns every
// step. `c` is dot(a, b), which the caller has already worked out.
Quat Blend(const Quat& a, const Quat& b, float c, float r) {
  const Quat to = c < 0.0f ? -b : b;
  c = std::abs(c);
  if (c > 1.0f - std::numeric_limits<float>::epsilon()) return glm::normalize(a * (1.0f - r) + to * r);
  const float theta = std::acos(c);
  const float turned = r * theta;
  // b's part across a, scaled to the unit sphere: a cos(rθ) + that sin(rθ) lies on the arc.
  const float across = std::sin(turned) / std::sqrt(1.0f - c * c);
  return glm::normalize(a * std::cos(turned) + (to - a * c) * across);
}

// Turns `t` towards `wanted` by r and returns its new rotation; an unchanged rotation is not
// written, so a turret that is on target leaves its parts' cached world values alone.
Quat TurnTowards(Transform& t, const Quat& wanted, float r) {
  const Quat& current = t.rotation();
  const float c = glm::dot(current, wanted);
  if (std::abs(c) > 1.0f - 1e-7f) return current;
  const Quat now = Blend(current, wanted, c, r);
  t.SetRotation(now);
  return now;
}
// The same turn seen from t's parent: `wanted` is local to it. Turning a fixed frame does not
// change the arc, and t's own world values are never refreshed for it.
Quat TurnLocalTowards(Transform& t, const Quat& wanted, float r) {
  const Quat& current = t.localRotation();
  const float c = glm::dot(current, wanted);
  if (std::abs(c) > 1.0f - 1e-7f) return current;
  const Quat now = Blend(current, wanted, c, r);
  t.SetLocalRotation(now);
  return now;
}
// The pitch of the rotation facing `d`, in degrees (positive tips the forward axis down).
float PitchTowards(const Vec3& d) {
  const float len = glm::length(d);
  return len > 0.0f ? std::asin(std::clamp(-d.y / len, -1.0f, 1.0f)) * platform::kRad2Deg : 0.0f;
}

// The angle in degrees, in [-180, 180], of a rotation about one axis alone (component 0 for x,
// 1 for y); false for any other rotation.
bool AngleAbout(const Quat& q, int axis, float& degrees) {
  const float along = axis == 0 ? q.x : q.y;
  const float off1 = axis == 0 ? q.y : q.x;
  if (off1 != 0.0f || q.z != 0.0f) return false;
  const float sign = q.w < 0.0f ? -1.0f : 1.0f;
  degrees = 2.0f * std::atan2(sign * along, sign * q.w) * platform::kRad2Deg;
  return true;
}

// An angle difference brought into [-180, 180]; |d| is at most 540 here.
float Wrap180(float d) {
  if (d > 180.0f) return d - 360.0f;
  if (d < -180.0f) return d + 360.0f;
  return d;
}

// The rotation by `degrees` about x (axis 0) or y (axis 1).
Quat AboutAxis(int axis, float degrees) {
  const float half = degrees * 0.5f * platform::kDeg2Rad;
  const float c = std::cos(half);
  const float s = std::sin(half);
  return axis == 0 ? Quat(c, s, 0.0f, 0.0f) : Quat(c, 0.0f, s, 0.0f);
}

// Turns `t` about one axis from `angle` towards `wanted` (degrees) by share r, the shorter way
// round, as the spherical blend of the two rotations does; `written` and `angle` keep what was
// set. A part within 0.05 degrees of its aim is left alone, as the blend leaves it.
void TurnAngle(Transform& t, int axis, float wanted, float r, Quat& written, float& angle) {
  const float d = Wrap180(wanted - angle);
  if (std::abs(d) < 0.05f) return;
  angle = Wrap180(angle + r * d);
  t.SetLocalRotation(AboutAxis(axis, angle));
  written = t.localRotation();
}

}  // namespace

// The turret yaws and the barrel pitches about one axis each when the base stands upright and
// the barrel hangs under the turret: the blend of two rotations about one axis is the blend of
// their angles, so each turn takes one sine-cosine pair and no arc cosine, and the line-of-fire
// test compares angles. False, with nothing done, when the parts are turned any other way.
bool Unit::AimOnAngles(Transform& turret, Transform& barrel, const Vec3& aim, float r) {
  if (!aim_.baseUpright || barrel.parent() != &turret) return false;
  if (turret.localRotation() != aim_.turretRot && !AngleAbout(turret.localRotation(), 1, aim_.turretYaw)) return false;
  if (barrel.localRotation() != aim_.barrelRot && !AngleAbout(barrel.localRotation(), 0, aim_.barrelPitch))
    return false;
  aim_.turretRot = turret.localRotation();
  aim_.barrelRot = barrel.localRotation();

  const Vec3& turretPos = aim_.turretPos;
  // FacingRotation of the level direction is the yaw atan2(x, z); the base's yaw comes off it.
  const float wantedYaw =
      Wrap180(platform::Atan2(aim.x - turretPos.x, aim.z - turretPos.z) * platform::kRad2Deg - aim_.baseYaw);
  TurnAngle(turret, 1, wantedYaw, r, aim_.turretRot, aim_.turretYaw);

  Vec3 barrelPos = turretPos;
  const Vec3& offset = barrel.localPosition();
  if (offset != Vec3(0.0f)) {
    const Vec3 inTurret = aim_.turretRot * (turret.localScale() * offset);
    barrelPos += aim_.base ? aim_.base->ToWorldVector(inTurret) : inTurret;
  }
  const float share = aim_.maxRange > 0.0f ? std::min(1.0f, platform::Distance(turretPos, aim) / aim_.maxRange) : 1.0f;
  const float wantedPitch = PitchTowards(aim - barrelPos) - share * aim_.maxAngle;
  TurnAngle(barrel, 0, wantedPitch, r, aim_.barrelRot, aim_.barrelPitch);

  // Angle(now, wanted) < aimTolerance, with rotations less than about 0.16 degrees apart read as
  // equal, as OnLine measures it.
  const float off = std::abs(Wrap180(wantedPitch - aim_.barrelPitch));
  targeting.targetInLOS = targeting.aimTolerance > 0.0f && (off < targeting.aimTolerance || off < 0.162f);
  return true;
}

bool Unit::OnLine(const Quat& now, const Quat& wanted) {
  if (targeting.aimTolerance != aim_.toleranceSeen) {
    aim_.toleranceSeen = targeting.aimTolerance;
    aim_.cosHalf = std::cos(targeting.aimTolerance * 0.5f * platform::kDeg2Rad);
  }
  // Angle(now, wanted) < aimTolerance, as Angle measures it (nearly equal rotations are 0 apart).
  const float d = std::min(std::abs(glm::dot(now, wanted)), 1.0f);
  return d > 1.0f - 1e-6f ? targeting.aimTolerance > 0.0f : d > aim_.cosHalf;
}

void Unit::AimTurret(float dt) {
  Unit* tgt = target.get();
  Transform* turret = turretObject.get();
  float r = targeting.turretRotateSpeed * dt;
  if (!tgt || stunned) {
    // An attacking creep with nothing to shoot turns its turret back to rest.
    if (isCreep && !tgt && !stunned && turret)
      turret->SetLocalRotation(platform::Slerp(turret->localRotation(), platform::Identity(), r * 0.25f));
    return;
  }
  if (IsInConstruction()) return;
  if (!turret) {
    targeting.targetInLOS = true;
    return;
  }
  RefreshAimShootObject();
  const Vec3 aim = tgt->GetTargetT()->position();
  // The aim works in the frame of the turret's parent, which stands still: the turret's
  // position there is fixed, and neither the turret's nor the barrel's world values need
  // refreshing after every turn.
  const Transform* base = turret->parent();
  if (base) {
    if (base != aim_.base || base->version() != aim_.baseVersion || turret->localPosition() != aim_.turretOffset) {
      aim_.base = base;
      aim_.baseVersion = base->version();
      aim_.turretOffset = turret->localPosition();
      aim_.baseRot = base->rotation();
      aim_.turretPos = base->ToWorldPoint(aim_.turretOffset);
      aim_.baseUpright = AngleAbout(aim_.baseRot, 1, aim_.baseYaw);
    }
  } else {
    aim_.base = nullptr;
    aim_.baseRot = platform::Identity();
    aim_.turretPos = turret->localPosition();
    aim_.baseUpright = true;
    aim_.baseYaw = 0.0f;
  }
  const Quat& baseRot = aim_.baseRot;
  const Quat toBase = glm::conjugate(baseRot);
  const Vec3& turretPos = aim_.turretPos;
  r = std::clamp(r, 0.0f, 1.0f);
  Transform* barrel = targeting.barrelObject.get();
  // The muzzle is raised so that lobbed shots reach distant targets; none for beams.
  auto elevation = [&](const Vec3& point) {
    const float share =
        aim_.maxRange > 0.0f ? std::min(1.0f, platform::Distance(turretPos, point) / aim_.maxRange) : 1.0f;
    return share * aim_.maxAngle;
  };
  if (barrel && targeting.rotateTurretAimInXAxis) {
    if (AimOnAngles(*turret, *barrel, aim, r)) return;
    const Quat yaw = platform::FacingRotation(Vec3(aim.x, turretPos.y, aim.z) - turretPos);
    const Quat turretLocal = TurnLocalTowards(*turret, toBase * yaw, r);
    if (barrel->parent() == turret) {
      // The barrel's world position from the turret's new turn and the barrel's fixed offset.
      Vec3 barrelPos = turretPos;
      const Vec3& offset = barrel->localPosition();
      if (offset != Vec3(0.0f)) {
        const Vec3 inTurret = turretLocal * (turret->localScale() * offset);
        barrelPos += base ? base->ToWorldVector(inTurret) : inTurret;
      }
      const float pitch = PitchTowards(aim - barrelPos);
      const Quat tilt = platform::AngleAxis(pitch - elevation(aim), platform::Right());
      // Seen from the turret the wanted barrel turn is the tilt alone, and the arc towards it is
      // the same arc.
      const Quat now = TurnLocalTowards(*barrel, tilt, r);
      targeting.targetInLOS = OnLine(now, tilt);
      return;
    }
    const float pitch = PitchTowards(aim - barrel->position());
    const Quat tilt = platform::AngleAxis(pitch - elevation(aim), platform::Right());
    const Quat wanted = baseRot * turretLocal * tilt;
    const Quat now = TurnTowards(*barrel, wanted, r);
    targeting.targetInLOS = OnLine(now, wanted);
    return;
  }
  const Vec3 point = targeting.rotateTurretAimInXAxis ? aim : Vec3(aim.x, turretPos.y, aim.z);
  Quat wanted = platform::FacingRotation(point - turretPos);
  if (targeting.rotateTurretAimInXAxis) wanted = wanted * platform::AngleAxis(-elevation(point), platform::Right());
  const Quat wantedLocal = toBase * wanted;
  const Quat now = TurnLocalTowards(*turret, wantedLocal, r);
  targeting.targetInLOS = OnLine(now, wantedLocal);
}

// ---------------------------------------------------------------------------------------------
// Volleys

Routine Unit::TurretRoutine() {
  std::erase_if(targeting.shootPoints, [](const platform::Ref<Transform>& sp) { return !sp; });
  if (targeting.shootPoints.empty()) {
    platform::Log::Warning(fmt::format("ShootPoint not assigned for unit - {}, auto assigned", unitName));
    targeting.shootPoints.emplace_back(thisT);
  }
  for (const UnitStat& stat : levels.stats)
    if (platform::SceneObject* so = stat.shootObject.get()) ObjectPoolManager::New(so, 3);
  co_await platform::NextFrame();

  // The cooldown after the first volley is stretched by this unit's share of it, so that towers
  // that came into play together and stay busy fire on different frames from then on; the first
  // volley itself is not held back.
  bool firstVolley = true;
  while (true) {
    if (!target) {
      // Only the scan gives a target: an idle turret sleeps until its next scan has run. Woken in
      // the frame of the scan but ahead of it, it looks again in the next frame.
      const double left = nextScanAt_ - engine().time().time;
      if (left > 0.0) {
        co_await platform::Seconds(static_cast<float>(left));
      } else {
        co_await platform::NextFrame();
      }
      continue;
    }
    if (stunned || IsInConstruction() || !targeting.targetInLOS) {
      co_await platform::NextFrame();
      continue;
    }
    targeting.turretOnCooldown = true;
    const platform::Ref<Unit> victim = target;
    const float delay = PlayAnimAttack();
    if (delay > 0.0f) co_await platform::Seconds(delay);

    platform::SceneObject* so = GetShootObject();
    if (!so || !so->Get<ShootObject>()) {
      // Nothing to fire with: say so once, and let the cooldown run as if it had fired.
      if (!warnedNoShootObject_) {
        warnedNoShootObject_ = true;
        platform::Log::Warning(fmt::format("Unit '{}' has no shoot object to fire", unitName));
      }
    } else if (Unit* victimNow = victim.get()) {
      // Decided now, for the whole volley: each muzzle carries its share.
      SharedAttack attack = MakeSharedAttack(this, victimNow);
      attack->Process();
      for (std::size_t i = 0; i < targeting.shootPoints.size(); ++i) {
        Transform* sp = targeting.shootPoints[i].get();
        if (sp) {
          platform::SceneObject* shot = ObjectPoolManager::Spawn(so, sp->position(), sp->rotation());
          if (ShootObject* s = shot ? shot->Get<ShootObject>() : nullptr) s->Shoot(attack, sp);
        }
        if (targeting.delayBetweenShootPoint > 0.0f) co_await platform::Seconds(targeting.delayBetweenShootPoint);
      }
    }
    const float cooldown = GetCooldown();
    const float stretch = firstVolley ? PhaseShare() * cooldown : 0.0f;
    firstVolley = false;
    co_await platform::Seconds(cooldown + stretch - delay -
                               targeting.delayBetweenShootPoint * static_cast<float>(targeting.shootPoints.size()));
    if (GameControl::ResetTargetAfterShoot()) target = nullptr;
    targeting.turretOnCooldown = false;
  }
}

void Unit::SpawnEffectObject() {
  const UnitStat& stat = GetActiveStat();
  if (platform::SceneObject* effect = stat.effectObject.get())
    ObjectPoolManager::Spawn(effect, thisT->position(), thisT->rotation(),
                             stat.autoDestroyEffect ? stat.effectDuration : -1.0f);
}

}  // namespace vessar
