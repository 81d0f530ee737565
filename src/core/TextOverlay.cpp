/*
 * Completes a combat-text record inside its constructor: the position is scattered first and the
 * record published last, so handlers receive it with every field set.
 */
#include "core/TextOverlay.h"

#include <utility>

namespace vessar {
namespace {

platform::Vec3 Scattered(platform::Random& random, const platform::Vec3& p) {
  // Separate statements fix the draw order; as arguments of one call, their evaluation order would
  // be unspecified.
  const float x = random.Range(-TextOverlay::kScatter, TextOverlay::kScatter);
  const float y = random.Range(-TextOverlay::kScatter, TextOverlay::kScatter);
  const float z = random.Range(-TextOverlay::kScatter, TextOverlay::kScatter);
  return p + platform::Vec3(x, y, z);
}

}  // namespace

TextOverlay::TextOverlay(platform::Random& scatter, const platform::Vec3& p, std::string m, float s)
    : pos(p), msg(std::move(m)), scale(s) {
  // Without listeners, pos keeps the exact point p.
  if (onTextOverlayE().Empty()) return;
  pos = Scattered(scatter, p);
  onTextOverlayE().Publish(*this);
}

TextOverlay::TextOverlay(platform::Random& scatter, const platform::Vec3& p, std::string m,
                         const platform::Color& col, float s)
    : pos(p), msg(std::move(m)), scale(s), color(col), useColor(true) {
  if (onTextOverlayE().Empty()) return;
  pos = Scattered(scatter, p);
  onTextOverlayE().Publish(*this);
}

}  // namespace vessar
