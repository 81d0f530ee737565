#include "frontend/IconShapes.h"

#include <algorithm>
#include <cmath>

namespace vessar::frontend {

using platform::IconShape;
using platform::Vec2;

float IconShapeDistance(IconShape shape, const Vec2& p) {
  const Vec2 a = glm::abs(p);
  switch (shape) {
    case IconShape::Circle:
      return glm::length(p) - 1.0f;
    case IconShape::Square:
      return std::max(a.x, a.y) - 1.0f;
    case IconShape::Rounded: {
      constexpr float r = 0.3f;
      const Vec2 q = a - Vec2(1.0f - r);
      return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
    }
    case IconShape::Diamond:
      return (a.x + a.y - 1.0f) * 0.70710678f;
    case IconShape::Hexagon: {
      // Corners left and right, flat top and bottom, touching the square's sides.
      constexpr float r = 0.8660254f;  // inner radius of a hexagon of corner radius 1
      const Vec2 k(-0.8660254f, 0.5f);
      Vec2 q = a;
      q -= 2.0f * std::min(glm::dot(k, q), 0.0f) * k;
      q -= Vec2(std::clamp(q.x, -0.57735027f * r, 0.57735027f * r), r);
      return glm::length(q) * (q.y < 0.0f ? -1.0f : 1.0f);
    }
    case IconShape::Triangle: {
      // Pointing up, its base the square's width, centred in height (base and apex at
      // y = -0.866 and 0.866; the middle of the side-2 triangle is 0.289 below the centre).
      const float k = std::sqrt(3.0f);
      Vec2 q(a.x - 1.0f, p.y + 0.28867513f + 1.0f / k);
      if (q.x + k * q.y > 0.0f) q = Vec2(q.x - k * q.y, -k * q.x - q.y) * 0.5f;
      q.x -= std::clamp(q.x, -2.0f, 0.0f);
      return -glm::length(q) * (q.y < 0.0f ? -1.0f : 1.0f);
    }
  }
  return 1.0f;
}

float IconShapeCoverage(IconShape shape, const Vec2& p, float soft) {
  const float d = IconShapeDistance(shape, p);
  if (soft <= 0.0f) return d <= 0.0f ? 1.0f : 0.0f;
  return std::clamp(0.5f - d / soft, 0.0f, 1.0f);
}

void BakeIconShapes(std::vector<unsigned char>& bitmap, int stride, int x0, int y0) {
  constexpr float kSoft = 3.0f / kIconMaskSize;  // one and a half pixels of edge
  for (int s = 0; s < kIconShapeCount; ++s) {
    const auto shape = static_cast<IconShape>(s);
    const int left = x0 + s * (kIconMaskSize + 1);
    for (int y = 0; y < kIconMaskSize; ++y) {
      for (int x = 0; x < kIconMaskSize; ++x) {
        // Pixel centres; the bitmap's rows run downwards, the icon's y upwards.
        const Vec2 p((static_cast<float>(x) + 0.5f) / kIconMaskSize * 2.0f - 1.0f,
                     1.0f - (static_cast<float>(y) + 0.5f) / kIconMaskSize * 2.0f);
        const float c = IconShapeCoverage(shape, p * 1.02f, kSoft);  // a hair inside the cell's edge
        bitmap[static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(left + x)] =
            static_cast<unsigned char>(std::lround(c * 255.0f));
      }
    }
  }
}

}  // namespace vessar::frontend
