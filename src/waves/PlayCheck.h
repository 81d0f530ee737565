#pragma once
// Play sanity of a level that loads clean but cannot play as meant: two database entries with one
// id (lookups take the first), a route that cannot cross a platform from the start, a path of no
// length. Each finding names its file, JSON pointer and reason, and says how to fix it. The
// content tools count the faults among them and exit 2; at level start every finding is only a
// warning in the log, and the level plays as the content says.
#include <string>
#include <vector>

namespace vessar::platform {
class Engine;
}  // namespace vessar::platform

namespace vessar {

struct PlayFinding {
  bool fault = false;  // a fault for the content tools; a warning at level start either way
  std::string text;    // "file: /json/pointer: reason; how to fix it"
};

class PlayCheck {
 public:
  // The findings on the level loaded in `engine`, whose platforms have their grids (the level
  // brought up); the tower and creep databases are read from the resource folder.
  static std::vector<PlayFinding> Run(platform::Engine& engine);
  // The level-start step: every finding as a warning line.
  static void LogWarnings(platform::Engine& engine);
};

}  // namespace vessar
