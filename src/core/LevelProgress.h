#pragma once
// The player's progress through the levels, kept in the engine's key-value store: which levels
// were cleared and the most life left when each was won. Written when a level ends, read by the
// main menu.
#include <string>

namespace vessar::platform {
class KeyValueStore;
}

namespace vessar {

class LevelProgress {
 public:
  // A won level is cleared; its best result is the most life ever left at the win. A loss
  // changes nothing.
  static void Record(platform::KeyValueStore& store, const std::string& scene, bool won, int lifeLeft);
  static bool IsCleared(const platform::KeyValueStore& store, const std::string& scene);
  // The most life left at a win, or -1 when the level was never cleared.
  static int BestLife(const platform::KeyValueStore& store, const std::string& scene);

  static std::string ClearedKey(const std::string& scene) { return "Vessar_Level_Cleared_" + scene; }
  static std::string BestLifeKey(const std::string& scene) { return "Vessar_Level_BestLife_" + scene; }
};

}  // namespace vessar
