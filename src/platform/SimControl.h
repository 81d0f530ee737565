#pragma once
// Lets the game end a headless run: the runner checks StopRequested() after every frame (the
// game's game-over calls RequestStop). Outside the runner nobody asks, and a request is harmless.
// The request is the engine's that is bound to the calling thread, so runs on several threads
// end each on their own.
#include <string>
#include <string_view>

namespace vessar::platform {

class SimControl {
 public:
  static void RequestStop(std::string_view reason = "stop requested");
  static bool StopRequested();
  // The reason given with the first request; "" when none was made.
  static const std::string& StopReason();
  // Forgets a request, for the start of a new run.
  static void Reset();
};

}  // namespace vessar::platform
