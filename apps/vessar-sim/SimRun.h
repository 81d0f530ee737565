#pragma once
// One run of a level: loads a scene, plays it in logic frames of 1/60 s for a number of game
// seconds or until the game asks to stop (platform/SimControl), and fills a report. The headless
// runner plays it at full speed; the desktop game steps it as real time passes. Input given by a
// player is recorded to an input log on request, written as play goes, and a log can be replayed
// instead. The report is written as the run goes too; the session keeps only counts.
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <memory>
#include <optional>
#include <functional>
#include <string>
#include <vector>

#include "SimReport.h"
#include "platform/Console.h"
#include "platform/InputLog.h"
#include "platform/Log.h"

namespace vessar::platform {
class Engine;
class SceneManager;
}  // namespace vessar::platform

namespace vessar::sim {

class BuildScript;
class FPSReporter;
class LevelReporter;
class ObjectCensus;

struct SimOptions {
  std::string program = "vessar-sim";  // names the program in its messages
  std::string scene;
  std::string assets;  // the resource folder
  std::uint64_t seed = 1;
  double seconds = 600.0;
  std::string report = "text";  // or "json"
  std::string record;           // input log to write as play goes; "" records nothing
  std::string replay;           // input log to play (its scene and seed replace the options')
  // Headless, a game whose time stands still will never go on; a window waits for its player,
  // and a replayed log plays through its pauses to its end.
  bool endWhenTimeStands = true;
  // Headless, the level's result ends the run; a window plays on, so that the player sees the
  // game-over screen and picks the next level, a restart or the menu. A replayed log always
  // plays to its end, which may lie past a result.
  bool endAtResult = true;
  // Listen to floating combat numbers as the desktop game's panel does, and count them in the
  // summary; the play is the same either way.
  bool floatingTexts = false;
  std::string build;  // a build script of timed player actions; "" plays none
  // The speed control's multiple (1, 2, 5, 10, 20): logic frames per displayed frame.
  int speed = 1;
  // The key-value store for progress and settings: the player's own (the desktop game), else
  // one in `saveDir`, else one in memory, so that a seeded run never reads a player's files.
  bool playerStore = false;
  std::string saveDir;
  // The desktop game's additions to a level's pause menu (its settings panel behind Options, and
  // Quit); a replayed log gets them too, as the game it was recorded in had them.
  bool desktopMenus = false;
  std::function<void(bool)> onFullscreen;  // the settings panel's fullscreen switch
};

// Exit codes of the runner.
inline constexpr int kExitOk = 0;
inline constexpr int kExitStartupFault = 2;
// The input log of --record could not be written (a full disk): the run was played, its log is
// incomplete.
inline constexpr int kExitRecordFault = 4;

class SimSession {
 public:
  explicit SimSession(SimOptions options);
  ~SimSession();
  SimSession(const SimSession&) = delete;
  SimSession& operator=(const SimSession&) = delete;

  // Loads the scene; false on a start-up fault (bad log, a recording that cannot be created, a
  // scene that cannot load), written to err. From then on the report goes to `out` as the run
  // goes, and a fault of the recording to `err` when it happens.
  bool Start(std::ostream& out, std::ostream& err);
  // Queues a player's input for the next logic frame; ignored while replaying a log.
  void Queue(const platform::InputEvent& event);
  // Plays one logic frame; false (and nothing played) once the run is over.
  bool Step();
  // One displayed frame: as many logic frames as the speed control asks (fewer when the run ends
  // among them); returns how many were played.
  int StepDisplayed();
  bool over() const { return !endReason_.empty(); }
  // Ends the run for a reason of the front end ("window closed") unless it has ended already.
  void End(const std::string& reason);
  // Ends the run if need be, closes the recorded log, prints the report's summary; returns the
  // exit code.
  int Finish();

  // What a keeper of the level in play (the desktop game's journal) is told; set before Start.
  struct Watch {
    // A scene loaded and about to come alive, the old one gone.
    std::function<void(const std::string& scene)> beforeActivate;
    // A scene loaded (after the session's own handling), or could not be.
    std::function<void(const std::string& scene, bool loaded)> loaded;
    // An input the session queues before logic frame `frame` (the player's, or a replayed log's).
    std::function<void(std::int64_t frame, const platform::InputEvent& event)> input;
  };
  Watch watch;

  platform::Engine& engine() { return *engine_; }
  const SimOptions& options() const { return options_; }
  std::int64_t frames() const { return frames_; }
  const std::string& endReason() const { return endReason_; }

 private:
  SimOptions options_;
  SimReport report_;
  std::unique_ptr<platform::Engine> engine_;
  std::unique_ptr<platform::SceneManager> scenes_;
  std::unique_ptr<LevelReporter> level_;
  std::unique_ptr<FPSReporter> fps_;
  std::unique_ptr<ObjectCensus> census_;
  std::unique_ptr<BuildScript> buildScript_;
  std::vector<std::string> errors_;
  platform::Log::Sink previousSink_;
  bool sinkSet_ = false;
  platform::Console::Sink previousConsole_;
  bool consoleSet_ = false;
  long long floatingTexts_ = 0;
  std::uint64_t floatingTextPanel_ = 0;  // subscription token while --floating-texts counts

  void SayRecordingFault();

  std::ostream* err_ = nullptr;
  platform::InputLogWriter recording_;
  bool recordingFaultSaid_ = false;
  platform::InputLog replayLog_;
  std::optional<platform::InputReplay> replay_;
  std::vector<platform::InputEvent> pending_;

  std::int64_t frames_ = 0;
  int stillFrames_ = 0;
  std::string endReason_;
};

// The headless run: plays the session at full speed; the report goes to `out`, start-up faults
// to `err`. Returns the exit code.
int RunSim(const SimOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vessar::sim
