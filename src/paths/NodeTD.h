#pragma once
// One grid cell of a build platform. The neighbour arrays are fixed once the grid is built;
// only walkability changes (towers). Search scores live with each search, not here, so two
// searches over one graph never disturb each other.
#include <cstdint>
#include <source_location>
#include <vector>

#include "platform/Engine.h"
#include "platform/Math.h"

namespace vessar {

struct NodeTD {
  int ID = 0;
  platform::Vec3 pos{0.0f};
  // Neighbours in candidate order (that order breaks ties in the search); cost = horizontal
  // distance to the neighbour at the same index.
  std::vector<NodeTD*> neighbourNode;
  std::vector<float> neighbourCost;
  bool walkable = true;

  // Counts SetNeighbour calls in one engine: a flat copy of the links (SearchGraph) that was
  // taken before the latest change knows it is out of date. Per engine, so that another
  // engine's grids never make this one's copies look stale.
  struct LinkCount {
    std::uint32_t value = 0;
  };
  static std::uint32_t& linkVersion(std::source_location where = std::source_location::current()) {
    return platform::Engine::BoundState<LinkCount>(where).value;
  }

  NodeTD() = default;
  NodeTD(const platform::Vec3& position, int id) : ID(id), pos(position) {}

  void SetNeighbour(std::vector<NodeTD*> nodes, std::vector<float> costs) {
    neighbourNode = std::move(nodes);
    neighbourCost = std::move(costs);
    ++linkVersion();
  }
};

}  // namespace vessar
