#pragma once
// A creep: the enemy unit that walks a path from the spawn point to the destination. It costs
// the player life when it arrives, pays resources, energy and life when it is killed, may split
// into further creeps as it dies, and may attack towers or support other creeps on the way.
#include <vector>

#include "paths/Route.h"
#include "platform/FieldList.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "units/Unit.h"

namespace vessar {

class PathTD;
class SubPath;
struct NodeTD;

enum class CreepType : std::uint8_t { Default = 0, Offense = 1, Support = 2 };

class UnitCreep : public Unit {
  VESSAR_COMPONENT(UnitCreep)

 public:
  // Unit's fields end a few bytes into a cache line: fields read only at spawns and kills fill
  // the rest of it, so that the walking fields, read at every step by thousands of creeps,
  // share the next line, which the step loads ahead.
  // waypointID, subWaypointID and distFromDestination are set at Init and while walking.
  std::vector<int> valueRscMin;
  std::vector<int> valueRscMax;
  int waveID = 0;
  int lifeCost = 1;

  platform::Ref<PathTD> path;
  Route subPath = EmptyRoute();
  platform::Vec3 pathDynamicOffset{0.0f};
  float moveSpeed = 3.0f;
  int waypointID = 1;
  float distFromDestination = 0.0f;
  int subWaypointID = 0;
  CreepType type = CreepType::Default;
  bool stopToAttack = false;
  bool rotateTowardsDestination = true;
  bool rotateTowardsDestinationX = true;

  float rotateSpd = 12.0f;  // interpolation fraction per second
  bool flying = false;
  int lifeValue = 0;
  int valueEnergyGain = 0;
  platform::Ref<platform::SceneObject> spawnUponDestroyed;
  int spawnUponDestroyedCount = 0;
  float spawnUnitHPMultiplier = 0.5f;

  UnitCreep();

  static void DescribeFields(platform::FieldList<UnitCreep>& f);

  void OnCreate() override;
  void OnActivate() override;
  void OnFixedStep() override;
  // The unit's second line of step fields, the walking fields at the end of the unit's, and
  // the transform it moves.
  StepReads StepReadsBeyond() const override;

  // Enters play on path p with instance serial ID and wave wID; parentUnit is the creep this one
  // split from, whose progress it continues.
  void Init(PathTD* p, int ID, int wID, UnitCreep* parentUnit = nullptr);

  void Destroyed(float delay = 0.0f) override;
  float GetDistFromDestination() override { return distFromDestination; }
  const platform::Component* GetWalkedPath() const override;
  int GetWalkedSection() const override { return waypointID; }
  // Read by the unit's animation after every frame: a creep without one has no late step.
  float GetAnimationMoveSpeed() const override { return GetMoveSpeed(); }

  float GetMoveSpeed() const { return moveSpeed * slowMultiplier; }
  const platform::Vec3& GetPathDynamicOffset() const { return pathDynamicOffset; }
  // Remaining length along the current route and the rest of the path.
  float CalculateDistFromDestination() const;
  // One physics step of walking towards `point` (before the creep's offset); true once there.
  bool MoveToPoint(const platform::Vec3& point);
  // Adopts a new route for the current section.
  void SetSubPath(Route route);

 private:
  std::vector<int> rewards_;  // the kill's draw, kept so that a kill allocates nothing

  void ReachDestination();
  void OnPathChanged(SubPath& platformSubPath);
  void OnRouteBlocked(SubPath& platformSubPath, const NodeTD& node);
  // Searches from a little ahead of the creep to the sub-path's exit.
  void Reroute(SubPath& platformSubPath);

  std::uint32_t routeSerial_ = 0;  // changes at every entry into and exit from play
  void SpawnSplitCreeps();
  platform::Routine ReturnToPoolRoutine(float delay);
};

}  // namespace vessar

VESSAR_ENUM_NAMES(vessar::CreepType, "Default", "Offense", "Support")
