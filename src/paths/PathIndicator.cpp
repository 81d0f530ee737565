#include "paths/PathIndicator.h"

#include <algorithm>

#include "paths/PathTD.h"
#include "paths/SubPath.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ParticleEmitter.h"

namespace vessar {

using platform::Vec3;

void PathIndicator::DescribeFields(platform::FieldList<PathIndicator>& f) {
  f.Add("path", &PathIndicator::path, "the path shown");
  f.Add("pSystem", &PathIndicator::pSystem, "particle emitter moved along the path");
  f.Add("delayBeforeStart", &PathIndicator::delayBeforeStart, "seconds before the indicator starts moving").AtLeast(0);
  f.Add("speed", &PathIndicator::speed, "travel speed, units per second").Above(0);
  f.Add("updateRate", &PathIndicator::updateRate, "seconds between emitted particles").Above(0);
}

void PathIndicator::OnFirstTick() {
  if (!path || !pSystem) {
    platform::Log::Warning(fmt::format("PathIndicator on '{}' needs a path and a particle system", object().name));
    return;
  }
  indicatorT = &pSystem->transform();
  // Emit only on demand: one particle per update, turned to the heading.
  pSystem->emissionRate = 0.0f;
  started_ = true;
  Start();
}

void PathIndicator::OnActivate() {
  Listen(SubPath::onPathChangedE(), &PathIndicator::OnPathChanged);
  // Deactivation ended the routines; a reactivated indicator starts over.
  if (started_) Start();
}

void PathIndicator::OnDeactivate() {
  moving = false;
}

void PathIndicator::Start() { StartRoutine(MoveRoutine()); }

void PathIndicator::Reset(bool initial) {
  PathTD* p = path.get();
  if (!p) return;
  const bool continueLoop = p->loop && !initial;
  waypointID = continueLoop ? p->loopPoint : 1;
  subWaypointID = 0;
  subPath = p->GetWPSectionPath(waypointID);
  // A looping indicator travels on from the destination to the loop point without jumping.
  if (!continueLoop && indicatorT) {
    if (const platform::Transform* spawn = p->GetSpawnPoint()) indicatorT->SetPosition(spawn->position());
  }
}

platform::Routine PathIndicator::MoveRoutine() {
  Reset(true);
  co_await platform::Seconds(delayBeforeStart);
  moving = true;
  StartRoutine(EmitRoutine());
  while (true) {
    PathTD* p = path.get();
    if (!p || !indicatorT) co_return;
    // With no route the indicator waits where it is until a route arrives.
    if (subWaypointID < static_cast<int>(RouteSize(subPath)) &&
        MoveTowards((*subPath)[static_cast<std::size_t>(subWaypointID)])) {
      subWaypointID += 1;
      if (subWaypointID >= static_cast<int>(subPath->size())) {
        waypointID += 1;
        subWaypointID = 0;
        if (waypointID >= p->GetPathWPCount()) {
          Reset(false);
        } else {
          subPath = p->GetWPSectionPath(waypointID);
        }
      }
    }
    co_await platform::NextFrame();
  }
}

bool PathIndicator::MoveTowards(const Vec3& point) {
  platform::Transform& t = *indicatorT;
  const float d = platform::Distance(t.position(), point);
  if (d > 0.0f) t.SetRotation(platform::FacingRotation(point - t.position()));
  t.Translate(t.forward() * std::min(speed * engine().time().frameDelta, d));
  return d < 0.1f;
}

platform::Routine PathIndicator::EmitRoutine() {
  while (moving) {
    co_await platform::Seconds(updateRate);
    if (!pSystem || !indicatorT) co_return;
    // The heading is the rotation about the vertical axis, in radians.
    pSystem->startRotation = indicatorT->eulerDegrees().y * platform::kDeg2Rad;
    pSystem->Emit(1);
  }
}

void PathIndicator::OnPathChanged(SubPath& platformSubPath) {
  if (platformSubPath.parentPath != path.get() || platformSubPath.wpIDPlatform != waypointID) return;
  // The section's route is the sub-path's own list; progress is kept, within the new route.
  subPath = platformSubPath.path;
  subWaypointID = std::min(subWaypointID, std::max(0, static_cast<int>(RouteSize(subPath)) - 1));
}

}  // namespace vessar
