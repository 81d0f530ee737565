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

// Sift-up insert into the current bucket's min-heap of (f, slot) keys; the search loop keeps the
// heap size in a local, so it takes the size by reference.
inline void PushKey(std::uint64_t* heap, std::size_t& size, std::uint64_t key) {
  std::size_t i = size++;
  while (i > 0) {
    const std::size_t up = (i - 1) / 2;
    if (heap[up] <= key) break;
    heap[i] = heap[up];
    i = up;
  }
  heap[i] = key;
}

}  // namespace

void GridSearch::ScoreDistances(const SearchGraph& graph, int end) {
  const std::size_t n = graph.size();
  const platform::Vec3 goal = graph.pos(end);
  const platform::Vec3* positions = graph.positions();
  for (std::size_t i = 0; i < n; ++i) scores_[i].h = SearchDistance(positions[i], goal);
  hGraph_ = &graph;
  hBuild_ = graph.builds();
  hEnd_ = end;
}

void GridSearch::Begin(const SearchGraph& graph, int start, int end, int block) {
  graph_ = &graph;
  graphBuilds_ = graph.builds();
  const std::size_t n = graph.size();
  if (scores_.size() < n + 1) {
    scores_.resize(n + 1, Scores{0, 0.0f, 0.0f, -1});
    parent_.resize(n + 1, -1);
    slotNode_.resize(n, -1);
    freed_.resize(std::bit_ceil(std::max<std::size_t>(n, 1)), 0);  // a ring of a power of two
    hGraph_ = nullptr;
  }
  const std::size_t entries = graph.linkCount() + 1;
  if (entryKey_.size() < entries) {
    entryKey_.resize(entries);
    entryBucket_.resize(entries);
    entryNext_.resize(entries);
    heap_.resize(entries + 1);
  }
  if (ringHead_.empty()) {
    ringHead_.assign(kRing, -1);
    ringBits_.assign(kRing / 64, 0);
  }
  // Lists the last search left in the ring.
  for (std::size_t w = 0; w < ringBits_.size(); ++w) {
    for (std::uint64_t bits = ringBits_[w]; bits != 0; bits &= bits - 1) {
      ringHead_[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))] = -1;
    }
    ringBits_[w] = 0;
  }

  currentBucket_ = 0;
  farHead_ = -1;
  entriesUsed_ = 0;
  freeEntry_ = -1;
  heapSize_ = 0;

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
  current_ = start_;
  if (start_ < 0 || end_ < 0) {
    status_ = Status::NoRoute;
    return;
  }
  if (hGraph_ != &graph || hBuild_ != graph.builds() || hEnd_ != end_) ScoreDistances(graph, end_);
  // Buckets over the score's ordered bits: a shift makes each about 1 / bucketsPerCost of the
  // smallest link cost wide near the start's score (twice that for each doubling of f beyond).
  const float base = scores_[static_cast<std::size_t>(start_)].h;
  const float width = graph.minCost() / bucketsPerCost_;
  const float near = base > width ? base : width;
  const float ulp = std::nextafter(near, std::numeric_limits<float>::infinity()) - near;
  const float ratio = width / ulp;
  bucketShift_ = ratio >= 2.0f ? std::min(31, std::ilogb(ratio)) : 0;
  baseBits_ = OrderBits(base);
  // The place holder behind unused links and unwalkable nodes, and the blocked node, count as
  // closed: never opened.
  scores_[n].mark = 2 * generation_ + 1;
  if (block >= 0 && block < count) scores_[static_cast<std::size_t>(block)].mark = 2 * generation_ + 1;
  // Every search starts from g = 0 at its own start node, which is closed when expanded.
  Scores& s = scores_[static_cast<std::size_t>(start_)];
  s.mark = 2 * generation_ + 1;
  s.g = 0.0f;
  parent_[static_cast<std::size_t>(start_)] = -1;
  status_ = start_ == end_ ? Status::Found : Status::Running;
}

void GridSearch::PutInRing(int e, std::int64_t bucket) {
  const auto r = static_cast<std::size_t>(bucket & (kRing - 1));
  entryNext_[static_cast<std::size_t>(e)] = ringHead_[r];
  ringHead_[r] = e;
  ringBits_[r >> 6] |= std::uint64_t{1} << (r & 63);
}

void GridSearch::HeapPush(std::uint64_t key) { PushKey(heap_.data(), heapSize_, key); }

void GridSearch::TakeFromFar() {
  int keep = -1;
  std::int64_t lowest = 0;
  for (int e = farHead_; e >= 0;) {
    const auto i = static_cast<std::size_t>(e);
    const int next = entryNext_[i];
    const std::int64_t b = entryBucket_[i];
    if (b <= currentBucket_) {
      HeapPush(entryKey_[i]);
      entryNext_[i] = freeEntry_;
      freeEntry_ = e;
    } else if (b <= currentBucket_ + kRing) {
      PutInRing(e, b);
    } else {
      if (keep < 0 || b < lowest) lowest = b;
      entryNext_[i] = keep;
      keep = e;
    }
    e = next;
  }
  farHead_ = keep;
  farLowest_ = lowest;
}

GridSearch::Status GridSearch::Step(int budget, int* expanded) {
  if (status_ == Status::Running && Outdated()) status_ = Status::NoRoute;
  if (status_ != Status::Running) {
    if (expanded) *expanded = 0;
    return status_;
  }
  // Grids link 4 or 8 ways: with the count fixed, each direction's test is a branch of its own,
  // which the processor learns far better than one branch taken for every direction.
  switch (graph_->degree()) {
    case 4:
      return Expand<4>(budget, expanded);
    case 8:
      return Expand<8>(budget, expanded);
    default:
      return Expand<0>(budget, expanded);
  }
}

template <int kDegree>
GridSearch::Status GridSearch::Expand(int budget, int* expanded) {
  int done = 0;
  // The loop's state in locals: stores into the score arrays cannot then force it to be reloaded.
  const SearchGraph& graph = *graph_;
  const SearchGraph::Link* links = graph.links();
  const int degree = kDegree > 0 ? kDegree : graph.degree();
  Scores* scores = scores_.data();
  int* parent = parent_.data();
  int* slotNode = slotNode_.data();
  int* freed = freed_.data();
  const std::size_t freedMask = freed_.size() - 1;
  std::size_t freedHead = freedHead_;
  std::size_t freedCount = freedCount_;
  int slotsUsed = slotsUsed_;
  int openCount = openCount_;
  const std::uint32_t openMark = 2 * generation_;
  const std::uint32_t closedMark = openMark + 1;
  const std::int64_t baseBits = baseBits_;
  const int bucketShift = bucketShift_;
  const int end = end_;
  std::uint64_t* heap = heap_.data();
  std::uint64_t* entryKey = entryKey_.data();
  std::int64_t* entryBucket = entryBucket_.data();
  int* entryNext = entryNext_.data();
  int* ringHead = ringHead_.data();
  std::uint64_t* ringBits = ringBits_.data();
  int cur = current_;
  Status status = Status::Running;
  std::int64_t bucket = currentBucket_;
  int entriesUsed = entriesUsed_;
  int freeEntry = freeEntry_;
  std::size_t heapSize = heapSize_;
  auto heapPush = [heap, &heapSize](std::uint64_t key) { PushKey(heap, heapSize, key); };

  while (budget < 0 || done < budget) {
    // Expand cur: neighbours in candidate order. One branch decides whether a link changes
    // anything: an open node reached more cheaply, or an unassigned one (links into unwalkable
    // nodes lead to the closed place holder).
    const float gCur = scores[cur].g;
    const SearchGraph::Link* link = links + static_cast<std::ptrdiff_t>(cur) * degree;
#pragma GCC unroll 8
    for (int k = 0; k < degree; ++k, ++link) {
      const int nb = link->to;
      Scores& n = scores[nb];
      const std::uint32_t mark = n.mark;
      const float tempScoreG = gCur + link->cost;
      const bool lower = (mark == openMark) & (tempScoreG < n.g);
      const bool fresh = mark < openMark;
      if (!(lower | fresh)) continue;
      int slot = 0;
      if (lower) {
        slot = n.slot;
      } else if (freedCount > 0) {
        slot = freed[freedHead];
        freedHead = (freedHead + 1) & freedMask;
        --freedCount;
      } else {
        slot = slotsUsed++;
      }
      if (fresh) {
        n.mark = openMark;
        n.slot = slot;
        slotNode[slot] = nb;
        ++openCount;
      }
      n.g = tempScoreG;
      parent[nb] = cur;
      const float f = n.g + n.h;
      // Into the heap at or below the current bucket, else into the ring or the far list. The
      // bucket is monotone in f: a lower score never lands in a later bucket.
      const std::uint64_t key = KeyOf(f, slot);
      const std::int64_t b = std::max<std::int64_t>(0, (static_cast<std::int64_t>(key >> 32) - baseBits) >> bucketShift);
      if (b <= bucket) {
        heapPush(key);
        continue;
      }
      // Entries are used again once their keys went into the heap: the pool stays as small as
      // the open set and in the nearest cache.
      int e = freeEntry;
      if (e >= 0) {
        freeEntry = entryNext[e];
      } else {
        e = entriesUsed++;
      }
      entryKey[e] = key;
      if (b <= bucket + kRing) {
        const auto r = static_cast<std::size_t>(b & (kRing - 1));
        entryNext[e] = ringHead[r];
        ringHead[r] = e;
        ringBits[r >> 6] |= std::uint64_t{1} << (r & 63);
        continue;
      }
      if (farHead_ < 0 || b < farLowest_) farLowest_ = b;
      entryBucket[e] = b;  // only far entries need it again
      entryNext[e] = farHead_;
      farHead_ = e;
    }
    ++done;

    // Take the open node with the lowest (f, slot).
    int next = -1;
    while (openCount > 0) {
      if (heapSize == 0) {
        // The next non-empty ring bucket after the current one, by its bit; or the far list's.
        std::int64_t nextBucket = -1;
        const auto from = static_cast<std::size_t>((bucket + 1) & (kRing - 1));
        std::size_t w = from >> 6;
        std::uint64_t bits = ringBits[w] & (~std::uint64_t{0} << (from & 63));
        for (int k = 0; k <= kRing / 64; ++k) {
          if (bits != 0) {
            const std::size_t r = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
            nextBucket = bucket + 1 + static_cast<std::int64_t>((r - from) & (kRing - 1));
            break;
          }
          w = w + 1 == kRing / 64 ? 0 : w + 1;
          bits = ringBits[w];
        }
        if (farHead_ >= 0 && (nextBucket < 0 || farLowest_ < nextBucket)) nextBucket = farLowest_;
        if (nextBucket < 0) break;
        bucket = nextBucket;
        const auto r = static_cast<std::size_t>(bucket & (kRing - 1));
        for (int e = ringHead[r]; e >= 0;) {
          heapPush(entryKey[e]);
          const int after = entryNext[e];
          entryNext[e] = freeEntry;
          freeEntry = e;
          e = after;
        }
        ringHead[r] = -1;
        ringBits[r >> 6] &= ~(std::uint64_t{1} << (r & 63));
        // Only now: the far bucket kRing ahead shares the place just emptied.
        if (farHead_ >= 0 && farLowest_ <= bucket + kRing) {
          currentBucket_ = bucket;
          heapSize_ = heapSize;
          freeEntry_ = freeEntry;
          TakeFromFar();
          heapSize = heapSize_;
          freeEntry = freeEntry_;
        }
      }
      // Pop the heap's least key.
      const std::uint64_t key = heap[0];
      const std::uint64_t tail = heap[--heapSize];
      if (heapSize > 0) {
        std::size_t i = 0;
        for (;;) {
          std::size_t c = 2 * i + 1;
          if (c >= heapSize) break;
          // (The place after the heap is always there: it may be read, never taken.)
          c += static_cast<std::size_t>((c + 1 < heapSize) & (heap[c + 1] < heap[c]));
          if (tail <= heap[c]) break;
          heap[i] = heap[c];
          i = c;
        }
        heap[i] = tail;
      }
      const auto slot = static_cast<std::size_t>(key & 0xFFFFFFFFu);
      const int node = slotNode[slot];
      if (node < 0) continue;  // the slot was emptied since
      Scores& s = scores[node];
      if (OrderBits(s.g + s.h) != static_cast<std::uint32_t>(key >> 32)) continue;  // scored lower since
      // Taken from the open set: its slot is freed, and it is closed as it is expanded next.
      s.mark = closedMark;
      slotNode[slot] = -1;
      freed[(freedHead + freedCount) & freedMask] = static_cast<int>(slot);
      ++freedCount;
      --openCount;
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
  currentBucket_ = bucket;
  entriesUsed_ = entriesUsed;
  freeEntry_ = freeEntry;
  heapSize_ = heapSize;
  freedHead_ = freedHead;
  freedCount_ = freedCount;
  slotsUsed_ = slotsUsed;
  openCount_ = openCount;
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
