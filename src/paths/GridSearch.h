#pragma once
// One A* search over a platform grid, resumable between frames. All state (scores, parents,
// open set) is this object's own, stamped per search, so a forced search never touches a paused
// one and no graph needs resetting afterwards.
//
// Routes are those of the plain open-list search: 32-bit scores g = parent g + cost,
// f = g + h with h the 3-D distance to the end; the lowest f is taken first and ties go to the
// lower open-list slot, where a newly opened node takes the oldest freed slot, else the next
// unused one. The open set is ordered by the key (f, slot) in one 64-bit integer: entries are
// sorted coarsely into buckets of f and exactly by a small heap over the lowest bucket; an entry
// whose node has since been taken or scored lower is stale and skipped.
#include <cstdint>
#include <vector>

#include "paths/NodeTD.h"
#include "paths/SearchGraph.h"

namespace vessar {

class GridSearch {
 public:
  enum class Status { Idle, Running, Found, NoRoute };

  // The open set's buckets per smallest link cost: a matter of speed only, never of routes.
  static constexpr float kBucketsPerCost = 256.0f;
  explicit GridSearch(float bucketsPerCost = kBucketsPerCost)
      : bucketsPerCost_(bucketsPerCost > 0.0f ? bucketsPerCost : kBucketsPerCost) {}

  // Prepares a search from node start to node end (indices in graph); block (may be -1) counts as
  // unwalkable. Storage grows to the largest graph seen and is then reused: no allocation per
  // search. The graph must outlive the search.
  void Begin(const SearchGraph& graph, int start, int end, int block = -1);
  // Expands up to `budget` nodes (any number when budget < 0); returns the status afterwards.
  // `expanded` receives the number of nodes taken from the open set.
  Status Step(int budget, int* expanded = nullptr);
  // Runs to the end.
  Status Run() { return Step(-1); }
  Status status() const { return status_; }
  // True when the graph was rebuilt after this search began: its scratch no longer fits it.
  bool Outdated() const { return graph_ && graph_->builds() != graphBuilds_; }
  // The route found, start first (unsmoothed); empty unless Found.
  void CopyRoute(std::vector<platform::Vec3>& out) const;
  const SearchGraph* graph() const { return graph_; }

 private:
  // A node's search state, on one cache line with three others. `mark` says which search last
  // reached it and how: 2 × generation for open, one more for closed; anything lower is
  // unassigned in this search. h is the distance to the end node hEnd_, kept from one search to
  // the next while the end and the graph's build stay the same.
  struct Scores {
    std::uint32_t mark;
    float g;
    float h;
    int slot;
  };

  // Step for graphs of kDegree links per node (any number when 0).
  template <int kDegree>
  Status Expand(int budget, int* expanded);
  // Every node's h for the end node over the graph's current build.
  void ScoreDistances(const SearchGraph& graph, int end);
  // Moves far entries whose bucket the ring now reaches into it (or into the heap).
  void TakeFromFar();
  void PutInRing(int e, std::int64_t bucket);
  void HeapPush(std::uint64_t key);

  const SearchGraph* graph_ = nullptr;
  std::uint32_t graphBuilds_ = 0;
  int start_ = -1;
  int end_ = -1;
  int current_ = -1;
  Status status_ = Status::Idle;
  std::uint32_t generation_ = 0;
  const SearchGraph* hGraph_ = nullptr;
  std::uint32_t hBuild_ = 0;
  int hEnd_ = -1;

  std::vector<Scores> scores_;
  std::vector<int> parent_;
  // Open-list slots: the node in each slot (-1 when free) and the freed ones, oldest first.
  std::vector<int> slotNode_;
  std::vector<int> freed_;
  std::size_t freedHead_ = 0;
  std::size_t freedCount_ = 0;
  int slotsUsed_ = 0;
  int openCount_ = 0;

  // The open set's entries sorted by f into narrow buckets: bucket b holds the keys whose f bits
  // (in key order) less those of the start's score, shifted right by bucketShift_, are b (0 for
  // any below). The heap holds the entries of the current bucket and
  // lower; a ring holds the next kRing buckets, each a list threaded through the entry pool with
  // a bit per non-empty one; entries beyond the ring wait in the far list.
  static constexpr int kRing = 4096;
  float bucketsPerCost_ = kBucketsPerCost;
  std::int64_t baseBits_ = 0;
  int bucketShift_ = 0;
  std::int64_t currentBucket_ = 0;
  std::int64_t farLowest_ = 0;
  int farHead_ = -1;
  std::vector<int> ringHead_;
  std::vector<std::uint64_t> ringBits_;
  std::vector<std::uint64_t> entryKey_;
  std::vector<std::int64_t> entryBucket_;
  std::vector<int> entryNext_;
  int entriesUsed_ = 0;
  int freeEntry_ = -1;  // entries whose keys went into the heap, threaded through entryNext_
  std::vector<std::uint64_t> heap_;  // a binary min-heap in its first heapSize_ places
  std::size_t heapSize_ = 0;
};

// Straight 3-D distance as the search scores it (32-bit, no fused operations).
float SearchDistance(const platform::Vec3& a, const platform::Vec3& b);

}  // namespace vessar
