#pragma once
// The part of a path's route that crosses one build platform. The platform owns its sub-paths
// and decides when to search them again; creeps and path indicators crossing the platform learn
// of a new route through the class-wide onPathChangedE.
#include <source_location>
#include <vector>

#include "paths/Route.h"
#include "platform/Engine.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

namespace vessar {

class PathTD;
class PlatformTD;
struct NodeTD;
class SubPath;

using PathChangedHandler = void(SubPath& platformSubPath);
using RouteBlockedHandler = void(SubPath& platformSubPath, const NodeTD& node);

class SubPath {
 public:
  // The events of one engine (Engine::BoundState: fresh and empty without an engine).
  struct Events {
    // Published whenever any sub-path adopts a new route; creeps and path indicators listen
    // while they are active.
    platform::Event<PathChangedHandler> onPathChangedE;
    // Published when a tower takes a node that the sub-path's own route does not pass: creeps
    // whose own route crosses it find a new way.
    platform::Event<RouteBlockedHandler> onRouteBlockedE;
  };
  static platform::Event<PathChangedHandler>& onPathChangedE(
      std::source_location where = std::source_location::current()) {
    return platform::Engine::BoundState<Events>(where).onPathChangedE;
  }
  static platform::Event<RouteBlockedHandler>& onRouteBlockedE(
      std::source_location where = std::source_location::current()) {
    return platform::Engine::BoundState<Events>(where).onRouteBlockedE;
  }

  platform::Ref<PathTD> parentPath;
  platform::Ref<PlatformTD> parentPlatform;
  int wpIDPlatform = 0;
  platform::Ref<platform::Transform> connectStart;
  platform::Ref<platform::Transform> connectEnd;
  // Grid nodes of the platform nearest to the connecting waypoints; fixed once the grid exists.
  NodeTD* startN = nullptr;
  NodeTD* endN = nullptr;
  Route path = EmptyRoute();
  Route altPath = EmptyRoute();
  // The route altPath was found around; a build adopts altPath only while this is still the route.
  Route altPathBase;

  // Takes the platform's grid: entry and exit nodes, a placeholder route, the first search.
  void Init(PlatformTD& platform);
  // True when some route point lies nearer than 0.85 grid cells to the node.
  bool IsNodeInPath(const NodeTD& node) const;
  // Asks the path finder for a new route; the current one stays in use until it arrives.
  void SearchNewPath(std::vector<NodeTD>& nodeGraph);

  // Adopts `wpList` as the route (the list object itself, never a copy) and tells subscribers.
  void SetPath(Route wpList);
  // Adopts the route the last block check found around the node a tower now stands on.
  void SwitchToSubPath();
};

}  // namespace vessar
