#pragma once
// What the main menu offers about a level left in play when the game last stopped: to resume it
// (Resume, Discard), or only a notice that its journal could not be resumed (OK). The program
// that keeps the journals puts it in the engine's state before the menu comes alive; the menu
// shows it once and clears it when the player answers.
#include <functional>
#include <string>

namespace vessar {

struct ResumeOffer {
  std::string level;   // the level's name as the menu shows it; "" with a notice alone
  std::string notice;  // why a journal was refused, and where it went
  std::function<void()> resume, discard;

  bool shown() const { return !level.empty() || !notice.empty(); }
};

}  // namespace vessar
