#include "paths/GridSearch.h"

#include <algorithm>
#include <cmath>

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

int IndexIn(const std::vector<NodeTD>& graph, const NodeTD* node) {
  if (!node || graph.empty() || node < graph.data() || node >= graph.data() + graph.size()) return -1;
  return static_cast<int>(node - graph.data());
}

}  // namespace

void GridSearch::Begin(std::vector<NodeTD>& graph, const NodeTD* start, const NodeTD* end, const NodeTD* blockN) {
  graph_ = &graph;
  const std::size_t n = graph.size();
  if (scores_.size() < n) {
    scores_.resize(n);
    freed_.resize(n, 0);
    heap_.reserve(n * 4);
  }
  if (++generation_ == 0) {
    for (Scores& sc : scores_) sc.stamp = 0;
    generation_ = 1;
  }
  heap_.clear();
  freedHead_ = 0;
  freedCount_ = 0;
  slotsUsed_ = 0;
  start_ = IndexIn(graph, start);
  end_ = IndexIn(graph, end);
  block_ = IndexIn(graph, blockN);
  current_ = start_;
  if (start_ < 0 || end_ < 0) {
    status_ = Status::NoRoute;
    return;
  }
  // Every search starts from g = 0 at its own start node.
  Scores& s = scores_[static_cast<std::size_t>(start_)];
  s.stamp = generation_;
  s.state = 0;
  s.g = 0.0f;
  s.parent = -1;
  status_ = start_ == end_ ? Status::Found : Status::Running;
}

void GridSearch::Push(const HeapEntry& e) {
  heap_.push_back(e);
  std::push_heap(heap_.begin(), heap_.end(), [](const HeapEntry& a, const HeapEntry& b) { return Before(b, a); });
}

GridSearch::HeapEntry GridSearch::Pop() {
  std::pop_heap(heap_.begin(), heap_.end(), [](const HeapEntry& a, const HeapEntry& b) { return Before(b, a); });
  const HeapEntry e = heap_.back();
  heap_.pop_back();
  return e;
}

void GridSearch::Expand(int cur) {
  std::vector<NodeTD>& graph = *graph_;
  const auto c = static_cast<std::size_t>(cur);
  Scores& here = scores_[c];
  here.stamp = generation_;
  here.state = kClose;
  const NodeTD& node = graph[c];
  const platform::Vec3 goal = graph[static_cast<std::size_t>(end_)].pos;
  const float gCur = here.g;
  const std::size_t count = std::min(node.neighbourNode.size(), node.neighbourCost.size());
  for (std::size_t k = 0; k < count; ++k) {
    const int nb = IndexIn(graph, node.neighbourNode[k]);
    if (nb < 0) continue;
    const auto b = static_cast<std::size_t>(nb);
    Scores& n = scores_[b];
    const float cost = node.neighbourCost[k];
    if (n.stamp == generation_) {
      if (n.state == kOpen) {
        const float tempScoreG = gCur + cost;
        if (tempScoreG < n.g) {
          n.parent = cur;
          n.g = tempScoreG;
          n.f = n.g + n.h;
          Push({n.f, n.slot, nb});
        }
        continue;
      }
      if (n.state == kClose) continue;
    }
    // Unassigned: only walkable nodes are opened.
    if (!graph[b].walkable || nb == block_) continue;
    n.stamp = generation_;
    n.state = kOpen;
    n.g = gCur + cost;
    n.h = SearchDistance(graph[b].pos, goal);
    n.f = n.g + n.h;
    n.parent = cur;
    int slot = 0;
    if (freedCount_ > 0) {
      slot = freed_[freedHead_];
      freedHead_ = freedHead_ + 1 == freed_.size() ? 0 : freedHead_ + 1;
      --freedCount_;
    } else {
      slot = slotsUsed_++;
    }
    n.slot = slot;
    Push({n.f, slot, nb});
  }
}

GridSearch::Status GridSearch::Step(int budget, int* expanded) {
  int done = 0;
  while (status_ == Status::Running && (budget < 0 || done < budget)) {
    Expand(current_);
    ++done;
    if (slotsUsed_ == 0) {
      status_ = Status::NoRoute;
      break;
    }
    int next = -1;
    while (!heap_.empty()) {
      const HeapEntry e = Pop();
      const Scores& sc = scores_[static_cast<std::size_t>(e.node)];
      if (sc.stamp == generation_ && sc.state == kOpen && sc.slot == e.slot && sc.f == e.f) {
        next = e.node;
        break;
      }
    }
    if (next < 0) {
      status_ = Status::NoRoute;
      break;
    }
    Scores& taken = scores_[static_cast<std::size_t>(next)];
    taken.state = 0;  // taken from the open set; closed when expanded
    freed_[(freedHead_ + freedCount_) % freed_.size()] = taken.slot;
    ++freedCount_;
    current_ = next;
    if (current_ == end_) status_ = Status::Found;
  }
  if (expanded) *expanded = done;
  return status_;
}

void GridSearch::CopyRoute(std::vector<platform::Vec3>& out) const {
  out.clear();
  if (status_ != Status::Found || !graph_) return;
  const std::vector<NodeTD>& graph = *graph_;
  for (int n = end_; n >= 0; n = scores_[static_cast<std::size_t>(n)].parent) {
    out.push_back(graph[static_cast<std::size_t>(n)].pos);
    if (n == start_) break;
  }
  std::reverse(out.begin(), out.end());
}

}  // namespace vessar
