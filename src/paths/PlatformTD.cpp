/*
 * Lays a grid of cells over a platform, decides whether a tower may stand on a cell, and renews
 * the creeps' routes as towers come and go. A sub-path is added before Init, because AddSubPath
 * marks the platform walkable and Init gives an unwalkable one no grid. The grid itself is built
 * late, through EnsureGrid. A block check stores a way around the examined node for each route it
 * would cut, and BuildTower takes these over if it builds on that same node. The version counter
 * and the route pointers tell the cached answers when they are stale.
 */
#include "paths/PlatformTD.h"

#include <algorithm>
#include <cmath>

#include "core/Vessar.h"
#include "paths/NodeGenerator.h"
#include "paths/PathFinder.h"
#include "paths/PathTD.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "units/Unit.h"
#include "units/UnitTower.h"

namespace vessar {

using platform::Vec3;

void PlatformTD::DescribeFields(platform::FieldList<PlatformTD>& f) {
  f.Add("unavailableTowerIDList", &PlatformTD::unavailableTowerIDList, "prefabIDs of towers that may not be built on this platform");
  f.Add("GizmoShowNodes", &PlatformTD::GizmoShowNodes, "shows the node grid in the debug view");
}

void PlatformTD::OnDestroy() {
  // Searches still queued over this grid would write into sub-paths that are gone.
  PathFinder::DropGraph(nodeGraph);
}

void PlatformTD::Init(float gridSize, bool autoAdjustTextureToGrid,
                      const std::vector<platform::Ref<platform::SceneObject>>& towerList) {
  // Format comes before the grid, which is laid out from the cell size and scale set there.
  object().SetLayer(Vessar::GetLayerPlatform());
  Format(gridSize, autoAdjustTextureToGrid);
  VerifyTowers(towerList);
  if (!walkable) return;
  PathFinder::Init(engine());
  // While a scene loads, its colliders join the physics only as their objects come into play:
  // the grid is built then, at the first need or the first tick.
  gridPending_ = true;
  const platform::Collider* own = object().Get<platform::Collider>();
  // A platform without a collider has nothing to wait for and gets its grid at once.
  if (!own || own->registered()) EnsureGrid();
}

void PlatformTD::OnFirstTick() { EnsureGrid(); }

void PlatformTD::EnsureGrid() {
  if (!gridPending_) return;
  // Cleared before the work starts, so a call that comes back here during the build returns
  // instead of generating the grid again.
  gridPending_ = false;
  nodeGraph = NodeGenerator::GenerateNode(*this, 0.0f);
  if (std::none_of(nodeGraph.begin(), nodeGraph.end(), [](const NodeTD& n) { return n.walkable; })) {
    platform::Log::Warning(fmt::format("platform '{}' has no walkable cell: creeps cannot cross it", object().name));
  }
  // Sub-paths hold pointers to nodes inside nodeGraph, so they are set up only once the vector has
  // its final contents.
  for (SubPath& sub : subPathList) sub.Init(*this);

}

// Keeps only the turn about the vertical axis and fits the scale to whole cells: 4 by 3 cells of
// 1.5 give a scale of 6 by 1 by 4.5. A cell size that is not above zero falls back to 1.5.
void PlatformTD::Format(float gridSize, bool autoAdjustTextureToGrid) {
  gridSize_ = gridSize > 0.0f ? gridSize : 1.5f;
  platform::Transform& t = transform();
  t.SetEulerDegrees(Vec3(0.0f, t.eulerDegrees().y, 0.0f));
  const Vec3 world = t.worldScale();
  const int nx = NodeGenerator::CellCount(world.x, gridSize_);
  const int nz = NodeGenerator::CellCount(world.z, gridSize_);
  t.SetLocalScale(Vec3(static_cast<float>(nx) * gridSize_, 1.0f, static_cast<float>(nz) * gridSize_));
  size = platform::Vec2(static_cast<float>(nx), static_cast<float>(nz));
  if (autoAdjustTextureToGrid) {
    if (auto* renderer = object().Get<platform::Renderer>()) {
      const Vec3 scaled = t.worldScale();
      renderer->material.SetTextureOffset("_MainTex", platform::Vec2(0.5f, 0.5f));
      // One texture repeat per cell: a width of 6 with cells of 1.5 gives 4 repeats.
      renderer->material.SetTextureScale("_MainTex", platform::Vec2(scaled.x / gridSize_, scaled.z / gridSize_));
    }
  }
}

// Starts from an empty list on each call. Empty entries and prefabs without a UnitTower are passed
// over, as are towers listed as unavailable here.
void PlatformTD::VerifyTowers(const std::vector<platform::Ref<platform::SceneObject>>& towerList) {
  availableTowerIDList.clear();
  for (const platform::Ref<platform::SceneObject>& entry : towerList) {
    const platform::SceneObject* prefab = entry.get();
    const UnitTower* tower = prefab ? prefab->Get<UnitTower>() : nullptr;
    if (!tower) continue;
    const auto& off = unavailableTowerIDList;
    if (std::find(off.begin(), off.end(), tower->prefabID) != off.end()) continue;
    availableTowerIDList.push_back(tower->prefabID);
  }
}

bool PlatformTD::IsTowerAvailable(int prefabID) const {
  return std::find(availableTowerIDList.begin(), availableTowerIDList.end(), prefabID) != availableTowerIDList.end();
}

int PlatformTD::CellAt(const Vec3& pos) const {
  const int nx = columns();
  const int nz = rows();
  if (nx <= 0 || nz <= 0 || !(gridSize_ > 0.0f)) return -1;
  // Undoes position and rotation but not scale, so local stays in world units. With 4 columns, 3
  // rows and cells of 1.5, local x = 1 and z = 0 give cx = 2.67 and cz = 1.5: column 2, row 1,
  // index 1 * 4 + 2 = 6.
  const Vec3 local = glm::inverse(transform().rotation()) * (pos - transform().position());
  const float cx = local.x / gridSize_ + static_cast<float>(nx) * 0.5f;
  const float cz = local.z / gridSize_ + static_cast<float>(nz) * 0.5f;
  // Tested before the casts, which cut toward zero and would put -0.5 into cell 0. Written as a
  // negation, it turns away NaN as well.
  if (!(cx >= 0.0f && cz >= 0.0f)) return -1;
  const int c = static_cast<int>(cx);
  const int r = static_cast<int>(cz);
  if (c >= nx || r >= nz) return -1;
  return r * nx + c;
}

// The returned index is the ID that GetSubPath and GetSubPathPath take.
int PlatformTD::AddSubPath(PathTD& pathInstance, int wpID, platform::Transform* startP, platform::Transform* endP) {
  walkable = true;
  SubPath& sub = subPathList.emplace_back();
  sub.parentPath = &pathInstance;
  sub.wpIDPlatform = wpID;
  sub.connectStart = startP;
  sub.connectEnd = endP;
  return static_cast<int>(subPathList.size()) - 1;
}

SubPath* PlatformTD::GetSubPath(int ID) {
  if (ID < 0 || ID >= static_cast<int>(subPathList.size())) return nullptr;
  return &subPathList[static_cast<std::size_t>(ID)];
}

Route PlatformTD::GetSubPathPath(int ID) {
  EnsureGrid();
  const SubPath* sub = GetSubPath(ID);
  return sub ? sub->path : EmptyRoute();
}

NodeTD* PlatformTD::GetNearestNode(const Vec3& pos) {
  EnsureGrid();
  return PathFinder::GetNearestNode(pos, nodeGraph, 1);
}

bool PlatformTD::CheckForBlock(const Vec3& pos) {
  EnsureGrid();
  // A drag asks every frame about the same tile: while no tower, route or creep changed, the
  // last answer (and the ways around it stored) still holds.
  const bool creepsCrossing = AnyCreepCrossing();
  // While a creep is crossing, the answer also depends on where it stands, which changes from
  // frame to frame, so the cache is neither used nor marked valid.
  if (!creepsCrossing && blockCache_.valid && blockCache_.pos == pos && blockCache_.version == version_ &&
      SameRoutes(blockCache_)) {
    return blockCache_.blocked;
  }
  const bool blocked = CheckForBlockNow(pos);
  blockCache_.valid = !creepsCrossing;
  blockCache_.pos = pos;
  blockCache_.version = version_;
  blockCache_.blocked = blocked;
  blockCache_.routes.clear();
  for (const SubPath& sub : subPathList) blockCache_.routes.push_back(sub.path.get());
  return blocked;
}

bool PlatformTD::IsTileBlocked(const Vec3& pos) {
  EnsureGrid();
  if (!walkable) return false;
  const bool creepsCrossing = AnyCreepCrossing();
  if (!creepsCrossing && pointerCache_.valid && pointerCache_.pos == pos && pointerCache_.version == version_ &&
      SameRoutes(pointerCache_)) {
    return pointerCache_.blocked;
  }
  // The build that follows a build check takes the way around that check stored; the pointer
  // passing over other tiles on its way to the build menu must not replace it.
  NodeTD* const keptNode = nextBuildNode;
  // The check below resets every sub-path's way around, whatever its answer. The base route is
  // kept along with it, because BuildTower compares it with the current route before using the way
  // around.
  std::vector<std::pair<Route, Route>> kept;
  for (const SubPath& sub : subPathList) kept.emplace_back(sub.altPath, sub.altPathBase);
  const bool blocked = CheckForBlockNow(pos);
  nextBuildNode = keptNode;
  for (std::size_t i = 0; i < subPathList.size(); ++i) {
    subPathList[i].altPath = std::move(kept[i].first);
    subPathList[i].altPathBase = std::move(kept[i].second);
  }
  pointerCache_.valid = !creepsCrossing;
  pointerCache_.pos = pos;
  pointerCache_.version = version_;
  pointerCache_.blocked = blocked;
  pointerCache_.routes.clear();
  for (const SubPath& sub : subPathList) pointerCache_.routes.push_back(sub.path.get());
  return blocked;
}

// Compares the route lists by address, not by content.
bool PlatformTD::SameRoutes(const BlockCache& cache) const {
  if (cache.routes.size() != subPathList.size()) return false;
  for (std::size_t i = 0; i < subPathList.size(); ++i) {
    if (cache.routes[i] != subPathList[i].path.get()) return false;
  }
  return true;
}

bool PlatformTD::AnyCreepCrossing() {
  // Creeps are the units that walk a path.
  for (const Unit* creep : engine().All<Unit>()) {
    const platform::Component* walked = creep->GetWalkedPath();
    if (creep->destroyed || !walked) continue;
    for (const SubPath& sub : subPathList) {
      // The section has to match as well as the path, since one path may cross several platforms.
      if (walked == sub.parentPath.get() && creep->GetWalkedSection() == sub.wpIDPlatform) return true;
    }
  }
  return false;
}

bool PlatformTD::CheckForBlockNow(const Vec3& pos) {
  // What one check found belongs to that check only.
  nextBuildNode = nullptr;
  for (SubPath& sub : subPathList) {
    sub.altPath = EmptyRoute();
    sub.altPathBase = nullptr;
  }
  if (!walkable) return false;
  NodeTD* node = GetNearestNode(pos);
  if (!node) {
    platform::Log::Warning(fmt::format("platform '{}' has no walkable node to build on", object().name));
    return true;
  }
  const float g = gridSize_;
  for (SubPath& sub : subPathList) {
    // The entry and exit must stay open. Besides the nodes themselves, a position within half a
    // cell of either is refused: under 0.75 units with cells of 1.5.
    const bool onEnds = (sub.startN && (node == sub.startN || platform::Distance(pos, sub.startN->pos) < 0.5f * g)) ||
                        (sub.endN && (node == sub.endN || platform::Distance(pos, sub.endN->pos) < 0.5f * g));
    if (onEnds) return true;
    // A route that does not use this node stays as it is and needs no way around.
    if (!sub.IsNodeInPath(*node)) continue;
    // Searches as if the node were taken, though it is still marked walkable.
    Route around = PathFinder::ForceSearch(sub.startN, sub.endN, node, nodeGraph);
    if (around->empty()) return true;
    sub.altPath = std::move(around);
    sub.altPathBase = sub.path;
  }
  // Open routes are not enough: a creep may stand off the current route, in a pocket the tower
  // would close. nextBuildNode is set only after this last test, so a refused check leaves it null
  // and BuildTower ignores any ways around already stored.
  if (SealsACreep(*node)) return true;
  nextBuildNode = node;
  return false;
}

bool PlatformTD::SealsACreep(const NodeTD& blockN) {
  // One flood fill from each exit, with the planned tower in place, answers it for every creep
  // crossing the platform: each must still reach the exit from where it stands.
  if (fillStamp_.size() != nodeGraph.size()) fillStamp_.assign(nodeGraph.size(), 0);
  std::vector<const Unit*> crossing;
  for (const Unit* creep : engine().All<Unit>()) {
    if (creep->destroyed || !creep->GetWalkedPath()) continue;
    crossing.push_back(creep);
  }
  if (crossing.empty()) return false;
  for (SubPath& sub : subPathList) {
    if (!sub.endN) continue;
    bool any = false;
    for (const Unit* creep : crossing)
      any = any || (creep->GetWalkedPath() == sub.parentPath.get() && creep->GetWalkedSection() == sub.wpIDPlatform);
    if (!any) continue;
    // A node counts as visited when its stamp equals the current generation, which saves clearing
    // the stamps for each fill. When the counter wraps to 0, old stamps could match again, so they
    // are wiped and counting restarts at 1.
    if (++fillGeneration_ == 0) {
      std::fill(fillStamp_.begin(), fillStamp_.end(), 0u);
      fillGeneration_ = 1;
    }
    fillQueue_.clear();
    fillQueue_.push_back(sub.endN->ID);
    fillStamp_[static_cast<std::size_t>(sub.endN->ID)] = fillGeneration_;
    // The queue grows while it is read, so the loop goes by index and asks for the size each time.
    for (std::size_t head = 0; head < fillQueue_.size(); ++head) {
      const NodeTD& n = nodeGraph[static_cast<std::size_t>(fillQueue_[head])];
      for (const NodeTD* next : n.neighbourNode) {
        const auto id = static_cast<std::size_t>(next->ID);
        if (!next->walkable || next == &blockN || fillStamp_[id] == fillGeneration_) continue;
        fillStamp_[id] = fillGeneration_;
        fillQueue_.push_back(next->ID);
      }
    }
    for (const Unit* creep : crossing) {
      if (creep->GetWalkedPath() != sub.parentPath.get() || creep->GetWalkedSection() != sub.wpIDPlatform) continue;
      // A creep is usually between nodes, so the nearest open one stands in for it. The planned
      // node is left out, so a creep on that tile is judged from the closest remaining node.
      const NodeTD* at = NearestOpenNode(creep->transform().position(), blockN);
      if (at && fillStamp_[static_cast<std::size_t>(at->ID)] != fillGeneration_) return true;
    }
  }
  return false;
}

const NodeTD* PlatformTD::NearestOpenNode(const Vec3& pos, const NodeTD& except) const {
  const NodeTD* best = nullptr;
  float bestDistance = 0.0f;
  for (const NodeTD& n : nodeGraph) {
    if (!n.walkable || &n == &except) continue;
    const float d = platform::Distance(pos, n.pos);
    if (!best || d < bestDistance) {
      best = &n;
      bestDistance = d;
    }
  }
  return best;
}

void PlatformTD::BuildTower(const Vec3& pos, UnitTower& tower) {
  EnsureGrid();
  // A mine returns here, leaving its node walkable and the routes unchanged.
  if (!walkable || tower.type == TowerType::Mine) return;
  NodeTD* node = GetNearestNode(pos);
  if (!node) {
    platform::Log::Warning(fmt::format("platform '{}' has no free node for tower '{}'", object().name, tower.object().name));
    return;
  }
  // Marked before any search below, so that new routes avoid the node. The raised version makes
  // both cached answers stale.
  node->walkable = false;
  ++version_;
  PathFinder::WalkabilityChanged(nodeGraph);
  tower.SetPlatform(&object(), node->ID);
  // Compared before nextBuildNode is cleared; the stored ways around hold only for the node they
  // were searched for.
  const bool checked = node == nextBuildNode;
  nextBuildNode = nullptr;
  for (SubPath& sub : subPathList) {
    // A route that misses the node is kept without a search, but the event still reports the
    // sub-path and the node.
    if (!sub.IsNodeInPath(*node)) {
      SubPath::onRouteBlockedE().Publish(sub, *node);
      continue;
    }
    // The stored way around is good only while the route is still the one it was found for.
    if (checked && !sub.altPath->empty() && sub.altPathBase == sub.path) {
      sub.SwitchToSubPath();
    } else {
      sub.SearchNewPath(nodeGraph);
    }
  }
  // Used or not, the stored ways around belong to the grid as it was before this tower.
  for (SubPath& sub : subPathList) {
    sub.altPath = EmptyRoute();
    sub.altPathBase = nullptr;
  }
}

void PlatformTD::UnbuildTower(NodeTD* node) {
  if (!node) return;
  node->walkable = true;
  ++version_;
  PathFinder::WalkabilityChanged(nodeGraph);
  // Every sub-path searches again, not just those nearby, because the freed node may open a
  // shorter way for any of them.
  for (SubPath& sub : subPathList) sub.SearchNewPath(nodeGraph);
}

void PlatformTD::UnbuildTower(int nodeID) {
  // Before the grid exists nodeGraph is empty, so every ID is turned away here.
  if (nodeID < 0 || nodeID >= static_cast<int>(nodeGraph.size())) return;
  UnbuildTower(&nodeGraph[static_cast<std::size_t>(nodeID)]);
}

}  // namespace vessar
