#pragma once
// Keeps the journal of the level a session plays (platform/Journal): begun when a level comes
// alive, fed every input the session queues, removed when the level is won, lost or left for a
// scene without a game (the menu). And resumes one: loads its level, gives the engine back the
// timeline the level started from, replays the journal's input logic frame by logic frame without
// drawing, then hands the level to the player paused.
#include <cstdint>
#include <string>

#include "platform/InputLog.h"
#include "platform/Journal.h"
#include "platform/Screen.h"

namespace vessar::sim {

class SimSession;

class LevelJournal {
 public:
  // Watches the session's scenes and input; before the session starts.
  LevelJournal(SimSession& session, platform::Journal& journal);
  LevelJournal(const LevelJournal&) = delete;
  LevelJournal& operator=(const LevelJournal&) = delete;

  // The session has started (a level it opened with is journalled from its frame 0).
  void Started();
  // After each logic frame the session plays.
  void AfterStep();

  // Loads the journal's level at the end of the next logic frame; Replay then plays it up.
  void RequestResume(platform::InputLog log);
  // The resumed level is alive and waits for Replay.
  bool readyToReplay() const { return replayReady_; }
  // Plays the journal's frames at once; returns the logic frames played.
  std::int64_t Replay();
  // Gives the level to the player: in this window's screen, paused (by input, so that the journal
  // of the resumed level holds the pause too).
  void HandOver();

  // The level frames the journal holds so far; 0 when no level is journalled.
  std::int64_t levelFrames() const;
  const std::string& levelScene() const { return scene_; }

 private:
  void BeforeActivate(const std::string& scene);
  void Loaded(const std::string& scene, bool loaded);
  void Step();  // one logic frame of the replay, with what comes after it

  SimSession& session_;
  platform::Journal& journal_;
  bool started_ = false;
  platform::Timeline timeline_;  // of the scene that is coming alive
  std::int64_t levelStart_ = 0;  // the session's frame that is the level's frame 0
  std::string scene_;            // the level journalled; "" none
  platform::InputLog resume_;    // the journal being resumed
  bool resumeAsked_ = false, replayReady_ = false;
  platform::Screen window_;  // the screen the resume found, given back after the replay
};

}  // namespace vessar::sim
