/*
 * Turns a platform's rectangle into a row-major vector of nodes in three passes: a downward ray
 * finds each cell's ground height, a sphere test rules out cells with something on them, and
 * Connect links the remainder. The order matters, since the later passes skip nodes already marked
 * unwalkable. Links are raw pointers into the vector, so it may be moved but not copied or resized
 * afterwards.
 */
#include "paths/NodeGenerator.h"

#include <cmath>

#include "core/Vessar.h"
#include "paths/PlatformTD.h"
#include "platform/Engine.h"
#include "platform/Physics.h"

namespace vessar {

using platform::Physics;
using platform::Vec3;

void NodeGenerator::DescribeFields(platform::FieldList<NodeGenerator>& f) {
  f.Add("connectDiagonalNeighbour", &NodeGenerator::connectDiagonalNeighbour, "nodes link diagonally too (8-way grid)");
}

void NodeGenerator::OnCreate() { ManagerInstance::Register(*this); }

void NodeGenerator::OnDestroy() {
  ManagerInstance::Unregister(*this);
}

NodeGenerator* NodeGenerator::Init(platform::Engine& engine) {
  if (NodeGenerator* registered = GameContext::Of(engine).Instance<NodeGenerator>()) return registered;
  if (NodeGenerator* found = engine.First<NodeGenerator>(/*includeInactive=*/true)) {
    ManagerInstance::Register(*found);
    return found;
  }
  return engine.CreateObject("NodeGenerator")->Add<NodeGenerator>();
}

float NodeGenerator::GetHorizontalDistance(const Vec3& p1, const Vec3& p2) {
  const float dx = p1.x - p2.x;
  const float dz = p1.z - p2.z;
  return std::sqrt(dx * dx + dz * dz);
}

int NodeGenerator::CellCount(float length, float gridSize) {
  // The negated test also catches a NaN grid size, and a non-finite length must not reach the
  // integer cast.
  if (!(gridSize > 0.0f) || !std::isfinite(length)) return 1;
  // Rounded, not truncated: 15 cells of 0.3 make 4.5, which divides back to 14.999...
  const float cells = std::nearbyint(length / gridSize);
  return cells < 1.0f ? 1 : static_cast<int>(cells);
}

std::vector<NodeTD> NodeGenerator::GenerateNode(PlatformTD& platform, float heightOffset) {
  platform::Engine& engine = platform.engine();
  NodeGenerator* generator = Init(engine);
  Physics& physics = engine.physics();
  const float g = platform.gridSize();
  const platform::Transform& t = platform.transform();
  const int columns = CellCount(t.localScale().x, g);
  const int rows = CellCount(t.localScale().z, g);

  // The platform is taken to span -0.5 to 0.5 locally, so this corner already includes its scale.
  // Cell offsets are then rotated but not scaled again: with a grid size of 2, column 1 lies 3
  // units from the corner.
  const Vec3 corner = t.ToWorldPoint(Vec3(-0.5f, 0.0f, -0.5f));
  const platform::Quat rotation = t.rotation();
  const std::uint32_t notTower = ~Physics::LayerBit(Vessar::GetLayerTower());
  std::vector<NodeTD> graph;
  graph.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const Vec3 local(g * 0.5f + g * static_cast<float>(c), heightOffset, g * 0.5f + g * static_cast<float>(r));
      const Vec3 probe = corner + rotation * local;
      const Vec3 origin = probe + Vec3(0.0f, 5000.0f, 0.0f);
      platform::RayHit hit;
      const int id = r * columns + c;
      if (physics.RayCast(origin, Vec3(0.0f, -1.0f, 0.0f), hit, Physics::kInfinity, notTower, platform::TriggerQuery::Ignore)) {
        graph.emplace_back(Vec3(probe.x, hit.point.y + heightOffset, probe.z), id);
      } else {
        // A miss still adds a node, because Connect finds neighbours by index arithmetic and each
        // ID must equal its index.
        graph.emplace_back(origin, id);
        graph.back().walkable = false;
      }
    }
  }

  const int terrain = Vessar::GetLayerTerrain();
  std::uint32_t obstacleMask = ~(Physics::LayerBit(Vessar::GetLayerPlatform()) | Physics::LayerBit(Vessar::GetLayerTower()));
  if (terrain >= 0) obstacleMask &= ~Physics::LayerBit(terrain);
  for (NodeTD& node : graph) {
    // The radius stays below half a cell (0.9 of 1 for a grid size of 2), so an obstacle confined
    // to the next cell does not count.
    if (node.walkable && physics.AnyInSphere(node.pos, 0.45f * g, obstacleMask, platform::TriggerQuery::Ignore)) node.walkable = false;
  }

  // Links are tested a little above the ground, so that a slope between two cells does not
  // count as something standing between them.
  const std::uint32_t lineMask = ~(Physics::LayerBit(Vessar::GetLayerPlatform()) | Physics::LayerBit(Vessar::GetLayerTower()));
  const Vec3 raise(0.0f, 0.2f * g, 0.0f);
  // Terrain stays in this mask, unlike the sphere test's, so a ridge between two cells can cut
  // their link.
  Connect(graph, columns, g, generator->connectDiagonalNeighbour, [&](const NodeTD& a, const NodeTD& b) {
    return !physics.SegmentBlocked(a.pos + raise, b.pos + raise, lineMask, platform::TriggerQuery::Ignore);
  });
  return graph;
}

}  // namespace vessar
