#pragma once
// Route searches across build platform grids. Asynchronous searches queue first in, first out
// and share a node budget per frame; a forced search runs to the end inside the call on its own
// scratch, so it never disturbs a search paused between frames. Without a path finder in the
// level the class-wide operations give neutral answers.
//
// Each grid is laid out flat once (SearchGraph). Routes found are kept by start and end for the
// layout's current build and walkability (RouteCache): the creeps re-routing after one build, many
// of them along the same way, search each distinct way once.
#include <source_location>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "core/ManagerInstance.h"
#include "paths/GridSearch.h"
#include "paths/RouteCache.h"
#include "paths/SearchGraph.h"
#include "paths/NodeTD.h"
#include "paths/Route.h"
#include "platform/Component.h"
#include "platform/FieldRegistry.h"
#include "platform/Math.h"

namespace vessar::platform {
class Engine;
}

namespace vessar {

enum class PathSmoothing { Off = 0, On = 1 };

class PathFinder final : public platform::Component {
  VESSAR_COMPONENT(PathFinder)

 public:
  using SetPathCallbackTD = std::function<void(Route route)>;

  struct SearchQueue {
    NodeTD* startNode = nullptr;
    NodeTD* endNode = nullptr;
    std::vector<NodeTD>* graph = nullptr;
    SetPathCallbackTD callBackFunc;
  };

  std::deque<SearchQueue> searchQueueList;
  bool searching = false;
  PathSmoothing pathSmoothing = PathSmoothing::On;
  int ScanNodeLimitPerFrame = 1000;

  // The instance of the engine bound to this thread (core/ManagerInstance.h).
  static PathFinder* Instance(std::source_location where = std::source_location::current()) {
    return ManagerInstance::Get<PathFinder>(where);
  }

  PathFinder() = default;
  // A copy takes the settings; queued searches and the grids' layouts belong to the original.
  PathFinder(const PathFinder& other)
      : platform::Component(other), pathSmoothing(other.pathSmoothing), ScanNodeLimitPerFrame(other.ScanNodeLimitPerFrame) {}
  PathFinder& operator=(const PathFinder&) = delete;

  static void DescribeFields(platform::FieldList<PathFinder>& f);

  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;

  // Creates a scene object "PathFinder" with the component when the level has none.
  static PathFinder* Init(platform::Engine& engine);

  // Nearest node by straight distance: mode 0 any node, 1 walkable, 2 unwalkable. Ties keep
  // the first in graph order; none when no node qualifies.
  static NodeTD* GetNearestNode(const platform::Vec3& point, std::vector<NodeTD>& graph, int searchMode = 1);
  // Asks for a route from startN to endN; the callback receives it (empty when there is none),
  // within this call when the frame's budget allows, else in a later frame. Without a path
  // finder no search runs and the callback is never called.
  static void GetPath(NodeTD* startN, NodeTD* endN, std::vector<NodeTD>& graph, SetPathCallbackTD callBackFunc);
  // Searches now with blockN treated as unwalkable; the smoothed route, empty when none.
  static Route ForceSearch(NodeTD* startN, NodeTD* endN, NodeTD* blockN, std::vector<NodeTD>& graph,
                           int footprint = -1);
  // Forgets queued and running searches over a graph that goes away.
  static void DropGraph(const std::vector<NodeTD>& graph);
  // A node of graph became walkable or unwalkable: the grid's layout reads walkability again,
  // and routes kept for it no longer hold. Whoever changes a node's walkability calls it.
  static void WalkabilityChanged(const std::vector<NodeTD>& graph);
  static Route SmoothPath(const Route& route);
  // In place: each interior point becomes the mean of itself and its neighbours, in order.
  static void SmoothPoints(std::vector<platform::Vec3>& points);
  static bool IsPathSmoothingOn();
  static Route InvertArray(const Route& route);

  // Runs queued searches while the frame's node budget lasts.
  void Pump();
  // Asynchronous searches begun so far; requests answered from kept routes are not counted.
  std::uint64_t searchesBegun() const { return searchesBegun_; }

 private:
  // One grid as the search sees it, and the routes found over it.
  struct Grid {
    const std::vector<NodeTD>* nodes = nullptr;
    SearchGraph flat;
    RouteCache routes;
  };
  Grid& GridFor(std::vector<NodeTD>& graph);
  Grid* FindGrid(const std::vector<NodeTD>& graph);
  // Starts the running request's search, or answers it at once from a known route.
  bool StartRunning();
  void Finish(Route route);

  std::vector<std::unique_ptr<Grid>> grids_;
  GridSearch routine_;
  SearchQueue running_;
  Grid* runningGrid_ = nullptr;
  RouteCache::Key runningKey_;
  std::uint64_t searchesBegun_ = 0;
  GridSearch forced_;
  std::vector<platform::Vec3> scratch_;
  int budgetLeft_ = 0;
  bool pumping_ = false;
};

}  // namespace vessar

VESSAR_ENUM_NAMES(vessar::PathSmoothing, "Off", "On")
