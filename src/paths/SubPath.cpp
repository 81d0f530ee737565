/*
 * Keeps one platform crossing supplied with a route. Init picks the end nodes and sets a one-point
 * route, SearchNewPath requests the real one, and SetPath adopts whatever arrives and publishes
 * the change.
 */
#include "paths/SubPath.h"

#include "paths/BuildManager.h"
#include "paths/PathFinder.h"
#include "paths/PlatformTD.h"
#include "platform/Log.h"

namespace vessar {

void SubPath::Init(PlatformTD& platform) {
  parentPlatform = &platform;
  const platform::Transform* a = connectStart.get();
  const platform::Transform* b = connectEnd.get();
  if (!a || !b) {
    platform::Log::Warning(fmt::format("platform '{}': a sub-path lacks a waypoint before or after it", platform.object().name));
    return;
  }
  startN = PathFinder::GetNearestNode(a->position(), platform.nodeGraph);
  endN = PathFinder::GetNearestNode(b->position(), platform.nodeGraph);
  // Never empty while the first search runs.
  path = MakeRoute({(a->position() + b->position()) * 0.5f});
  SearchNewPath(platform.nodeGraph);
}

bool SubPath::IsNodeInPath(const NodeTD& node) const {
  if (!path) return false;
  // With a grid size of 2 the limit is 1.7, so a point on a directly adjacent node, 2 away, does
  // not count.
  const float limit = 0.85f * BuildManager::GetGridSize();
  for (const platform::Vec3& p : *path) {
    if (platform::Distance(p, node.pos) < limit) return true;
  }
  return false;
}

void SubPath::SearchNewPath(std::vector<NodeTD>& nodeGraph) {
  // Init leaves both nodes null when a waypoint is missing, so no search starts then.
  if (!startN || !endN) return;
  PathFinder::GetPath(startN, endN, nodeGraph, [this](Route route) { SetPath(std::move(route)); });
}

void SubPath::SetPath(Route wpList) {
  // A null result becomes the shared empty list, so path stays non-null here.
  path = wpList ? std::move(wpList) : EmptyRoute();
  onPathChangedE().Publish(*this);
}

void SubPath::SwitchToSubPath() {
  SetPath(PathFinder::SmoothPath(altPath));
  altPath = EmptyRoute();
}

}  // namespace vessar
