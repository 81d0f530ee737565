/*
 * Gives the stored blur size within its limits, reading NaN, which clamping would let through, as
 * 0.
 */
#include "platform/ScreenBlur.h"

#include <cmath>

#include "platform/Math.h"

namespace vessar::platform {

float ScreenBlur::blurSize() const { return std::isnan(blurSize_) ? 0.0f : glm::clamp(blurSize_, 0.0f, kMaxSize); }

}  // namespace vessar::platform
