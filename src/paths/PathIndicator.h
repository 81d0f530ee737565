#pragma once
// A particle emitter that travels the path ahead of the creeps and leaves a trail, so the
// player sees where they will walk, including the current routes across platforms.
#include "paths/Route.h"
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Transform.h"

namespace vessar {

class PathTD;
class SubPath;

}  // namespace vessar

namespace vessar::platform {
class ParticleEmitter;
}

namespace vessar {

class PathIndicator final : public platform::Component {
  VESSAR_COMPONENT(PathIndicator)

 public:
  platform::Ref<PathTD> path;
  platform::Ref<platform::ParticleEmitter> pSystem;
  platform::Ref<platform::Transform> indicatorT;  // set at first tick
  float delayBeforeStart = 2.0f;
  float speed = 5.0f;
  float updateRate = 0.1f;
  Route subPath = EmptyRoute();
  int waypointID = 1;
  int subWaypointID = 0;
  bool moving = false;

  static void DescribeFields(platform::FieldList<PathIndicator>& f);

  void OnFirstTick() override;
  void OnActivate() override;
  void OnDeactivate() override;

  // Back to the start of the path, or on a looping path (not initially) on to the loop point.
  void Reset(bool initial = false);

 private:
  platform::Routine MoveRoutine();
  platform::Routine EmitRoutine();
  void Start();
  // One frame of travel; true when the point is reached.
  bool MoveTowards(const platform::Vec3& point);
  void OnPathChanged(SubPath& platformSubPath);

  bool started_ = false;
};

}  // namespace vessar
