#pragma once
// The desktop game's loop: SDL events in, logic frames of the shared run out, one picture per
// pass. Real time decides how many logic frames a picture owes (frontend/FramePacer); the game
// itself only ever sees whole 1/60 s frames, as in the headless runner.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "SimRun.h"
#include "frontend/Window.h"

namespace vessar::app {

struct DesktopOptions {
  sim::SimOptions run;
  frontend::WindowOptions window;
  std::string screenshot;  // PNG written when the game time reaches `after`, then the game ends
  double after = 0.0;      // game seconds
  std::int64_t pictures = 0;  // end after this many pictures; 0: play until the window is closed
  bool debugOverlay = false;  // start with the debug overlay shown
  // Keep the journal of the level in play and offer to resume one also in a scripted run
  // (--replay, --screenshot, --frames, --seconds, --build), which keeps none by default.
  bool journal = false;
};

// Exit codes: 0 played, 2 start-up fault (arguments, content, input log), 3 no window or no GL.
inline constexpr int kExitNoDisplay = 3;

int RunDesktop(const DesktopOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vessar::app
