#include "waves/UnitCreep.h"

#include <algorithm>

#include "abilities/AbilityManager.h"
#include "core/GameControl.h"
#include "core/ResourceManager.h"
#include "core/Vessar.h"
#include "paths/BuildManager.h"
#include "paths/PathFinder.h"
#include "paths/PathTD.h"
#include "paths/PlatformTD.h"
#include "paths/SubPath.h"
#include "perks/PerkManager.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SphereCollider.h"
#include "units/ObjectPoolManager.h"
#include "waves/SpawnManager.h"

namespace vessar {

using platform::Random;
using platform::Transform;
using platform::Vec3;

UnitCreep::UnitCreep() { isCreep = true; }

void UnitCreep::DescribeFields(platform::FieldList<UnitCreep>& f) {
  platform::FieldList<Unit> unitFields;
  Unit::DescribeFields(unitFields);
  f.AddBase(unitFields);
  f.Add("type", &UnitCreep::type, "Default, Offense (attacks towers) or Support (buffs creeps)");
  f.Add("flying", &UnitCreep::flying, "flies (on the flying-creep layer)");
  f.Add("stopToAttack", &UnitCreep::stopToAttack, "stops walking while it attacks");
  f.Add("rotateSpd", &UnitCreep::rotateSpd, "how fast it turns, fraction per second");
  f.Add("moveSpeed", &UnitCreep::moveSpeed, "walking speed, units per second")
      .Above(0)
      .SaneAtMost(1e6, "the creep reaches the end at once (a travel time of 0); write units per second, e.g. 3");
  f.Add("rotateTowardsDestination", &UnitCreep::rotateTowardsDestination, "turns to face where it walks");
  f.Add("rotateTowardsDestinationX", &UnitCreep::rotateTowardsDestinationX, "also tilts up and down to face it");
  f.Add("lifeCost", &UnitCreep::lifeCost, "lives the player loses when it reaches the destination").AtLeast(0);
  f.Add("lifeValue", &UnitCreep::lifeValue, "lives the player gains when it is destroyed");
  f.Add("valueRscMin", &UnitCreep::valueRscMin, "least resources it pays when destroyed, one per resource kind").OnePer("resource kinds", "it pays nothing when destroyed");
  f.Add("valueRscMax", &UnitCreep::valueRscMax, "most resources it pays when destroyed, one per resource kind").OnePer("resource kinds", "it pays nothing when destroyed");
  f.Add("valueEnergyGain", &UnitCreep::valueEnergyGain, "energy the player gains when it is destroyed");
  f.Add("spawnUponDestroyed", &UnitCreep::spawnUponDestroyed, "creep template it splits into when destroyed").Carries<UnitCreep>();
  f.Add("spawnUponDestroyedCount", &UnitCreep::spawnUponDestroyedCount, "creeps it splits into").AtLeast(0);
  f.Add("spawnUnitHPMultiplier", &UnitCreep::spawnUnitHPMultiplier, "hit points of each split creep, as a fraction of its own").AtLeast(0);
}

void UnitCreep::OnCreate() {
  isCreep = true;
  object().SetLayer(flying ? Vessar::GetLayerCreepF() : Vessar::GetLayerCreep());
  Unit::OnCreate();
  // Towers find their targets through colliders.
  if (!object().Get<platform::Collider>()) object().Add<platform::SphereCollider>();
}

void UnitCreep::OnActivate() {
  Unit::OnActivate();
  // The creep's own engine's events, without asking the thread: a pooled creep does this at
  // every spawn.
  SubPath::Events& events = engine().State<SubPath::Events>();
  Listen(events.onPathChangedE, &UnitCreep::OnPathChanged);
  Listen(events.onRouteBlockedE, &UnitCreep::OnRouteBlocked);
}

void UnitCreep::Init(PathTD* p, int ID, int wID, UnitCreep* parentUnit) {
  Unit::Init();
  ++routeSerial_;  // a re-route asked for before this entry into play is dropped
  path = p;
  instanceID = ID;
  waveID = wID;

  const float offset = p ? p->dynamicOffset : 0.0f;
  Random& random = engine().random();
  const float x = random.Range(-offset, offset);
  const float z = random.Range(-offset, offset);
  pathDynamicOffset = Vec3(x, 0.0f, z);
  transform().Translate(pathDynamicOffset);

  if (!parentUnit) {
    waypointID = 1;
    subWaypointID = 0;
    subPath = p ? p->GetWPSectionPath(1) : EmptyRoute();
  } else {
    waypointID = parentUnit->waypointID;
    subWaypointID = parentUnit->subWaypointID;
    subPath = parentUnit->subPath;
    defaultHP = parentUnit->defaultHP * parentUnit->spawnUnitHPMultiplier;
    HP = GetFullHP();
    defaultShield = parentUnit->defaultShield * parentUnit->spawnUnitHPMultiplier;
    shield = GetFullShield();
  }
  distFromDestination = CalculateDistFromDestination();

  if (type == CreepType::Offense) {
    targeting.maskTarget = 1u << Vessar::GetLayerTower();
    StartRoutine(ScanForTargetRoutine());
    StartRoutine(TurretRoutine());
  } else if (type == CreepType::Support) {
    targeting.maskTarget = (1u << Vessar::GetLayerCreep()) | (1u << Vessar::GetLayerCreepF());
    StartRoutine(SupportRoutine());
  }

  // A kill pays one value per resource kind, whatever the template was authored with.
  const auto kinds = static_cast<std::size_t>(std::max(0, ResourceManager::GetResourceCount()));
  valueRscMin.resize(kinds, 0);
  valueRscMax.resize(kinds, 0);

  PlayAnimSpawn();
}

platform::Component::StepReads UnitCreep::StepReadsBeyond() const {
  const auto* start = reinterpret_cast<const char*>(static_cast<const platform::Component*>(this));
  auto at = [start](const void* field) {
    return static_cast<std::uint16_t>(reinterpret_cast<const char*>(field) - start);
  };
  StepReads reads;
  reads.lines[0] = at(&regenHPBuff);
  reads.lines[1] = at(&path);  // the line of the walking fields
  reads.transform = true;
  return reads;
}

void UnitCreep::OnFixedStep() {
  Unit::OnFixedStep();
  if (stunned || destroyed) return;
  PathTD* p = path.get();
  if (!p) return;
  const int count = p->GetPathWPCount();
  // A creep without a route (a path too short, or a section with no way across) waits in place
  // until a route change reaches it.
  if (waypointID < 0 || waypointID >= count) return;

  if (p->isLinearPath) {
    const Transform* wp = p->wpList[static_cast<std::size_t>(waypointID)].get();
    if (!wp || !MoveToPoint(wp->position())) return;
    waypointID += 1;
    if (waypointID >= count) ReachDestination();
    return;
  }

  if (subWaypointID >= static_cast<int>(RouteSize(subPath))) return;
  if (!MoveToPoint((*subPath)[static_cast<std::size_t>(subWaypointID)])) return;
  subWaypointID += 1;
  if (subWaypointID < static_cast<int>(subPath->size())) return;
  subWaypointID = 0;
  waypointID += 1;
  if (waypointID >= count) {
    ReachDestination();
  } else {
    subPath = p->GetWPSectionPath(waypointID);
  }
}

namespace {

// Whether a rotation already faces `look` (within a hundredth of a degree) with no roll: the
// look rotation would then change nothing, and the creep skips building it.
bool IsFacing(const platform::Quat& q, const Vec3& look) {
  const Vec3 forward(2.0f * (q.x * q.z + q.w * q.y), 2.0f * (q.y * q.z - q.w * q.x),
                     1.0f - 2.0f * (q.x * q.x + q.y * q.y));
  const float rightY = 2.0f * (q.x * q.y + q.w * q.z);
  const float cosine = glm::dot(forward, look);
  return cosine > 0.0f && cosine * cosine >= (1.0f - 3e-8f) * glm::length2(look) && std::abs(rightY) < 2e-4f;
}

}  // namespace

bool UnitCreep::MoveToPoint(const Vec3& point) {
  if (type == CreepType::Offense && stopToAttack && target) return false;

  Transform& t = transform();
  const Vec3 position = t.position();
  const Vec3 toTarget = point + pathDynamicOffset - position;
  const float d = glm::length(toTarget);
  if (d < 0.005f) return true;

  const float dt = engine().time().fixedStep;
  const float step = GetMoveSpeed() * dt;
  const Vec3 next = position + toTarget * (std::min(d, step) / d);
  distFromDestination -= step;
  if (rotateTowardsDestination && moveSpeed > 0.0f) {
    const Vec3 look = rotateTowardsDestinationX ? toTarget : Vec3(toTarget.x, 0.0f, toTarget.z);
    const platform::Quat& rotation = t.rotation();
    // Straight above or below the point there is no heading to turn to.
    if (glm::length2(look) > 1e-12f && !IsFacing(rotation, look)) {
      t.SetPositionAndRotation(next, platform::Slerp(rotation, platform::FacingRotation(look), rotateSpd * dt));
      return false;
    }
  }
  t.SetPosition(next);
  return false;
}

float UnitCreep::CalculateDistFromDestination() const {
  const PathTD* p = path.get();
  if (!p || waypointID < 0 || waypointID >= p->GetPathWPCount()) return 0.0f;
  const Vec3 position = transform().position();
  float sum = p->GetPathDistance(waypointID + 1);
  if (p->isLinearPath) {
    // Walking waypoint to waypoint: the current section's route is the waypoint itself.
    if (const Transform* wp = p->wpList[static_cast<std::size_t>(waypointID)].get())
      sum += platform::Distance(position, wp->position());
    return sum;
  }
  const std::size_t size = RouteSize(subPath);
  const auto from = static_cast<std::size_t>(std::max(0, subWaypointID));
  if (from >= size) return sum;
  sum += platform::Distance(position, (*subPath)[from]);
  for (std::size_t i = from + 1; i < size; ++i) sum += platform::Distance((*subPath)[i - 1], (*subPath)[i]);
  return sum;
}

void UnitCreep::SetSubPath(Route route) {
  subPath = route ? std::move(route) : EmptyRoute();
  subWaypointID = 0;
  distFromDestination = CalculateDistFromDestination();
}

void UnitCreep::OnPathChanged(SubPath& platformSubPath) {
  const PathTD* p = path.get();
  if (destroyed || !p || p->isLinearPath) return;
  // Only a creep crossing that platform changes course.
  if (platformSubPath.parentPath != p || platformSubPath.wpIDPlatform != waypointID) return;
  Reroute(platformSubPath);
}

void UnitCreep::OnRouteBlocked(SubPath& platformSubPath, const NodeTD& node) {
  const PathTD* p = path.get();
  if (destroyed || !p || p->isLinearPath) return;
  if (platformSubPath.parentPath != p || platformSubPath.wpIDPlatform != waypointID) return;
  // The section's route is clear of the new tower, but this creep's own way may cross it.
  const float limit = 0.85f * BuildManager::GetGridSize();
  const std::size_t from = static_cast<std::size_t>(std::max(0, subWaypointID));
  for (std::size_t i = from; i < RouteSize(subPath); ++i) {
    if (platform::Distance((*subPath)[i], node.pos) < limit) {
      Reroute(platformSubPath);
      return;
    }
  }
}

void UnitCreep::Reroute(SubPath& platformSubPath) {
  PlatformTD* platformTD = platformSubPath.parentPlatform.get();
  if (!platformTD || platformTD->nodeGraph.empty() || !platformSubPath.endN) {
    // No grid to search from the creep's own place: take the section's route as it stands.
    SetSubPath(platformSubPath.path);
    return;
  }
  const Vec3 position = transform().position();
  Vec3 heading(0.0f);
  if (subWaypointID >= 0 && subWaypointID < static_cast<int>(RouteSize(subPath))) {
    heading = (*subPath)[static_cast<std::size_t>(subWaypointID)] - position;
  }
  // Standing on its next point the creep has no heading; it searches from where it stands.
  const float length = glm::length(heading);
  const Vec3 ahead = length > 1e-5f ? position + heading * (0.5f * BuildManager::GetGridSize() / length) : position;
  NodeTD* from = platformTD->GetNearestNode(ahead);
  if (!from) {
    SetSubPath(platformSubPath.path);
    return;
  }
  // The answer may come frames later: it counts only for this creep's same entry into play
  // and the same section.
  const platform::Ref<UnitCreep> self = this;
  const std::uint32_t serial = routeSerial_;
  const int section = waypointID;
  PathFinder::GetPath(from, platformSubPath.endN, platformTD->nodeGraph, [self, serial, section](Route route) {
    UnitCreep* creep = self.get();
    if (!creep || creep->destroyed || creep->routeSerial_ != serial || creep->waypointID != section) return;
    // No way out from here: keep walking the route it has rather than stand still.
    if (RouteSize(route) == 0) return;
    creep->SetSubPath(std::move(route));
  });
}

const platform::Component* UnitCreep::GetWalkedPath() const { return path.get(); }

void UnitCreep::ReachDestination() {
  platform::Log::Info("ReachDestination");
  PathTD* p = path.get();
  GameControl::OnCreepReachDestination(lifeCost);
  // A looping creep stays in play: it is counted once, when it is killed.
  const bool loops = p && p->loop;
  if (!loops) SpawnManager::OnCreepReachDestination(this);
  Vessar::OnCreepDestination(this);

  if (loops) {
    waypointID = p->loopPoint;
    if (!p->isLinearPath) {
      subWaypointID = 0;
      subPath = p->GetWPSectionPath(p->loopPoint);
    }
    // Starting over is a new route: the remaining length is measured afresh.
    distFromDestination = CalculateDistFromDestination();
    return;
  }

  destroyed = true;
  // Out of play: no creep keeps this one's buff.
  if (support.supportRoutineRunning) WithdrawBuffs();
  StartRoutine(ReturnToPoolRoutine(PlayAnimDestination()));
}

platform::Routine UnitCreep::ReturnToPoolRoutine(float delay) {
  co_await platform::Seconds(delay);
  ObjectPoolManager::Unspawn(&object());
}

void UnitCreep::Destroyed(float /*delay*/) {
  // A second call (damage arriving after the kill) must not pay or count the creep again.
  if (destroyed) return;
  destroyed = true;
  ++routeSerial_;

  Random& random = engine().random();
  rewards_.resize(valueRscMin.size());
  for (std::size_t i = 0; i < rewards_.size(); ++i) {
    const int max = i < valueRscMax.size() ? valueRscMax[i] : valueRscMin[i];
    rewards_[i] = random.RangeInt(valueRscMin[i], max);
  }
  ResourceManager::GainResource(rewards_, PerkManager::GetRscCreepKilled(), true);
  AbilityManager::GainEnergy(valueEnergyGain + static_cast<int>(PerkManager::GetEnergyCreepKilledModifier()));
  if (lifeValue > 0) GameControl::GainLife(lifeValue);

  SpawnSplitCreeps();
  // After the split creeps are registered, so that the wave stays open while they live.
  SpawnManager::OnUnitDestroyed(this);
  Vessar::OnUnitCreepDestroyed(this);
  Unit::Destroyed(PlayAnimDestroyed());
}

void UnitCreep::SpawnSplitCreeps() {
  platform::SceneObject* prefab = spawnUponDestroyed.get();
  if (!prefab || spawnUponDestroyedCount <= 0) return;
  Random& random = engine().random();
  const Vec3 origin = transform().position();
  const platform::Quat rotation = transform().rotation();
  for (int i = 0; i < spawnUponDestroyedCount; ++i) {
    const float x = random.Range(-0.5f, 0.5f);
    const float z = random.Range(-0.5f, 0.5f);
    platform::SceneObject* obj = ObjectPoolManager::Spawn(prefab, origin + Vec3(x, 0.0f, z), rotation);
    if (!obj) continue;
    auto* creep = obj->Get<UnitCreep>();
    if (!creep) {
      platform::Log::Warning(fmt::format("spawnUponDestroyed of '{}' is not a creep: '{}'", unitName, prefab->name));
      ObjectPoolManager::Unspawn(obj);
      continue;
    }
    // A pooled object may still carry an earlier wave's speed override: this life walks at its
    // template's speed. Its hit points and shield come from this creep at Init.
    if (const UnitCreep* base = prefab->Get<UnitCreep>()) creep->moveSpeed = base->moveSpeed;
    creep->waveID = waveID;
    const int serial = SpawnManager::AddDestroyedSpawn(creep);
    creep->Init(path.get(), serial, waveID, this);
  }
}

}  // namespace vessar
