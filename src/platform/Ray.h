#pragma once
// A half-line in world space. Queries take any non-zero direction and normalise it themselves.
#include "platform/Math.h"

namespace vessar::platform {

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};

  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace vessar::platform
