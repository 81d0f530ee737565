/*
 * Validates, steps and formats the speed multiple in the bound engine's context; Set and Next
 * write it through a reference.
 */
#include "core/GameSpeed.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/Log.h"

namespace vessar {

bool GameSpeed::Set(int multiple, std::source_location where) {
  GameContext* context = GameContext::Bound(where);
  if (!context) return false;
  int& speed = context->gameSpeedMultiple;
  if (std::find(kMultiples.begin(), kMultiples.end(), multiple) == kMultiples.end()) {
    platform::Log::Warning(fmt::format("GameSpeed: {} is not a speed (1, 2, 5, 10 or 20); the speed stays {}",
                                       multiple, speed));
    return false;
  }
  speed = multiple;
  return true;
}

int GameSpeed::Next(std::source_location where) {
  GameContext* context = GameContext::Bound(where);
  if (!context) return 1;
  int& speed = context->gameSpeedMultiple;
  const auto it = std::find(kMultiples.begin(), kMultiples.end(), speed);
  // The check for a missing speed comes first, so the end iterator is never advanced: 5 gives 10,
  // 20 gives 1.
  speed = (it == kMultiples.end() || it + 1 == kMultiples.end()) ? kMultiples.front() : *(it + 1);
  return speed;
}

std::string GameSpeed::Label(float fastForwardScale) {
  // Multiple 2 with scale 2.5 shows 5; a scale of zero or below counts as 1.
  const float speed = static_cast<float>(multiple()) * (fastForwardScale > 0.0f ? fastForwardScale : 1.0f);
  return fmt::format("{:g}\u00d7", speed);
}

}  // namespace vessar
