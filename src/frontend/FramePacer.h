#pragma once
// How many logic frames of fixed length real time owes before the next picture. The game always
// advances in whole logic frames (1/60 s, as the headless runner does), so a seed and an input
// log play the same game in a window as without one. After a stall (a window drag, a slow
// machine) at most kMaxFramesPerPicture are played and the rest of the debt is dropped: the game
// slows down rather than spiralling into ever longer catch-ups.
namespace vessar::frontend {

class FramePacer {
 public:
  static constexpr double kFrameLength = 1.0 / 60.0;
  static constexpr int kMaxFramesPerPicture = 5;

  // Adds the real time since the last call; returns the logic frames to play now.
  int Owed(double realSeconds);
  // Real time owed but not yet played, below one frame after any call.
  double debt() const { return debt_; }

 private:
  double debt_ = 0.0;
};

}  // namespace vessar::frontend
