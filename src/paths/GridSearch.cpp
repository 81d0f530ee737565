#include "paths/GridSearch.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

namespace vessar {

float SearchDistance(const platform::Vec3& a, const platform::Vec3& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float dz = a.z - b.z;
  const float xx = dx * dx;
  const float yy = dy * dy;
  const float zz = dz * dz;
  return std::sqrt(xx + yy + zz);
}

namespace {

// Buckets per smallest link cost: fine enough that the heap over one bucket stays small.
constexpr float kBucketsPerCost = 8.0f;

// The score's bits turned so that unsigned order is float order (scores are never NaN).
std::uint32_t OrderBits(float f) {
  const std::uint32_t u = std::bit_cast<std::uint32_t>(f == 0.0f ? 0.0f : f);
  return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

std::uint64_t KeyOf(float f, int slot) {
  return (static_cast<std::uint64_t>(OrderBits(f)) << 32) | static_cast<std::uint32_t>(slot);
}

}  // namespace

void GridSearch::Begin(const SearchGraph& graph, int start, int end, int block) {
  graph_ = &graph;
  graphBuilds_ = graph.builds();
  const std::size_t n = graph.size();
  if (scores_.size() < n) {
    scores_.resize(n, Scores{0, 0.0f, 0.0f, -1});
    parent_.resize(n, -1);
    slotNode_.resize(n, -1);
    freed_.resize(n, 0);
  }
  const std::size_t entries = graph.linkCount() + 1;
  if (entryKey_.size() < entries) {
    entryKey_.resize(entries);
    entryNext_.resize(entries);
    heap_.reserve(entries);
  }
  // Enough buckets for any score a route across the graph can reach; higher ones share the last.
  const float width = graph.minCost() / kBucketsPerCost;
  const float reach = (static_cast<float>(n) * graph.maxCost() + graph.span()) / width;
  const float cap = 16.0f * static_cast<float>(n) + 64.0f;
  const int buckets = static_cast<int>(std::min(std::isfinite(reach) ? reach : cap, cap)) + 2;
  if (static_cast<int>(bucketHead_.size()) < buckets) bucketHead_.resize(static_cast<std::size_t>(buckets), -1);
  // Lists the last search left behind; the ones below its current bucket were emptied as taken.
  for (int b = currentBucket_ + 1; b <= highestBucket_; ++b) bucketHead_[static_cast<std::size_t>(b)] = -1;
  bucketCount_ = buckets;
  perBucket_ = 1.0f / width;
  currentBucket_ = 0;
  highestBucket_ = -1;
  entriesUsed_ = 0;
  heap_.clear();

  if (++generation_ > 0x7FFFFFFEu) {
    for (Scores& s : scores_) s.mark = 0;
    generation_ = 1;
  }
  for (int s = 0; s < slotsUsed_; ++s) slotNode_[static_cast<std::size_t>(s)] = -1;
  freedHead_ = 0;
  freedCount_ = 0;
  slotsUsed_ = 0;
  openCount_ = 0;
  const int count = static_cast<int>(n);
  start_ = start >= 0 && start < count ? start : -1;
  end_ = end >= 0 && end < count ? end : -1;
  block_ = block >= 0 && block < count ? block : -1;
  current_ = start_;
  if (start_ < 0 || end_ < 0) {
    status_ = Status::NoRoute;
    return;
  }
  goal_ = graph.pos(end_);
  base_ = SearchDistance(graph.pos(start_), goal_);
  // Every search starts from g = 0 at its own start node, which is closed when expanded.
  Scores& s = scores_[static_cast<std::size_t>(start_)];
  s.mark = 2 * generation_ + 1;
  s.g = 0.0f;
  parent_[static_cast<std::size_t>(start_)] = -1;
  status_ = start_ == end_ ? Status::Found : Status::Running;
}

int GridSearch::BucketOf(float f) const {
  const float t = (f - base_) * perBucket_;
  if (!(t < static_cast<float>(bucketCount_ - 1))) return bucketCount_ - 1;
  return t > 0.0f ? static_cast<int>(t) : 0;
}

void GridSearch::Open(std::uint64_t key, float f) {
  const int b = BucketOf(f);
  if (b <= currentBucket_) {
    heap_.push_back(key);
    std::push_heap(heap_.begin(), heap_.end(), std::greater<>());
    return;
  }
  const int e = entriesUsed_++;
  entryKey_[static_cast<std::size_t>(e)] = key;
  entryNext_[static_cast<std::size_t>(e)] = bucketHead_[static_cast<std::size_t>(b)];
  bucketHead_[static_cast<std::size_t>(b)] = e;
  highestBucket_ = std::max(highestBucket_, b);
}

void GridSearch::Expand(int cur) {
  const SearchGraph& graph = *graph_;
  const NodeTD* nodes = graph.nodes();
  const std::uint32_t openMark = 2 * generation_;
  const std::uint32_t closedMark = openMark + 1;
  const float gCur = scores_[static_cast<std::size_t>(cur)].g;
  for (const SearchGraph::Link* link = graph.linksBegin(cur), *last = graph.linksEnd(cur); link != last; ++link) {
    const int nb = link->to;
    Scores& n = scores_[static_cast<std::size_t>(nb)];
    if (n.mark == openMark) {
      const float tempScoreG = gCur + link->cost;
      if (tempScoreG < n.g) {
        n.g = tempScoreG;
        parent_[static_cast<std::size_t>(nb)] = cur;
        const float f = n.g + n.h;
        Open(KeyOf(f, n.slot), f);
      }
      continue;
    }
    if (n.mark == closedMark) continue;
    // Unassigned: only walkable nodes are opened.
    if (!nodes[nb].walkable || nb == block_) continue;
    int slot = 0;
    if (freedCount_ > 0) {
      slot = freed_[freedHead_];
      freedHead_ = freedHead_ + 1 == freed_.size() ? 0 : freedHead_ + 1;
      --freedCount_;
    } else {
      slot = slotsUsed_++;
    }
    n.mark = openMark;
    n.g = gCur + link->cost;
    n.h = SearchDistance(graph.pos(nb), goal_);
    n.slot = slot;
    parent_[static_cast<std::size_t>(nb)] = cur;
    slotNode_[static_cast<std::size_t>(slot)] = nb;
    ++openCount_;
    const float f = n.g + n.h;
    Open(KeyOf(f, slot), f);
  }
}

int GridSearch::TakeLowest() {
  for (;;) {
    while (heap_.empty()) {
      if (currentBucket_ >= highestBucket_) return -1;
      ++currentBucket_;
      const auto b = static_cast<std::size_t>(currentBucket_);
      for (int e = bucketHead_[b]; e >= 0; e = entryNext_[static_cast<std::size_t>(e)]) {
        heap_.push_back(entryKey_[static_cast<std::size_t>(e)]);
      }
      bucketHead_[b] = -1;
      std::make_heap(heap_.begin(), heap_.end(), std::greater<>());
    }
    std::pop_heap(heap_.begin(), heap_.end(), std::greater<>());
    const std::uint64_t key = heap_.back();
    heap_.pop_back();
    const auto slot = static_cast<std::size_t>(key & 0xFFFFFFFFu);
    const int node = slotNode_[slot];
    if (node < 0) continue;  // the slot was emptied since
    Scores& s = scores_[static_cast<std::size_t>(node)];
    if (OrderBits(s.g + s.h) != static_cast<std::uint32_t>(key >> 32)) continue;  // scored lower since
    // Taken from the open set: its slot is freed, and it is closed as it is expanded next.
    s.mark = 2 * generation_ + 1;
    slotNode_[slot] = -1;
    std::size_t tail = freedHead_ + freedCount_;
    if (tail >= freed_.size()) tail -= freed_.size();
    freed_[tail] = static_cast<int>(slot);
    ++freedCount_;
    --openCount_;
    return node;
  }
}

GridSearch::Status GridSearch::Step(int budget, int* expanded) {
  int done = 0;
  if (status_ == Status::Running && Outdated()) status_ = Status::NoRoute;
  while (status_ == Status::Running && (budget < 0 || done < budget)) {
    Expand(current_);
    ++done;
    const int next = openCount_ > 0 ? TakeLowest() : -1;
    if (next < 0) {
      status_ = Status::NoRoute;
      break;
    }
    current_ = next;
    if (current_ == end_) status_ = Status::Found;
  }
  if (expanded) *expanded = done;
  return status_;
}

void GridSearch::CopyRoute(std::vector<platform::Vec3>& out) const {
  out.clear();
  if (status_ != Status::Found || !graph_ || Outdated()) return;
  for (int n = end_; n >= 0; n = parent_[static_cast<std::size_t>(n)]) {
    out.push_back(graph_->pos(n));
    if (n == start_) break;
  }
  std::reverse(out.begin(), out.end());
}

}  // namespace vessar
