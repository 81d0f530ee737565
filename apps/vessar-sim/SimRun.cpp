#include "SimRun.h"

#include <cmath>
#include <ostream>
#include <vector>

#include "LevelReporter.h"
#include "core/GameComponents.h"
#include "core/TextOverlay.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SceneLoader.h"
#include "platform/SceneManager.h"
#include "platform/SimControl.h"

namespace vessar::sim {
namespace {

using platform::Engine;
using platform::LogLevel;
using platform::Ref;
using platform::SceneObject;

// Counts scene objects (templates aside) that appear and disappear between frames. Objects are
// kept in creation order, so those alive now are the survivors of the last count plus new ones.
class ObjectCensus {
 public:
  void Count(const Engine& engine) {
    std::size_t survivors = 0;
    for (const Ref<SceneObject>& seen : seen_) {
      if (seen) {
        ++survivors;
      } else {
        ++destroyed_;
      }
    }
    std::vector<Ref<SceneObject>> now;
    now.reserve(seen_.size());
    for (const auto& object : engine.objects())
      if (object->IsAlive() && !object->isTemplate()) now.emplace_back(object.get());
    created_ += static_cast<long long>(now.size() - survivors);
    seen_ = std::move(now);
  }
  long long created() const { return created_; }
  long long destroyed() const { return destroyed_; }
  long long alive() const { return static_cast<long long>(seen_.size()); }

 private:
  std::vector<Ref<SceneObject>> seen_;
  long long created_ = 0;
  long long destroyed_ = 0;
};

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

int RunSim(const SimOptions& options, std::ostream& out, std::ostream& err) {
  platform::Resources::SetRoot(options.assets);
  platform::RegisterEngineComponents();
  RegisterGameComponents();
  platform::SimControl::Reset();

  SimReport report;
  Engine engine;
  engine.Seed(options.seed);
  std::vector<std::string> errors;
  auto previousSink = platform::Log::SetSink([&](LogLevel level, std::string_view text) {
    report.Add(engine.time().time, KindOf(level), std::string(text));
    if (level == LogLevel::Error) errors.emplace_back(text);
  });

  LevelReporter level(engine, report);
  long long floatingTexts = 0;
  platform::Event<void(const TextOverlay&)>::Token panel = 0;
  if (options.floatingTexts)
    panel = TextOverlay::onTextOverlayE.Subscribe([&floatingTexts](const TextOverlay&) { ++floatingTexts; });
  platform::SceneManager scenes(engine);
  scenes.onLoad = [&](const std::string& name, bool loaded) {
    report.Add(engine.time().time, "scene", loaded ? "loaded " + name : "could not load " + name,
               Json{{"scene", name}, {"loaded", loaded}});
  };
  if (!scenes.LoadNow(options.scene)) {
    platform::Log::SetSink(std::move(previousSink));
    err << "vessar-sim: scene '" << options.scene << "' could not be loaded from "
        << platform::Resources::FileLabel(platform::SceneLoader::ResourceName(options.scene)) << ":\n";
    for (const std::string& line : errors) err << "  " << line << "\n";
    return kExitStartupFault;
  }

  ObjectCensus census;
  census.Count(engine);
  long long frames = 0;
  int stillFrames = 0;
  std::string endReason = "time limit";
  while (engine.time().time < options.seconds - 1e-9) {
    if (platform::SimControl::StopRequested()) {
      endReason = platform::SimControl::StopReason();
      break;
    }
    engine.Frame(Engine::kDefaultFrameDelta);
    ++frames;
    census.Count(engine);
    stillFrames = engine.time().frameDelta > 0.0f ? 0 : stillFrames + 1;
    if (stillFrames >= kStillFramesToEnd) {
      endReason = "game time stopped (time scale 0)";
      break;
    }
  }
  if (endReason == "time limit" && platform::SimControl::StopRequested())
    endReason = platform::SimControl::StopReason();
  report.Add(engine.time().time, "end", endReason);

  report.SetSummary("scene", scenes.loadedSceneName());
  level.Summarize(report);
  report.SetSummary("seed", options.seed);
  report.SetSummary("end", endReason);
  report.SetSummary("frames", frames);
  report.SetSummary("gameSeconds", std::round(engine.time().time * 1e6) / 1e6);
  report.SetSummary("fixedSteps", engine.time().fixedStepCount);
  report.SetSummary("objectsCreated", census.created());
  report.SetSummary("objectsDestroyed", census.destroyed());
  report.SetSummary("objectsAlive", census.alive());
  report.SetSummary("logLines", Json{{"info", report.Count("log")},
                                     {"warning", report.Count("warning")},
                                     {"error", report.Count("error")}});
  if (options.floatingTexts) {
    report.SetSummary("floatingTexts", floatingTexts);
    TextOverlay::onTextOverlayE.Unsubscribe(panel);
  }
  platform::Log::SetSink(std::move(previousSink));

  if (options.report == "json") {
    out << report.ToJson().dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
  } else {
    out << report.Text();
  }
  return kExitOk;
}

}  // namespace vessar::sim
