#pragma once
// Builds a walkable platform's grid of nodes: one node per cell on the ground below it, cells
// under obstacles unwalkable, neighbours linked where nothing stands between them.
#include <source_location>
#include <vector>

#include "core/ManagerInstance.h"
#include "paths/NodeTD.h"
#include "platform/Component.h"
#include "platform/FieldRegistry.h"
#include "platform/Math.h"

namespace vessar::platform {
class Engine;
}

namespace vessar {

class PlatformTD;

class NodeGenerator final : public platform::Component {
  VESSAR_COMPONENT(NodeGenerator)

 public:
  bool connectDiagonalNeighbour = false;  // false: 4-way grid; true: 8-way

  // The instance of the engine bound to this thread (core/ManagerInstance.h).
  static NodeGenerator* Instance(std::source_location where = std::source_location::current()) {
    return ManagerInstance::Get<NodeGenerator>(where);
  }

  static void DescribeFields(platform::FieldList<NodeGenerator>& f);

  void OnCreate() override;
  void OnDestroy() override;

  // Creates a scene object "NodeGenerator" with the component when the level has none.
  static NodeGenerator* Init(platform::Engine& engine);
  static std::vector<NodeTD> GenerateNode(PlatformTD& platform, float heightOffset);
  static float GetHorizontalDistance(const platform::Vec3& p1, const platform::Vec3& p2);
  static bool ConnectDiagonalNeighbour() { return Instance() && Instance()->connectDiagonalNeighbour; }
  // Cells along one side: the rounded count, at least one.
  static int CellCount(float length, float gridSize);
  // Links neighbours as the generator does, with `linked(a, b)` deciding whether nothing stands
  // between two walkable nodes. Grids built in code (tests, benchmarks) use it directly.
  template <typename Linked>
  static void Connect(std::vector<NodeTD>& graph, int columns, float gridSize, bool diagonal, Linked&& linked);
};

template <typename Linked>
void NodeGenerator::Connect(std::vector<NodeTD>& graph, int columns, float gridSize, bool diagonal, Linked&& linked) {
  const float limit = gridSize * (diagonal ? 1.5f : 1.1f);
  const int count = static_cast<int>(graph.size());
  const int c = columns;
  const int rows = c > 0 ? count / c : 0;
  std::vector<NodeTD*> nodes;
  std::vector<float> costs;
  for (int i = 0; i < count; ++i) {
    NodeTD& node = graph[static_cast<std::size_t>(i)];
    if (!node.walkable) continue;
    const int row = i / c;
    int candidates[8];
    int n = 0;
    if (row == 0) {
      for (int k : {i - 1, i + 1, i + c - 1, i + c, i + c + 1}) candidates[n++] = k;
    } else if (row == rows - 1) {
      for (int k : {i - 1, i + 1, i - c - 1, i - c, i - c + 1}) candidates[n++] = k;
    } else {
      for (int k : {i - c - 1, i - c, i - c + 1, i - 1, i + 1, i + c - 1, i + c, i + c + 1}) candidates[n++] = k;
    }
    nodes.clear();
    costs.clear();
    for (int k = 0; k < n; ++k) {
      const int j = candidates[k];
      if (j < 0 || j >= count) continue;
      NodeTD& other = graph[static_cast<std::size_t>(j)];
      if (!other.walkable) continue;
      const float d = GetHorizontalDistance(node.pos, other.pos);
      if (!(d < limit)) continue;
      if (!linked(node, other)) continue;
      nodes.push_back(&other);
      costs.push_back(d);
    }
    node.SetNeighbour(nodes, costs);
  }
}

}  // namespace vessar
