#pragma once
// The automatic player: every half second of game time it looks at what a player sees
// (resources, the tiles the build check allows, towers, creeps, energy, perks) and answers with
// build-script actions, which the run plays as it plays a script. The policies and their rules
// are in docs/autoplay.md.
#include <string>
#include <vector>

#include "BuildScript.h"

namespace vessar::platform {
class Engine;
}

namespace vessar::sim {

class AutoPlayer {
 public:
  // Game seconds between two looks at the level; while game time stands still (the research
  // screen between levels pauses it), logic frames between two looks.
  static constexpr double kDecisionInterval = 0.5;
  static constexpr int kStillFramesPerLook = 30;

  // The policies there are, in the order --help lists them.
  static const std::vector<std::string>& Policies();

  // `policy` is one of Policies().
  explicit AutoPlayer(std::string policy);

  // The actions to take now (their time is left to the caller); none when it is not yet time to
  // look again.
  std::vector<BuildScript::Action> Decide(platform::Engine& engine, double now);

 private:
  std::vector<BuildScript::Action> Play(platform::Engine& engine);

  std::string policy_;
  // The first look comes after the level's first frames, as a player's first tap does: a wave
  // called before the spawn manager's first tick would start with no creeps made for it.
  double nextLook_ = kDecisionInterval;
  int lifeAtWaveStart_ = -1;  // life when the wave on the field began; -1 before the first
  int waveSeen_ = -1;
  int stillFrames_ = 0;  // logic frames in a row in which game time stood still
};

}  // namespace vessar::sim
