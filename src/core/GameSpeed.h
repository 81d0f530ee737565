#pragma once
// The player's speed control: 1x, 2x, 5x, 10x or 20x. A faster speed runs that many whole
// logic frames of the normal length per displayed frame, never a longer frame: routines, waits
// and fixed steps see exactly the time they see at 1x, so a run plays the same at every speed.
// The front end (the desktop loop, the headless runner) reads the multiple; the HUD sets it,
// and a restart or a new level puts it back to 1x, as it does the time scale.
// One setting for the process, as there is one player.
#include <array>
#include <string>

namespace vessar {

class GameSpeed {
 public:
  static constexpr std::array<int, 5> kMultiples{1, 2, 5, 10, 20};

  static int multiple() { return multiple_; }
  // Only the multiples above are speeds; any other is refused with a warning and changes nothing.
  static bool Set(int multiple);
  // The next faster speed, back to 1x after 20x; returns the new multiple.
  static int Next();
  // The label of the speed button: the speed the player sees, the multiple times the time
  // scale of fast-forward (1 when it is off): "1×", "20×", "2.5×" with fast-forward at 1×.
  static std::string Label(float fastForwardScale = 1.0f);

 private:
  static inline int multiple_ = 1;
};

}  // namespace vessar
