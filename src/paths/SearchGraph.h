#pragma once
// A node graph's fixed parts laid out flat for the grid search: positions in one array and each
// node's links (neighbour index and cost, in candidate order) side by side in another, every node
// with the same number of places (the largest count of links); unused places link to the extra
// index size(), which the search treats as closed, so its loop over links never varies in length.
// Built once per grid. Walkability is folded into the links: a link into an unwalkable node leads
// to the place holder too, so the search never reads the nodes. Towers change walkability; the
// layout reads it again when told (ReadWalkability), from the links kept as built.
#include <atomic>
#include <cstdint>
#include <vector>

#include "paths/NodeTD.h"
#include "platform/Math.h"

namespace vessar {

class SearchGraph {
 public:
  struct Link {
    int to;
    float cost;
  };

  // Takes the graph's positions and links. Links to nodes outside the graph are left out.
  void Build(const std::vector<NodeTD>& graph);
  // True while this is still a copy of that graph: the same nodes, no links set since.
  bool IsCopyOf(const std::vector<NodeTD>& graph) const {
    return source_ == &graph && data_ == graph.data() && size() == graph.size() && linkVersion_ == NodeTD::linkVersion();
  }
  // Index of node in the graph, -1 when it is none of its nodes.
  int IndexOf(const NodeTD* node) const;

  std::size_t size() const { return pos_.size(); }
  const NodeTD* nodes() const { return data_; }
  const platform::Vec3& pos(int n) const { return pos_[static_cast<std::size_t>(n)]; }
  // Node n's links are places [n × degree, (n + 1) × degree) of links().
  int degree() const { return degree_; }
  const Link* links() const { return links_.data(); }
  // Links that lead to a node (not counting unused places).
  std::size_t linkCount() const { return linkCount_; }
  const platform::Vec3* positions() const { return pos_.data(); }
  // Reads the nodes' walkability again: links into an unwalkable node then lead to the place
  // holder instead. Build reads it too; call it whenever a node's walkability changes.
  void ReadWalkability(const std::vector<NodeTD>& graph);
  // Changes with every reading of the walkability: with builds(), it names the state that a
  // route found over this layout holds for.
  std::uint32_t walkability() const { return walkability_; }
  // Smallest positive link cost (1 without links) and the largest one.
  float minCost() const { return minCost_; }
  float maxCost() const { return maxCost_; }
  // Straight distance across the graph's bounding box: no distance between two nodes is larger.
  float span() const { return span_; }
  // Changes with every build of any graph in this process (on any thread), so a search paused over this graph
  // knows it was rebuilt under it, and scores kept for one graph are never taken for another's.
  std::uint32_t builds() const { return builds_; }

 private:
  const std::vector<NodeTD>* source_ = nullptr;
  const NodeTD* data_ = nullptr;
  std::uint32_t linkVersion_ = 0;
  std::uint32_t builds_ = 0;
  std::uint32_t walkability_ = 0;
  // Shared by every engine on purpose: a build number is unique in the process. Atomic, as
  // engines on other threads build too.
  static inline std::atomic<std::uint32_t> buildCount_{0};
  std::vector<platform::Vec3> pos_;
  std::vector<Link> allLinks_;  // every link, whatever the walkability
  std::vector<Link> links_;
  int degree_ = 0;
  std::size_t linkCount_ = 0;
  float minCost_ = 1.0f;
  float maxCost_ = 1.0f;
  float span_ = 0.0f;
};

}  // namespace vessar
