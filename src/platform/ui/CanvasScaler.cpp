/*
 * Computes the pixels per canvas unit for each scaling mode, passing divisors and results through
 * Positive so that division and logarithms stay defined.
 */
#include "platform/ui/CanvasScaler.h"

#include <cmath>

#include "platform/Screen.h"

namespace vessar::platform {
namespace {

constexpr float kMinFactor = 1e-4f;

// NaN, infinity, zero and negative values all become kMinFactor.
float Positive(float f) { return std::isfinite(f) && f > kMinFactor ? f : kMinFactor; }

}  // namespace

void CanvasScaler::DescribeFields(FieldList<CanvasScaler>& f) {
  f.Add("mode", &CanvasScaler::mode, "how interface units map to pixels");
  f.Add("scaleFactor", &CanvasScaler::scaleFactor, "pixels per unit in constant pixel size mode");
  f.Add("referenceResolution", &CanvasScaler::referenceResolution, "the screen size the layout was made for");
  f.Add("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight, "0 follows the width, 1 the height, between blends them");
  f.Add("referenceDpi", &CanvasScaler::referenceDpi, "the pixel density the layout was made for (constant physical size)");
}

float CanvasScaler::FactorFor(const Screen& screen) const {
  switch (mode) {
    case ScaleMode::ConstantPixelSize: return Positive(scaleFactor);
    case ScaleMode::ScaleWithScreenSize: {
      const float w = Positive(static_cast<float>(screen.width) / Positive(referenceResolution.x));
      const float h = Positive(static_cast<float>(screen.height) / Positive(referenceResolution.y));
      // A blend in log space, so that halfway between a 2x and a 0.5x screen is 1x.
      const float match = glm::clamp(matchWidthOrHeight, 0.0f, 1.0f);
      // With a 1600x300 screen, an 800x600 reference and match 0.25, w is 2 and h is 0.5; the logs
      // 1 and -1 blend to 0.75 - 0.25 = 0.5, and 2^0.5 gives about 1.41.
      return Positive(std::exp2(std::log2(w) * (1.0f - match) + std::log2(h) * match));
    }
    case ScaleMode::ConstantPhysicalSize: return Positive(screen.dpi / Positive(referenceDpi));
  }
  // Reached only by a mode value outside the enum.
  return 1.0f;
}

}  // namespace vessar::platform
