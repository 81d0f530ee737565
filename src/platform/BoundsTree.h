#pragma once
// Bounding-volume tree over a few hundred boxes (terrains, platforms, walls: colliders too large
// for the spatial hash). Rebuilt whole when its items change, which is rare.
#include <cstdint>
#include <vector>

#include "platform/Collider.h"

namespace vessar::platform {

class BoundsTree {
 public:
  // Item i of the tree is boxes[i].
  void Build(const std::vector<Aabb>& boxes);

  // Hands f(item) every item whose box overlaps `box`.
  template <class F>
  void VisitBox(const Aabb& box, F&& f) const;
  // Hands f(item) every item whose box the ray origin + t * direction meets for some t in
  // [0, limit]; f may lower `limit` as it finds hits. Near children first.
  template <class F>
  void VisitRay(const Vec3& origin, const Vec3& direction, float grow, const float& limit, F&& f) const;

 private:
  struct Node {
    Aabb box;
    std::uint32_t first = 0;  // first child node, or first entry of `items_` for a leaf
    std::uint32_t count = 0;  // items of a leaf; 0 for an inner node
  };
  static bool RayMeets(const Aabb& box, const Vec3& origin, const Vec3& inverse, float grow, float limit,
                       float& tEnter);

  std::vector<Node> nodes_;
  std::vector<std::uint32_t> items_;
};

inline bool BoundsTree::RayMeets(const Aabb& box, const Vec3& origin, const Vec3& inverse, float grow, float limit,
                                 float& tEnter) {
  float t0 = 0.0f, t1 = limit;
  for (int i = 0; i < 3; ++i) {
    float a = (box.min[i] - grow - origin[i]) * inverse[i];
    float b = (box.max[i] + grow - origin[i]) * inverse[i];
    if (a > b) std::swap(a, b);
    // 0 * inf is NaN for a ray parallel to a face plane; then the slab decides nothing.
    if (a > t0) t0 = a;
    if (b < t1) t1 = b;
  }
  tEnter = t0;
  return t0 <= t1;
}

template <class F>
void BoundsTree::VisitBox(const Aabb& box, F&& f) const {
  if (nodes_.empty()) return;
  std::uint32_t stack[64];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& n = nodes_[stack[--top]];
    if (!n.box.Overlaps(box)) continue;
    if (n.count > 0) {
      for (std::uint32_t i = n.first; i < n.first + n.count; ++i) f(items_[i]);
    } else {
      stack[top++] = n.first;
      stack[top++] = n.first + 1;
    }
  }
}

template <class F>
void BoundsTree::VisitRay(const Vec3& origin, const Vec3& direction, float grow, const float& limit, F&& f) const {
  if (nodes_.empty()) return;
  const Vec3 inverse(1.0f / direction.x, 1.0f / direction.y, 1.0f / direction.z);
  std::uint32_t stack[64];
  int top = 0;
  float t;
  if (!RayMeets(nodes_[0].box, origin, inverse, grow, limit, t)) return;
  stack[top++] = 0;
  while (top > 0) {
    const Node& n = nodes_[stack[--top]];
    if (!RayMeets(n.box, origin, inverse, grow, limit, t)) continue;
    if (n.count > 0) {
      for (std::uint32_t i = n.first; i < n.first + n.count; ++i) f(items_[i]);
      continue;
    }
    float ta, tb;
    const bool a = RayMeets(nodes_[n.first].box, origin, inverse, grow, limit, ta);
    const bool b = RayMeets(nodes_[n.first + 1].box, origin, inverse, grow, limit, tb);
    if (a && b) {  // push the far child first so the near one is visited first
      stack[top++] = ta <= tb ? n.first + 1 : n.first;
      stack[top++] = ta <= tb ? n.first : n.first + 1;
    } else if (a) {
      stack[top++] = n.first;
    } else if (b) {
      stack[top++] = n.first + 1;
    }
  }
}

}  // namespace vessar::platform
