#pragma once
// Route searches across build platform grids. These class-wide operations are what paths and
// creeps call; with no path finder in the level they return neutral answers.
#include <functional>
#include <vector>

#include "paths/Route.h"
#include "platform/Math.h"

namespace vessar {

struct NodeTD;

class PathFinder {
 public:
  using SetPathCallbackTD = std::function<void(Route route)>;

  // Nearest walkable node of `graph` to `point`; none when there is no path finder.
  static NodeTD* GetNearestNode(const platform::Vec3& point, std::vector<NodeTD>& graph);
  // Asks for a route from startN to endN; the callback receives it later (empty when there is
  // none). Without a path finder no search runs and the callback is never called, so the
  // caller keeps the route it has.
  static void GetPath(NodeTD* startN, NodeTD* endN, std::vector<NodeTD>& graph, SetPathCallbackTD callBackFunc);
  // Without a path finder the route is returned unchanged.
  static Route SmoothPath(const Route& route);
  static bool IsPathSmoothingOn();
};

}  // namespace vessar
