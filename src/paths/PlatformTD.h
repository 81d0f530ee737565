#pragma once
// A build platform: a rectangle of grid cells on which towers are built. A platform that lies on
// a path is walkable: creeps cross it along the routes of its sub-paths, searched over its node
// grid again whenever a tower is built on it or removed.
#include <cstdint>
#include <deque>
#include <vector>

#include "paths/NodeTD.h"
#include "paths/SubPath.h"
#include "platform/Component.h"
#include "platform/FieldRegistry.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "units/TowerSite.h"

namespace vessar {

class PathTD;
class UnitTower;

class PlatformTD final : public platform::Component, public TowerSite {
  VESSAR_COMPONENT(PlatformTD)

 public:
  platform::Vec2 size{0.0f};  // cells along x and z; set by Format
  std::vector<int> unavailableTowerIDList;
  std::vector<int> availableTowerIDList;  // computed by VerifyTowers
  std::deque<SubPath> subPathList;        // deque: sub-paths keep their address as others join
  bool walkable = false;
  bool GizmoShowNodes = true;
  NodeTD* nextBuildNode = nullptr;  // node examined by the last successful block check
  std::vector<NodeTD> nodeGraph;

  static void DescribeFields(platform::FieldList<PlatformTD>& f);

  void OnDestroy() override;
  void OnFirstTick() override;
  // Builds the node grid and first routes once the platform's collider is in the physics.
  void EnsureGrid();

  void Init(float gridSize, bool autoAdjustTextureToGrid, const std::vector<platform::Ref<platform::SceneObject>>& towerList);
  void Format(float gridSize, bool autoAdjustTextureToGrid);
  void VerifyTowers(const std::vector<platform::Ref<platform::SceneObject>>& towerList);
  int AddSubPath(PathTD& pathInstance, int wpID, platform::Transform* startP, platform::Transform* endP);
  SubPath* GetSubPath(int ID);
  Route GetSubPathPath(int ID);
  // True when a tower at pos would block a route; stores each sub-path's way around the node.
  bool CheckForBlock(const platform::Vec3& pos);
  // The same question for the tile under the pointer, asked every frame: it keeps its own last
  // answer and leaves what the last build check stored for the build alone.
  bool IsTileBlocked(const platform::Vec3& pos);
  void BuildTower(const platform::Vec3& pos, UnitTower& tower);
  void UnbuildTower(NodeTD* node);
  void UnbuildTower(int nodeID) override;
  void SetWalkable(bool flag) { walkable = flag; }
  bool IsWalkable() const { return walkable; }
  std::vector<NodeTD>& GetNodeGraph() { return nodeGraph; }
  NodeTD* GetNearestNode(const platform::Vec3& pos);
  bool IsTowerAvailable(int prefabID) const;
  // Index of the cell whose centre lies nearest to pos, within the platform; -1 off it.
  int CellAt(const platform::Vec3& pos) const;
  float gridSize() const { return gridSize_; }
  // Cell count along x and z.
  int columns() const { return static_cast<int>(size.x); }
  int rows() const { return static_cast<int>(size.y); }

 private:
  struct BlockCache {
    bool valid = false;
    platform::Vec3 pos{0.0f};
    std::uint32_t version = 0;
    std::vector<const void*> routes;  // each sub-path's route list when checked
    bool blocked = false;
  };

  bool CheckForBlockNow(const platform::Vec3& pos);
  bool SameRoutes(const BlockCache& cache) const;
  bool AnyCreepCrossing();
  // True when a tower on blockN would leave a creep now crossing with no way to the exit.
  bool SealsACreep(const NodeTD& blockN);
  const NodeTD* NearestOpenNode(const platform::Vec3& pos, const NodeTD& except) const;

  float gridSize_ = 1.5f;
  bool gridPending_ = false;
  std::uint32_t version_ = 0;  // changes with every tower built or removed
  BlockCache blockCache_, pointerCache_;
  std::vector<std::uint32_t> fillStamp_;
  std::vector<int> fillQueue_;
  std::uint32_t fillGeneration_ = 0;
};

}  // namespace vessar
