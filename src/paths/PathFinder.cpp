/*
 * Answers route requests over node grids, spreading the work over frames. GetPath queues a request
 * and pumps at once, and OnFrame refills the budget and pumps again; Pump then takes each request
 * through StartRunning, the search steps and Finish, which calls back. Forced searches bypass the
 * queue, the budget and the kept routes, sharing only the flat layout. Grids are recognised by the
 * address of their node vector and requests hold raw pointers into it, so DropGraph must run
 * before a graph is destroyed.
 */
#include "paths/PathFinder.h"

#include <algorithm>
#include <limits>

#include "platform/Engine.h"

namespace vessar {

void PathFinder::DescribeFields(platform::FieldList<PathFinder>& f) {
  f.Add("pathSmoothing", &PathFinder::pathSmoothing, "routes cut corners where the way is clear");
  f.Add("ScanNodeLimitPerFrame", &PathFinder::ScanNodeLimitPerFrame, "nodes searched per frame before a search waits for the next");
}

void PathFinder::OnCreate() {
  ManagerInstance::Register(*this);
  budgetLeft_ = ScanNodeLimitPerFrame + 1;
}

void PathFinder::OnDestroy() {
  ManagerInstance::Unregister(*this);
}

PathFinder* PathFinder::Init(platform::Engine& engine) {
  if (PathFinder* registered = GameContext::Of(engine).Instance<PathFinder>()) return registered;
  if (PathFinder* found = engine.First<PathFinder>(/*includeInactive=*/true)) {
    ManagerInstance::Register(*found);
    return found;
  }
  return engine.CreateObject("PathFinder")->Add<PathFinder>();
}

void PathFinder::OnFrame() {
  // At least one node is granted, so a zero or negative limit slows searches but cannot stall the
  // queue.
  budgetLeft_ = std::max(1, ScanNodeLimitPerFrame + 1);
  Pump();
}

void PathFinder::Pump() {
  if (pumping_) return;  // a callback asking for a search is served by the loop below
  pumping_ = true;
  while (budgetLeft_ > 0) {
    if (!searching) {
      if (searchQueueList.empty()) break;
      running_ = std::move(searchQueueList.front());
      searchQueueList.pop_front();
      searching = true;
      // False means a kept route has already answered the request and Finish has cleared the
      // running state, so the loop takes the next one without spending budget.
      if (!StartRunning()) continue;
    } else if (routine_.Outdated() && !StartRunning()) {
      continue;  // the grid was laid out anew under the paused search: start it over
    }
    int used = 0;
    const GridSearch::Status status = routine_.Step(budgetLeft_, &used);
    budgetLeft_ -= used;
    // The budget ran out in mid-search. The search keeps its progress and `searching` stays true,
    // so the next pump resumes it instead of taking a new request.
    if (status == GridSearch::Status::Running) break;
    routine_.CopyRoute(scratch_);
    const bool smoothed = pathSmoothing == PathSmoothing::On;
    if (smoothed) SmoothPoints(scratch_);
    Route route = scratch_.empty() ? EmptyRoute() : MakeRoute(scratch_);
    // Kept only when the layout is still in the state it was searched in.
    const RouteCache::Key& key = runningKey_;
    // Walkability or the smoothing setting may have changed while the search was paused. Such a
    // route is still delivered, but keeping it under the old key would be wrong, as would keeping
    // one whose start or end has no index.
    if (runningGrid_ && key.start >= 0 && key.end >= 0 && runningGrid_->flat.builds() == key.build &&
        runningGrid_->flat.walkability() == key.walkability && key.smoothed == smoothed) {
      runningGrid_->routes.Store(key, route);
    }
    Finish(std::move(route));
  }
  pumping_ = false;
}

bool PathFinder::StartRunning() {
  // Must come before the key is made: it may rebuild the layout, which the key's build number has
  // to reflect.
  Grid& grid = GridFor(*running_.graph);
  runningGrid_ = &grid;
  runningKey_ = RouteCache::Key{grid.flat.builds(), grid.flat.walkability(), pathSmoothing == PathSmoothing::On,
                                grid.flat.IndexOf(running_.startNode), grid.flat.IndexOf(running_.endNode)};
  if (const Route* known = grid.routes.Find(runningKey_)) {
    Finish(*known);
    return false;
  }
  routine_.Begin(grid.flat, runningKey_.start, runningKey_.end);
  ++searchesBegun_;
  return true;
}

void PathFinder::Finish(Route route) {
  // The callback is moved out and the running state reset before the call, because the callback
  // may itself request a path or drop a graph.
  SetPathCallbackTD callback = std::move(running_.callBackFunc);
  running_ = SearchQueue{};
  runningGrid_ = nullptr;
  searching = false;
  if (callback) callback(std::move(route));
}

PathFinder::Grid* PathFinder::FindGrid(const std::vector<NodeTD>& graph) {
  for (const std::unique_ptr<Grid>& grid : grids_) {
    if (grid->nodes == &graph) return grid.get();
  }
  return nullptr;
}

PathFinder::Grid& PathFinder::GridFor(std::vector<NodeTD>& graph) {
  Grid* grid = FindGrid(graph);
  if (!grid) {
    // Each grid is allocated separately so that its address holds when the list grows; the running
    // search keeps a pointer to it.
    grid = grids_.emplace_back(std::make_unique<Grid>()).get();
    grid->nodes = &graph;
  }
  if (!grid->flat.IsCopyOf(graph)) {
    grid->flat.Build(graph);
    grid->routes.Clear();
  }
  return *grid;
}

void PathFinder::WalkabilityChanged(const std::vector<NodeTD>& graph) {
  if (!Instance()) return;
  Grid* grid = Instance()->FindGrid(graph);
  // A grid not laid out yet needs nothing here, as GridFor reads the nodes afresh when it is first
  // searched.
  if (!grid) return;
  // A search paused over the grid sees the change from its next step on, as the others do.
  if (grid->flat.IsCopyOf(graph)) grid->flat.ReadWalkability(graph);
  grid->routes.Clear();
}

NodeTD* PathFinder::GetNearestNode(const platform::Vec3& point, std::vector<NodeTD>& graph, int searchMode) {
  NodeTD* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (NodeTD& node : graph) {
    if (searchMode == 1 && !node.walkable) continue;
    if (searchMode == 2 && node.walkable) continue;
    const float d = platform::Distance(point, node.pos);
    if (d < bestDistance) {
      bestDistance = d;
      best = &node;
    }
  }
  return best;
}

void PathFinder::GetPath(NodeTD* startN, NodeTD* endN, std::vector<NodeTD>& graph, SetPathCallbackTD callBackFunc) {
  if (!Instance()) return;
  Instance()->searchQueueList.push_back(SearchQueue{startN, endN, &graph, std::move(callBackFunc)});
  Instance()->Pump();
}

Route PathFinder::ForceSearch(NodeTD* startN, NodeTD* endN, NodeTD* blockN, std::vector<NodeTD>& graph, int) {
  if (!Instance()) return EmptyRoute();
  PathFinder& pf = *Instance();
  const SearchGraph& flat = pf.GridFor(graph).flat;
  // Uses its own search object, so a paused search keeps its place. The result is not stored,
  // since it holds only for the supposed block.
  pf.forced_.Begin(flat, flat.IndexOf(startN), flat.IndexOf(endN), flat.IndexOf(blockN));
  pf.forced_.Run();
  std::vector<platform::Vec3> points;
  pf.forced_.CopyRoute(points);
  if (points.empty()) return EmptyRoute();
  if (pf.pathSmoothing == PathSmoothing::On) SmoothPoints(points);
  return MakeRoute(std::move(points));
}

void PathFinder::DropGraph(const std::vector<NodeTD>& graph) {
  if (!Instance()) return;
  PathFinder& pf = *Instance();
  std::erase_if(pf.searchQueueList, [&](const SearchQueue& q) { return q.graph == &graph; });
  // The running state is cleared before the grids are erased, or runningGrid_ would dangle.
  // Callbacks of dropped requests are never called.
  if (pf.searching && pf.running_.graph == &graph) {
    pf.running_ = SearchQueue{};
    pf.runningGrid_ = nullptr;
    pf.searching = false;
  }
  std::erase_if(pf.grids_, [&](const std::unique_ptr<Grid>& grid) { return grid->nodes == &graph; });
}

void PathFinder::SmoothPoints(std::vector<platform::Vec3>& points) {
  if (points.size() < 3) return;
  // Each step reads the already smoothed previous point: heights 0, 0, 3, 3 become 0, 1, 2.33, 3,
  // where averaging from a copy would give 2 for the third. The end points stay exact.
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    points[i] = (points[i - 1] + points[i] + points[i + 1]) / 3.0f;
  }
}

Route PathFinder::SmoothPath(const Route& route) {
  if (!route) return EmptyRoute();
  if (!IsPathSmoothingOn() || route->size() < 3) return route;
  std::vector<platform::Vec3> points = *route;
  SmoothPoints(points);
  return MakeRoute(std::move(points));
}

bool PathFinder::IsPathSmoothingOn() { return Instance() && Instance()->pathSmoothing == PathSmoothing::On; }

// Reversing a smoothed route is not the same as smoothing the reversed points, because smoothing
// depends on direction: 0, 0, 3, 3 smoothed then reversed has 2.33 second, but reversed then
// smoothed has 2.
Route PathFinder::InvertArray(const Route& route) {
  if (!route) return EmptyRoute();
  return MakeRoute(std::vector<platform::Vec3>(route->rbegin(), route->rend()));
}

}  // namespace vessar
