/*
 * Copies a node graph into flat arrays and keeps two versions of its links. Build fills allLinks_
 * from the nodes, then ReadWalkability derives links_ from it, so a node that opens again gets its
 * links back without a rebuild. Build must run first, since ReadWalkability takes its sizes from
 * Build's arrays.
 */
#include "paths/SearchGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vessar {

int SearchGraph::IndexOf(const NodeTD* node) const {
  if (!node || !data_ || node < data_ || node >= data_ + size()) return -1;
  return static_cast<int>(node - data_);
}

void SearchGraph::Build(const std::vector<NodeTD>& graph) {
  source_ = &graph;
  data_ = graph.data();
  linkVersion_ = NodeTD::linkVersion();
  // fetch_add returns the old count, so the first build is number 1 and 0 marks a graph never
  // built.
  builds_ = buildCount_.fetch_add(1, std::memory_order_relaxed) + 1;
  const std::size_t n = graph.size();
  // IndexOf checks against size(), so this must precede the link loop.
  pos_.resize(n);
  std::size_t degree = 0;
  for (const NodeTD& node : graph) degree = std::max(degree, std::min(node.neighbourNode.size(), node.neighbourCost.size()));
  degree_ = static_cast<int>(degree);
  allLinks_.assign(n * degree, Link{static_cast<int>(n), 0.0f});
  linkCount_ = 0;
  float lowest = std::numeric_limits<float>::infinity();
  float highest = 0.0f;
  platform::Vec3 lo(std::numeric_limits<float>::infinity());
  platform::Vec3 hi(-std::numeric_limits<float>::infinity());
  for (std::size_t i = 0; i < n; ++i) {
    const NodeTD& node = graph[i];
    pos_[i] = node.pos;
    lo = glm::min(lo, node.pos);
    hi = glm::max(hi, node.pos);
    // With degree 4, node 2 owns places 8 to 11. Skipped links leave no gap: unused places stay at
    // the end.
    Link* place = allLinks_.data() + i * degree;
    const std::size_t count = std::min(node.neighbourNode.size(), node.neighbourCost.size());
    for (std::size_t k = 0; k < count; ++k) {
      const int to = IndexOf(node.neighbourNode[k]);
      if (to < 0) continue;
      const float cost = node.neighbourCost[k];
      *place++ = Link{to, cost};
      ++linkCount_;
      if (cost > 0.0f) lowest = std::min(lowest, cost);
      if (cost > highest) highest = cost;
    }
  }
  // Free links do not count towards the minimum, which therefore stays positive.
  minCost_ = std::isfinite(lowest) ? lowest : 1.0f;
  maxCost_ = std::isfinite(highest) && highest > 0.0f ? highest : minCost_;
  const float span = n > 0 ? glm::length(hi - lo) : 0.0f;
  span_ = std::isfinite(span) ? span : 0.0f;
  ReadWalkability(graph);
}

void SearchGraph::ReadWalkability(const std::vector<NodeTD>& graph) {
  const std::size_t n = size();
  const auto closed = static_cast<int>(n);
  ++walkability_;
  links_.resize(allLinks_.size());
  for (std::size_t i = 0; i < allLinks_.size(); ++i) {
    const Link link = allLinks_[i];
    const auto to = static_cast<std::size_t>(link.to);
    links_[i] = to < n && to < graph.size() && graph[to].walkable ? link : Link{closed, link.cost};
  }
}

}  // namespace vessar
