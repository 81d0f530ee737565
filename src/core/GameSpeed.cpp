#include "core/GameSpeed.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/Log.h"

namespace vessar {

bool GameSpeed::Set(int multiple) {
  if (std::find(kMultiples.begin(), kMultiples.end(), multiple) == kMultiples.end()) {
    platform::Log::Warning(fmt::format("GameSpeed: {} is not a speed (1, 2, 5, 10 or 20); the speed stays {}",
                                       multiple, multiple_));
    return false;
  }
  multiple_ = multiple;
  return true;
}

int GameSpeed::Next() {
  const auto it = std::find(kMultiples.begin(), kMultiples.end(), multiple_);
  multiple_ = (it == kMultiples.end() || it + 1 == kMultiples.end()) ? kMultiples.front() : *(it + 1);
  return multiple_;
}

std::string GameSpeed::Label(float fastForwardScale) {
  const float speed = static_cast<float>(multiple_) * (fastForwardScale > 0.0f ? fastForwardScale : 1.0f);
  return fmt::format("{:g}\u00d7", speed);
}

}  // namespace vessar
