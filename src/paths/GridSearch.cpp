#include "paths/GridSearch.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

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

constexpr std::uint64_t kNoKey = std::numeric_limits<std::uint64_t>::max();

// The score's bits turned so that unsigned order is float order; -0 counts as +0, as in a
// float comparison (scores are never NaN).
inline std::uint32_t OrderBits(float f) {
  const std::uint32_t u = std::bit_cast<std::uint32_t>(f + 0.0f);
  const std::uint32_t flip = static_cast<std::uint32_t>(static_cast<std::int32_t>(u) >> 31) | 0x80000000u;
  return u ^ flip;
}

inline std::uint64_t KeyOf(float f, int slot) {
  return (static_cast<std::uint64_t>(OrderBits(f)) << 32) | static_cast<std::uint32_t>(slot);
}

// b when pick is all ones, a when it is zero: a selection the compiler cannot turn into a branch.
inline std::uint64_t Select(std::uint64_t pick, std::uint64_t a, std::uint64_t b) { return a ^ ((a ^ b) & pick); }


}  // namespace

void GridSearch::ScoreDistances(const SearchGraph& graph, int end) {
  const std::size_t n = graph.size();
  const platform::Vec3 goal = graph.pos(end);
  const platform::Vec3* positions = graph.positions();
  for (std::size_t i = 0; i < n; ++i) state_[i].h = SearchDistance(positions[i], goal);
  hGraph_ = &graph;
  hBuild_ = graph.builds();
  hEnd_ = end;
}

void GridSearch::Begin(const SearchGraph& graph, int start, int end, int block) {
  graph_ = &graph;
  graphBuilds_ = graph.builds();
  const std::size_t n = graph.size();
  if (state_.size() < n + 1) {
    state_.resize(n + 1, State{0, 0.0f, 0.0f, -1});
    parent_.resize(n + 1, -1);
    hGraph_ = nullptr;
    slotNode_.resize(n, -1);
    freed_.resize(std::bit_ceil(std::max<std::size_t>(n, 1)), 0);
  }
  // Each expansion pushes at most one key per link; four more places for the step down.
  const std::size_t places = graph.linkCount() + 1 + 4;
  std::fill(heap_.begin(), heap_.begin() + static_cast<std::ptrdiff_t>(std::min(heap_.size(), heapSize_ + 4)), kNoKey);
  if (heap_.size() < places) heap_.resize(places, kNoKey);
  heapSize_ = 0;

  if (++generation_ > 0x7FFFFFFEu) {
    for (State& s : state_) s.mark = 0;
    generation_ = 1;
  }
  for (int s = 0; s < slotsUsed_; ++s) slotNode_[static_cast<std::size_t>(s)] = -1;
  freedHead_ = 0;
  freedCount_ = 0;
  slotsUsed_ = 0;
  const int count = static_cast<int>(n);
  start_ = start >= 0 && start < count ? start : -1;
  end_ = end >= 0 && end < count ? end : -1;
  current_ = start_;
  if (start_ < 0 || end_ < 0) {
    status_ = Status::NoRoute;
    return;
  }
  if (hGraph_ != &graph || hBuild_ != graph.builds() || hEnd_ != end_) ScoreDistances(graph, end_);
  const std::uint32_t closed = 2 * generation_ + 1;
  // The place holder behind unused links and unwalkable nodes, and the blocked node, count as
  // closed: never opened.
  state_[n].mark = closed;
  if (block >= 0 && block < count) state_[static_cast<std::size_t>(block)].mark = closed;
  // Every search starts from g = 0 at its own start node, which is closed when expanded.
  State& s = state_[static_cast<std::size_t>(start_)];
  s.mark = closed;
  s.g = 0.0f;
  parent_[static_cast<std::size_t>(start_)] = -1;
  status_ = start_ == end_ ? Status::Found : Status::Running;
}

GridSearch::Status GridSearch::Step(int budget, int* expanded) {
  int done = 0;
  if (status_ == Status::Running && Outdated()) status_ = Status::NoRoute;
  if (status_ != Status::Running) {
    if (expanded) *expanded = 0;
    return status_;
  }
  // The loop's state in locals: stores into the score arrays cannot then force it to be reloaded.
  const SearchGraph& graph = *graph_;
  const SearchGraph::Link* links = graph.links();
  const int degree = graph.degree();
  State* state = state_.data();
  int* parent = parent_.data();
  int* slotNode = slotNode_.data();
  int* freed = freed_.data();
  const std::size_t freedMask = freed_.size() - 1;
  std::size_t freedHead = freedHead_;
  std::size_t freedCount = freedCount_;
  int slotsUsed = slotsUsed_;
  const std::uint32_t openMark = 2 * generation_;
  const std::uint32_t closedMark = openMark + 1;
  const int end = end_;
  std::uint64_t* heap = heap_.data();
  std::size_t size = heapSize_;
  int cur = current_;
  Status status = Status::Running;

  while (budget < 0 || done < budget) {
    // Expand cur: neighbours in candidate order. A link changes something when it leads to an
    // unassigned node (unwalkable ones lead to the closed place holder) or to an open one that
    // it reaches more cheaply.
    const float gCur = state[cur].g;
    const SearchGraph::Link* link = links + static_cast<std::ptrdiff_t>(cur) * degree;
    for (int k = 0; k < degree; ++k, ++link) {
      const int nb = link->to;
      State& n = state[nb];
      const std::uint32_t mark = n.mark;
      const float tempScoreG = gCur + link->cost;
      const bool skip = (mark > openMark) | ((mark == openMark) & !(tempScoreG < n.g));
      if (skip) continue;
      int slot = n.slot;
      if (mark != openMark) {
        if (freedCount > 0) {
          slot = freed[freedHead];
          freedHead = (freedHead + 1) & freedMask;
          --freedCount;
        } else {
          slot = slotsUsed++;
        }
        n.mark = openMark;
        n.slot = slot;
        slotNode[slot] = nb;
        // Its links are read when it is expanded, often hundreds of expansions later.
        __builtin_prefetch(links + static_cast<std::ptrdiff_t>(nb) * degree);
      }
      n.g = tempScoreG;
      parent[nb] = cur;
      const std::uint64_t key = KeyOf(tempScoreG + n.h, slot);
      std::size_t i = size++;
      while (i > 0) {
        const std::size_t up = (i - 1) >> 2;
        const std::uint64_t u = heap[up];
        if (u <= key) break;
        heap[i] = u;
        i = up;
      }
      heap[i] = key;
    }
    ++done;

    // Take the open node with the lowest (f, slot).
    int next = -1;
    while (size > 0) {
      const std::uint64_t key = heap[0];
      const std::uint64_t tail = heap[--size];
      heap[size] = kNoKey;
      // Down to a leaf along the least children (places past the end hold the largest key),
      // then the tail up from there: it came from the bottom, so it rarely climbs.
      std::size_t i = 0;
      for (std::size_t c = 1; c < size; c = 4 * i + 1) {
        const std::uint64_t* child = heap + c;
        const std::size_t a = static_cast<std::size_t>(child[1] < child[0]);
        const std::size_t b = 2 + static_cast<std::size_t>(child[3] < child[2]);
        const std::uint64_t keyA = child[a];
        const std::uint64_t keyB = child[b];
        const std::uint64_t pick = std::uint64_t{0} - static_cast<std::uint64_t>(keyB < keyA);
        heap[i] = Select(pick, keyA, keyB);
        i = c + static_cast<std::size_t>(Select(pick, std::uint64_t{a}, std::uint64_t{b}));
      }
      while (i > 0) {
        const std::size_t up = (i - 1) >> 2;
        const std::uint64_t u = heap[up];
        if (u <= tail) break;
        heap[i] = u;
        i = up;
      }
      heap[i] = tail;
      if (size == 0) heap[0] = kNoKey;
      const auto slot = static_cast<std::size_t>(key & 0xFFFFFFFFu);
      const int node = slotNode[slot];
      if (node < 0) continue;  // the slot was emptied since
      if (OrderBits(state[node].g + state[node].h) != static_cast<std::uint32_t>(key >> 32)) continue;  // scored lower since
      // Taken from the open set: its slot is freed, and it is closed as it is expanded next.
      state[node].mark = closedMark;
      slotNode[slot] = -1;
      freed[(freedHead + freedCount) & freedMask] = static_cast<int>(slot);
      ++freedCount;
      next = node;
      break;
    }
    if (next < 0) {
      status = Status::NoRoute;
      break;
    }
    cur = next;
    if (cur == end) {
      status = Status::Found;
      break;
    }
  }
  current_ = cur;
  heapSize_ = size;
  freedHead_ = freedHead;
  freedCount_ = freedCount;
  slotsUsed_ = slotsUsed;
  status_ = status;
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
