#pragma once
// One A* search over a platform grid, resumable between frames. All state (scores, parents,
// open set) is this object's own, stamped per search, so a forced search never touches a paused
// one and no graph needs resetting afterwards.
//
// Routes are those of the plain open-list search: 32-bit scores g = parent g + cost,
// f = g + h with h the 3-D distance to the end; the lowest f is taken first and ties go to the
// lower open-list slot, where a newly opened node takes the oldest freed slot, else the next
// unused one. A binary heap on (f, slot) with stale entries skipped picks the same node.
#include <cstdint>
#include <vector>

#include "paths/NodeTD.h"

namespace vessar {

class GridSearch {
 public:
  enum class Status { Idle, Running, Found, NoRoute };

  // Prepares a search from start to end over graph. blockN (may be none) counts as unwalkable.
  // Storage grows to the largest graph seen and is then reused: no allocation per search.
  void Begin(std::vector<NodeTD>& graph, const NodeTD* start, const NodeTD* end, const NodeTD* blockN = nullptr);
  // Expands up to `budget` nodes (any number when budget < 0); returns the status afterwards.
  // `expanded` receives the number of nodes taken from the open set.
  Status Step(int budget, int* expanded = nullptr);
  // Runs to the end.
  Status Run() { return Step(-1); }
  Status status() const { return status_; }
  // The route found, start first (unsmoothed); empty unless Found.
  void CopyRoute(std::vector<platform::Vec3>& out) const;
  const std::vector<NodeTD>* graph() const { return graph_; }

 private:
  struct HeapEntry {
    float f;
    int slot;
    int node;
  };
  static bool Before(const HeapEntry& a, const HeapEntry& b) { return a.f < b.f || (a.f == b.f && a.slot < b.slot); }
  void Push(const HeapEntry& e);
  HeapEntry Pop();
  bool IsOpen(int n) const {
    const Scores& s = scores_[static_cast<std::size_t>(n)];
    return s.stamp == generation_ && s.state == kOpen;
  }
  void Expand(int n);

  static constexpr std::uint8_t kOpen = 1;
  static constexpr std::uint8_t kClose = 2;

  std::vector<NodeTD>* graph_ = nullptr;
  int start_ = -1;
  int end_ = -1;
  int block_ = -1;
  int current_ = -1;
  Status status_ = Status::Idle;
  std::uint32_t generation_ = 0;
  // One node's search state in one cache line's share; a node is Unassigned unless its stamp is
  // this search's.
  struct Scores {
    std::uint32_t stamp = 0;
    std::uint32_t state = 0;
    float g = 0.0f;
    float h = 0.0f;
    float f = 0.0f;
    int parent = -1;
    int slot = -1;
  };
  std::vector<Scores> scores_;
  std::vector<HeapEntry> heap_;
  std::vector<int> freed_;  // ring of freed slots, oldest first
  std::size_t freedHead_ = 0;
  std::size_t freedCount_ = 0;
  int slotsUsed_ = 0;
};

// Straight 3-D distance as the search scores it (32-bit, no fused operations).
float SearchDistance(const platform::Vec3& a, const platform::Vec3& b);

}  // namespace vessar
