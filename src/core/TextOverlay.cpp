#include "core/TextOverlay.h"

#include <utility>

#include "platform/Random.h"

namespace vessar {
namespace {

platform::Vec3 Scattered(const platform::Vec3& p) {
  auto& random = platform::Random::Global();
  const float x = random.Range(-TextOverlay::kScatter, TextOverlay::kScatter);
  const float y = random.Range(-TextOverlay::kScatter, TextOverlay::kScatter);
  const float z = random.Range(-TextOverlay::kScatter, TextOverlay::kScatter);
  return p + platform::Vec3(x, y, z);
}

}  // namespace

TextOverlay::TextOverlay(const platform::Vec3& p, std::string m, float s)
    : pos(Scattered(p)), msg(std::move(m)), scale(s) {
  onTextOverlayE.Publish(*this);
}

TextOverlay::TextOverlay(const platform::Vec3& p, std::string m, const platform::Color& col, float s)
    : pos(Scattered(p)), msg(std::move(m)), scale(s), color(col), useColor(true) {
  onTextOverlayE.Publish(*this);
}

}  // namespace vessar
