/*
 * Draws a fixed set of random unit directions once, then projects them through the view into
 * screen squares on each Build.
 */
#include "frontend/StarField.h"

#include <cmath>

namespace vessar::frontend {

using platform::Vec2;
using platform::Vec3;

StarField::StarField(std::uint32_t seed) {
  // xorshift: a sky of its own, apart from the game's random streams.
  std::uint32_t s = seed ? seed : 1u;
  // Zero would stay zero under these shifts, hence the replacement seed above. Dividing by 2^32
  // scales the result to the range 0 to 1.
  auto next = [&s] {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(s) / 4294967296.0f;
  };
  stars_.reserve(kStars);
  for (int i = 0; i < kStars; ++i) {
    // Even over the sphere: height uniform in [-1, 1], turn uniform.
    const float y = next() * 2.0f - 1.0f;
    const float turn = next() * 2.0f * platform::kPi;
    // The circle's radius at height y: 0.6 gives 0.8, so the direction has length 1.
    const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    const float dim = next();
    stars_.push_back({Vec3(r * std::cos(turn), y, r * std::sin(turn)), dim > 0.9f ? 3.0f : dim > 0.6f ? 2.0f : 1.5f,
                      0.45f + 0.55f * next()});
  }
}

void StarField::Build(const View& view, int width, int height, std::vector<ScreenQuad>& quads) const {
  quads.clear();
  if (width <= 0 || height <= 0) return;
  // The projection's diagonal holds the horizontal and vertical scale, enough for directions
  // without a position.
  const float sx = view.projection[0][0], sy = view.projection[1][1];
  const Vec2 half(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
  for (const Star& star : stars_) {
    const float z = glm::dot(star.direction, view.forward);
    // Also keeps the divisions below away from zero.
    if (z <= 1e-3f) continue;  // behind the eye
    const float x = glm::dot(star.direction, view.right) / z * sx;
    const float y = glm::dot(star.direction, view.up) / z * sy;
    if (std::abs(x) > 1.0f || std::abs(y) > 1.0f) continue;  // off the picture
    // From -1..1 to pixels: x = 0.5 on a width of 800 gives 400 + 200 = 600.
    const Vec2 at = half + Vec2(x, y) * half;
    const float b = star.brightness;
    const Vec2 r(star.size * 0.5f);
    quads.push_back({at - r, at + r, Vec2(0.0f), Vec2(1.0f), platform::Color(b, b, b * 0.9f + 0.1f, 1.0f)});
  }
}

}  // namespace vessar::frontend
