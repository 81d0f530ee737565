#include "SimRun.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <ostream>
#include <vector>

#include "BuildScript.h"
#include "FPSReporter.h"
#include "LevelReporter.h"
#include "OverviewCamera.h"
#include "game/GameComponents.h"
#include "core/GameSpeed.h"
#include "core/TextOverlay.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "ui/PauseMenuExtras.h"
#include "platform/Console.h"
#include "platform/EngineComponents.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SceneLoader.h"
#include "platform/SceneManager.h"
#include "platform/SimControl.h"

namespace vessar::sim {

using platform::Engine;
using platform::LogLevel;
using platform::SceneObject;

// Counts scene objects (templates aside) that appear and disappear between frames, from the
// engine's tally kept as objects come and go: an object made and destroyed between two counts
// is never seen, as a look at the objects alive at each count would not see it.
class ObjectCensus {
 public:
  void Count(Engine& engine) {
    const Engine::ObjectTally& tally = engine.objectTally();
    created_ += static_cast<long long>(tally.made - made_ - tally.unseen);
    destroyed_ += static_cast<long long>(tally.destroyed - destroyedSeen_ - tally.unseen);
    made_ = tally.made;
    destroyedSeen_ = tally.destroyed;
    alive_ = static_cast<long long>(tally.made - tally.destroyed);
    engine.BeginObjectSpan();
  }
  long long created() const { return created_; }
  long long destroyed() const { return destroyed_; }
  long long alive() const { return alive_; }

 private:
  std::uint64_t made_ = 0;           // the tally's counts at the last count
  std::uint64_t destroyedSeen_ = 0;
  long long created_ = 0;
  long long destroyed_ = 0;
  long long alive_ = 0;
};

namespace {

// These names are also the keys by which Finish counts the log lines, so the two must change
// together.
const char* KindOf(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "log";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "log";
}

// Game time stands still for this many frames in a row (time scale 0, a menu waiting for a
// player): nothing more will happen in a headless run.
constexpr int kStillFramesToEnd = 600;

}  // namespace

SimSession::SimSession(SimOptions options) : options_(std::move(options)) {}

SimSession::~SimSession() {
  // The sink writes into this session: hand logging back before anything here goes. The level
  // and the scenes go before the engine they watch.
  if (sinkSet_) platform::Log::SetSink(std::move(previousSink_));
  if (consoleSet_) platform::Console::SetSink(std::move(previousConsole_));
  if (floatingTextPanel_) TextOverlay::onTextOverlayE().Unsubscribe(floatingTextPanel_);
  level_.reset();
  fps_.reset();
  scenes_.reset();
  engine_.reset();
}

bool SimSession::Start(std::ostream& out, std::ostream& err) {
  err_ = &err;
  if (!options_.replay.empty()) {
    std::string error;
    if (!replayLog_.Load(options_.replay, error)) {
      err << options_.program << ": " << error << "\n";
      return false;
    }
    if (replayLog_.cut)
      err << options_.program << ": " << options_.replay << ": the log has no end line (its recording was cut short); "
          << "playing the " << replayLog_.endFrame << " frames it reached\n";
    options_.scene = replayLog_.scene;
    options_.seed = replayLog_.seed;
    replay_.emplace(replayLog_);
  }
  if (!options_.build.empty()) {
    buildScript_ = std::make_unique<BuildScript>();
    std::string error;
    if (!buildScript_->Load(options_.build, error)) {
      err << options_.program << ": " << error << "\n";
      return false;
    }
  }
  if (!options_.record.empty()) {
    if (!recording_.Open(options_.record, options_.scene, options_.seed)) {
      err << options_.program << ": " << recording_.error() << "\n";
      return false;
    }
    SayRecordingFault();
  }

  platform::Resources::SetRoot(options_.assets);
  // The component tables are the process's: filled once, before any run reads them, so runs
  // started on several threads at once never write them while another reads.
  static std::once_flag registered;
  std::call_once(registered, [] {
    platform::RegisterEngineComponents();
    RegisterGameComponents();
  });

  // The game's own console lines would break the report on stdout.
  consoleSet_ = true;
  previousConsole_ = platform::Console::SetSink([&err](std::string_view text) { err << text << '\n'; });
  engine_ = std::make_unique<Engine>();
  platform::SimControl::Reset();  // the engine's own request: a new engine has none yet
  engine_->Seed(options_.seed);
  // Opened before the report listens: what the store has to say goes to the console on start,
  // and a report never depends on the files of whoever runs it.
  if (options_.playerStore)
    engine_->SetStore(platform::OpenPersistentStore("vessar"));
  else if (!options_.saveDir.empty())
    engine_->SetStore(platform::OpenStoreIn(options_.saveDir));
  sinkSet_ = true;
  previousSink_ = platform::Log::SetSink([this](LogLevel level, std::string_view text) {
    report_.Add(engine_->time().time, KindOf(level), std::string(text));
    if (level == LogLevel::Error) errors_.emplace_back(text);
  });
  level_ = std::make_unique<LevelReporter>(*engine_, report_);
  fps_ = std::make_unique<FPSReporter>(*engine_, report_);
  if (options_.floatingTexts)
    floatingTextPanel_ = TextOverlay::onTextOverlayE().Subscribe([this](const TextOverlay&) { ++floatingTexts_; });
  scenes_ = std::make_unique<platform::SceneManager>(*engine_);
  scenes_->onLoad = [this](const std::string& name, bool loaded) {
    report_.Add(engine_->time().time, "scene", loaded ? "loaded " + name : "could not load " + name,
                Json{{"scene", name}, {"loaded", loaded}});
    if (loaded) AddOverviewCameraIfMissing(*engine_);
    // The desktop game's menus, and a desktop log replayed here: the same objects, the same game.
    if (loaded && (options_.desktopMenus || replay_)) PauseMenuExtras::Attach(*engine_, options_.onFullscreen);
    if (watch.loaded) watch.loaded(name, loaded);
  };
  scenes_->beforeActivate = [this](const std::string& name) {
    if (watch.beforeActivate) watch.beforeActivate(name);
  };
  if (!scenes_->LoadNow(options_.scene)) {
    err << options_.program << ": scene '" << options_.scene << "' could not be loaded from "
        << platform::Resources::FileLabel(platform::SceneLoader::ResourceName(options_.scene)) << ":\n";
    for (const std::string& line : errors_) err << "  " << line << "\n";
    return false;
  }
  census_ = std::make_unique<ObjectCensus>();
  census_->Count(*engine_);
  report_.Begin(out, options_.report);
  return true;
}

void SimSession::Queue(const platform::InputEvent& event) {
  // During a replay live input is dropped, leaving the log as the one source of input events.
  if (!replay_) pending_.push_back(event);
}

void SimSession::End(const std::string& reason) {
  // The first reason stands; later calls change nothing.
  if (over()) return;
  endReason_ = reason;
  report_.Add(engine_->time().time, "end", endReason_);
}

bool SimSession::Step() {
  if (over()) return false;
  if (engine_->quitRequested()) {
    End("player quit");
    return false;
  }
  if (platform::SimControl::StopRequested() && options_.endAtResult && !replay_) {
    End(platform::SimControl::StopReason());
    return false;
  }
  if (engine_->time().time >= options_.seconds - 1e-9) {
    End("time limit");
    return false;
  }
  if (replay_ && replay_->Finished(frames_)) {
    End("input log ended");
    return false;
  }
  if (replay_) replay_->ApplyFrame(frames_, engine_->input(), engine_->screen(), watch.input);
  for (const platform::InputEvent& event : pending_) {
    ApplyInputEvent(event, engine_->input(), engine_->screen());
    recording_.Add(frames_, event);
    if (watch.input) watch.input(frames_, event);
  }
  pending_.clear();
  if (buildScript_) buildScript_->Play(*engine_, engine_->time().time, report_);

  engine_->Frame(Engine::kDefaultFrameDelta);
  ++frames_;
  census_->Count(*engine_);
  recording_.Played(frames_);
  SayRecordingFault();
  stillFrames_ = engine_->time().frameDelta > 0.0f ? 0 : stillFrames_ + 1;
  // A log goes on through any pause: it was played, and it says when it ends.
  if (options_.endWhenTimeStands && !replay_ && stillFrames_ >= kStillFramesToEnd)
    End("game time stopped (time scale 0)");
  return true;
}

// A recording that fails is said at once, so that a player hears of it while playing; the run
// plays on, and its exit code says that the log is incomplete.
void SimSession::SayRecordingFault() {
  if (!recording_.failed() || recordingFaultSaid_) return;
  recordingFaultSaid_ = true;
  *err_ << options_.program << ": " << recording_.error() << "; the recording stops here\n";
}

int SimSession::Finish() {
  // A stop asked for in the last frame played still names the reason.
  if (!over()) End(platform::SimControl::StopRequested() ? platform::SimControl::StopReason() : "time limit");
  int exitCode = kExitOk;
  if (!options_.record.empty()) {
    recording_.Close(frames_);
    SayRecordingFault();
    if (recording_.failed()) exitCode = kExitRecordFault;
  }

  report_.SetSummary("scene", scenes_->loadedSceneName());
  level_->Summarize(report_);
  report_.SetSummary("seed", options_.seed);
  report_.SetSummary("end", endReason_);
  report_.SetSummary("frames", frames_);
  report_.SetSummary("gameSeconds", std::round(engine_->time().time * 1e6) / 1e6);
  report_.SetSummary("fixedSteps", engine_->time().fixedStepCount);
  report_.SetSummary("objectsCreated", census_->created());
  report_.SetSummary("objectsDestroyed", census_->destroyed());
  report_.SetSummary("objectsAlive", census_->alive());
  report_.SetSummary("logLines", Json{{"info", report_.Count("log")},
                                      {"warning", report_.Count("warning")},
                                      {"error", report_.Count("error")}});
  if (options_.floatingTexts) {
    report_.SetSummary("floatingTexts", floatingTexts_);
    TextOverlay::onTextOverlayE().Unsubscribe(floatingTextPanel_);
    floatingTextPanel_ = 0;
  }
  platform::Log::SetSink(std::move(previousSink_));
  sinkSet_ = false;

  report_.End();
  return exitCode;
}

// Speed changes how many frames are played per call, not how long a frame is. At speed 5 up to
// five are played; if the run ends after two, the result is 2, and 0 means there was nothing left
// to play.
int SimSession::StepDisplayed() {
  const int owed = GameSpeed::multiple();
  int played = 0;
  while (played < owed && Step()) ++played;
  return played;
}

int RunSim(const SimOptions& options, std::ostream& out, std::ostream& err) {
  SimSession session(options);
  const auto& speeds = GameSpeed::kMultiples;
  if (std::find(speeds.begin(), speeds.end(), options.speed) == speeds.end()) {
    err << options.program << ": --speed " << options.speed << " is not one of 1, 2, 5, 10, 20\n";
    return kExitStartupFault;
  }
  if (!session.Start(out, err)) return kExitStartupFault;
  GameSpeed::Set(options.speed);  // the speed is the session's engine's
  while (session.StepDisplayed() > 0) {
  }
  return session.Finish();
}

}  // namespace vessar::sim
