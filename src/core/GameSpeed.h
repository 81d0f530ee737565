#pragma once
// The player's speed control: 1x, 2x, 5x, 10x or 20x. A faster speed runs that many whole
// logic frames of the normal length per displayed frame, never a longer frame: routines, waits
// and fixed steps see exactly the time they see at 1x, so a run plays the same at every speed.
// The front end (the desktop loop, the headless runner) reads the multiple; the HUD sets it,
// and a restart or a new level puts it back to 1x, as it does the time scale.
// One setting per engine (its game context), read and set on the engine bound to the calling
// thread; without one the speed reads 1x and cannot be set (warned once per operation).
#include <array>
#include <source_location>
#include <string>

#include "core/GameContext.h"

namespace vessar {

class GameSpeed {
 public:
  static constexpr std::array<int, 5> kMultiples{1, 2, 5, 10, 20};

  static int multiple(std::source_location where = std::source_location::current()) {
    const GameContext* context = GameContext::Bound(where);
    return context ? context->gameSpeedMultiple : 1;
  }
  // Only the multiples above are speeds; any other is refused with a warning and changes nothing.
  static bool Set(int multiple, std::source_location where = std::source_location::current());
  // The next faster speed, back to 1x after 20x; returns the new multiple.
  static int Next(std::source_location where = std::source_location::current());
  // The label of the speed button: the speed the player sees, the multiple times the time
  // scale of fast-forward (1 when it is off): "1×", "20×", "2.5×" with fast-forward at 1×.
  static std::string Label(float fastForwardScale = 1.0f);
};

}  // namespace vessar
