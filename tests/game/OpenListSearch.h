#pragma once
// The plain open-list grid search, kept as the reference the fast search is held to (tests and
// benchmarks), and seeded grids built in code. Compiled without fused multiply-adds.
#include <cmath>
#include <deque>
#include <random>
#include <vector>

#include "paths/NodeGenerator.h"
#include "paths/NodeTD.h"

namespace vessar::test {

using platform::Vec3;

// The plain open-list search, written step by step as the game first described it: scores on
// 32-bit floats, an open list of slots scanned in order, freed slots reused oldest first. The
// fast search must return exactly its routes.
inline std::vector<Vec3> OracleSearch(std::vector<NodeTD>& graph, int start, int end, int block) {
  enum { Unassigned = 0, Open = 1, Close = 2 };
  struct Scores {
    int parent = -1;
    float scoreG = 0.0f, scoreH = 0.0f, scoreF = 0.0f, tempScoreG = 0.0f;
    int listState = Unassigned;
  };
  std::vector<Scores> s(graph.size());
  std::vector<int> openList(graph.size(), -1);
  int used = 0;
  std::deque<int> freed;
  const Vec3 goal = graph[static_cast<std::size_t>(end)].pos;
  auto distance = [](const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    const float xx = dx * dx, yy = dy * dy, zz = dz * dz;
    return std::sqrt(xx + yy + zz);
  };
  int current = start;
  s[static_cast<std::size_t>(start)].scoreG = 0.0f;
  while (current != end) {
    Scores& cur = s[static_cast<std::size_t>(current)];
    cur.listState = Close;
    const NodeTD& node = graph[static_cast<std::size_t>(current)];
    for (std::size_t k = 0; k < node.neighbourNode.size(); ++k) {
      const int id = node.neighbourNode[k]->ID;
      Scores& n = s[static_cast<std::size_t>(id)];
      const float cost = node.neighbourCost[k];
      if (n.listState == Open) {
        cur.tempScoreG = cur.scoreG + cost;
        if (cur.tempScoreG < n.scoreG) {
          n.parent = current;
          n.scoreG = cur.tempScoreG;
          n.scoreF = n.scoreG + n.scoreH;
        }
      } else if (n.listState == Unassigned) {
        n.scoreG = cur.scoreG + cost;
        n.scoreH = distance(graph[static_cast<std::size_t>(id)].pos, goal);
        n.scoreF = n.scoreG + n.scoreH;
        n.parent = current;
      }
    }
    for (NodeTD* nb : node.neighbourNode) {
      Scores& n = s[static_cast<std::size_t>(nb->ID)];
      if (n.listState != Unassigned || !nb->walkable || nb->ID == block) continue;
      n.listState = Open;
      int slot = used;
      if (!freed.empty()) {
        slot = freed.front();
        freed.pop_front();
      } else {
        ++used;
      }
      openList[static_cast<std::size_t>(slot)] = nb->ID;
    }
    if (used == 0) return {};
    int best = -1;
    for (int slot = 0; slot < used; ++slot) {
      const int id = openList[static_cast<std::size_t>(slot)];
      if (id < 0) continue;
      if (best < 0 || s[static_cast<std::size_t>(id)].scoreF < s[static_cast<std::size_t>(openList[static_cast<std::size_t>(best)])].scoreF) best = slot;
    }
    if (best < 0) return {};
    current = openList[static_cast<std::size_t>(best)];
    openList[static_cast<std::size_t>(best)] = -1;
    freed.push_back(best);
  }
  std::vector<Vec3> route;
  for (int n = end; n >= 0; n = s[static_cast<std::size_t>(n)].parent) {
    route.push_back(graph[static_cast<std::size_t>(n)].pos);
    if (n == start) break;
  }
  return {route.rbegin(), route.rend()};
}

// A grid built in code: cells of size g on gently uneven ground, a share of them blocked.
inline std::vector<NodeTD> SeededGrid(std::mt19937& rng, int columns, int rows, float g, float blockedShare, bool diagonal) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::vector<NodeTD> graph;
  graph.reserve(static_cast<std::size_t>(columns * rows));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      graph.emplace_back(Vec3(static_cast<float>(c) * g + 0.3f, unit(rng) * 0.2f, static_cast<float>(r) * g - 1.7f),
                         r * columns + c);
      graph.back().walkable = unit(rng) >= blockedShare;
    }
  }
  NodeGenerator::Connect(graph, columns, g, diagonal, [](const NodeTD&, const NodeTD&) { return true; });
  return graph;
}

}  // namespace vessar::test
