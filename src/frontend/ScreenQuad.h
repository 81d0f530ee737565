#pragma once
// A rectangle drawn over the 3D picture: text glyphs now, the user interface's images and labels
// later. Pixels with the origin at the bottom-left corner, as the engine's screen.
#include "platform/Math.h"

namespace vessar::frontend {

struct ScreenQuad {
  platform::Vec2 min;  // bottom-left corner, pixels
  platform::Vec2 max;  // top-right corner
  platform::Vec2 uvMin;
  platform::Vec2 uvMax;
  platform::Color color{1.0f};
};

}  // namespace vessar::frontend
