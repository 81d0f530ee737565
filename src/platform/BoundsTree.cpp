/*
 * Builds the tree from the root down with an explicit work list, permuting item indices while the
 * boxes stay where they are. Each node owns a contiguous range of items_, which a leaf records
 * directly. Children are appended in pairs, so an inner node stores only the left index and the
 * right child is the next one.
 */
#include "platform/BoundsTree.h"

#include <algorithm>

namespace vessar::platform {
namespace {

constexpr std::uint32_t kLeafSize = 4;

// Twice the centre, which sorts the same as the centre itself.
float CentreOnAxis(const Aabb& b, int axis) { return b.IsEmpty() ? 0.0f : b.min[axis] + b.max[axis]; }

}  // namespace

void BoundsTree::Build(const std::vector<Aabb>& boxes) {
  nodes_.clear();
  items_.resize(boxes.size());
  for (std::uint32_t i = 0; i < items_.size(); ++i) items_[i] = i;
  if (boxes.empty()) return;
  // Leaves are never empty, so there are fewer than 2n nodes.
  nodes_.reserve(2 * boxes.size());
  nodes_.emplace_back();
  // Top down with median splits on the widest axis of the centres: depth stays near log2(n).
  struct Work {
    std::uint32_t node, begin, end;
  };
  std::vector<Work> work{{0, 0, static_cast<std::uint32_t>(boxes.size())}};
  while (!work.empty()) {
    const Work w = work.back();
    work.pop_back();
    Aabb box, centres;
    for (std::uint32_t i = w.begin; i < w.end; ++i) {
      const Aabb& b = boxes[items_[i]];
      // An empty box keeps its place in a leaf but does not widen the node.
      if (b.IsEmpty()) continue;
      box.Grow(b);
      centres.Grow((b.min + b.max) * 0.5f);
    }
    nodes_[w.node].box = box;
    const std::uint32_t count = w.end - w.begin;
    if (count <= kLeafSize) {
      nodes_[w.node].first = w.begin;
      nodes_[w.node].count = count;
      continue;
    }
    const Vec3 spread = centres.IsEmpty() ? Vec3(0.0f) : centres.max - centres.min;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    // Splitting by count, 5 items into 2 and 3, ends even when all centres coincide.
    const std::uint32_t mid = w.begin + count / 2;
    std::nth_element(items_.begin() + w.begin, items_.begin() + mid, items_.begin() + w.end,
                     [&](std::uint32_t a, std::uint32_t b) {
                       return CentreOnAxis(boxes[a], axis) < CentreOnAxis(boxes[b], axis);
                     });
    const auto left = static_cast<std::uint32_t>(nodes_.size());
    nodes_.emplace_back();
    nodes_.emplace_back();
    nodes_[w.node].first = left;
    nodes_[w.node].count = 0;
    work.push_back({left, w.begin, mid});
    work.push_back({left + 1, mid, w.end});
  }
}

}  // namespace vessar::platform
