// vessar: the desktop game. Plays a scene in a window, with the same run and report as vessar-sim.
#include <iostream>

#include "DesktopCommandLine.h"
#include "DesktopGame.h"

int main(int argc, char** argv) {
  using namespace vessar;
  const app::DesktopCommandLine line = app::ParseDesktopCommandLine(argc, argv);
  if (!line.play) {
    std::cout << line.out;
    std::cerr << line.err;
    return line.exitCode;
  }
  return app::RunDesktop(line.options, std::cout, std::cerr);
}
