/*
 * Moves a part down and back by the absolute value of a sine of game time.
 */
#include "presentation/RscTowerPump.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Transform.h"

namespace vessar {

void RscTowerPump::DescribeFields(platform::FieldList<RscTowerPump>& f) {
  f.Add("speed", &RscTowerPump::speed, "pumping speed");
  f.Add("mag", &RscTowerPump::mag, "how far the part goes down, world units");
}

void RscTowerPump::OnFirstTick() { origin = transform().localPosition(); }

void RscTowerPump::OnFrame() {
  const float down = mag * std::abs(std::sin(static_cast<float>(engine().time().time) * speed));
  // Worked out from origin each frame, so errors never add up; mag 1 and a sine of -0.5 give 0.5
  // down.
  transform().SetLocalPosition(origin - platform::Vec3(0.0f, down, 0.0f));
}

}  // namespace vessar
