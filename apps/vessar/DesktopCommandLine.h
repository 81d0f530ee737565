#pragma once
// The desktop game's command line read into its options, with nothing done yet: no window
// opened, no file written, nothing printed. main acts on it; a fuzzer can call it at will.
#include <string>

#include "DesktopGame.h"

namespace vessar::app {

struct DesktopCommandLine {
  bool play = false;  // false: end at once with `exitCode`, after printing `out` and `err`
  DesktopOptions options;
  int exitCode = 0;
  std::string out;  // for stdout (the help)
  std::string err;  // for stderr (what is wrong)
};

// argv[0] is the program's name, as main receives it.
DesktopCommandLine ParseDesktopCommandLine(int argc, const char* const* argv);

}  // namespace vessar::app
