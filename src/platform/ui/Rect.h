#pragma once
// An axis-aligned rectangle of the interface, in pixels or canvas units (y up).
#include <algorithm>

#include "platform/Math.h"

namespace vessar::platform {

struct Rect {
  Vec2 min{0.0f};
  Vec2 max{0.0f};

  Vec2 size() const { return max - min; }
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  // Edges are inside on the low side and outside on the high side, so two rectangles that touch
  // never both hold a point.
  bool Contains(const Vec2& p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
  Rect Intersect(const Rect& o) const {
    Rect r{glm::max(min, o.min), glm::min(max, o.max)};
    r.max = glm::max(r.max, r.min);
    return r;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace vessar::platform
