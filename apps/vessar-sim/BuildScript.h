#pragma once
// A player's actions at set game times, for playing a maze level headless. One action a line:
//   <seconds> build <tower index> <x> <z>
//   <seconds> sell <x> <z>
//   <seconds> upgrade <x> <z>
//   <seconds> next-wave
//   <seconds> ability <list position> at <x>,<z>
//   <seconds> buy perk <perk ID>
// Blank lines and lines starting with '#' are skipped. Each action is reported with its refusal
// text, if any, and every platform sub-path's route length afterwards.
#include <string>
#include <vector>

#include "SimReport.h"

namespace vessar::platform {
class Engine;
}

namespace vessar::sim {

class BuildScript {
 public:
  struct Action {
    double time = 0.0;
    std::string verb;
    int tower = 0;  // the tower index, ability position or perk ID
    float x = 0.0f;
    float z = 0.0f;
    int line = 0;
  };

  // False with `error` naming the file and line of the first bad line.
  bool Load(const std::string& file, std::string& error);
  // Appends an action decided during play (the automatic player's); it plays at the next Play
  // due by its time. Times never go back: an earlier one is taken as the last one's.
  void Add(Action action);
  // The action as a script line that Load reads back to the same action.
  static std::string Line(const Action& action);
  // Plays the actions that are due by game time `now`.
  void Play(platform::Engine& engine, double now, SimReport& report);
  bool done() const { return next_ >= actions_.size(); }

 private:
  std::string Run(platform::Engine& engine, const Action& action);

  std::vector<Action> actions_;
  std::size_t next_ = 0;
};

}  // namespace vessar::sim
