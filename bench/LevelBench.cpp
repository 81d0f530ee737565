// Whole levels played headless, as vessar-sim plays them: game seconds simulated per wall second
// on the demo level (authored waves until the base falls) and on the endless level once it has
// reached wave 50, when several generated waves of tough creeps walk at once.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "core/GameControl.h"
#include "game/GameComponents.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "waves/SpawnManager.h"

using namespace vessar;

namespace {

// One level, loaded from the assets, with the log silenced so that printing is not measured.
struct Level {
  explicit Level(const char* scene, std::uint64_t seed = 1) {
    // Like vessar-sim: $VESSAR_ASSETS names another resource folder.
    const char* folder = std::getenv("VESSAR_ASSETS");
    platform::Resources::SetRoot(folder && *folder ? folder : VESSAR_ASSETS);
    platform::RegisterEngineComponents();
    RegisterGameComponents();
    previousSink = platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
    engine = std::make_unique<platform::Engine>();
    engine->Seed(seed);
    scenes = std::make_unique<platform::SceneManager>(*engine);
    loaded = scenes->LoadNow(scene);
  }
  ~Level() {
    scenes.reset();
    engine.reset();
    platform::Log::SetSink(std::move(previousSink));
  }
  void Frame() { engine->Frame(platform::Engine::kDefaultFrameDelta); }

  platform::Log::Sink previousSink;
  std::unique_ptr<platform::Engine> engine;
  std::unique_ptr<platform::SceneManager> scenes;
  bool loaded = false;
};

// The demo level from its start to its end ("Level Lost" without towers).
void BM_DemoLevel(benchmark::State& state) {
  double gameSeconds = 0.0;
  long long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto level = std::make_unique<Level>("Vessar_Demo_FixedPath");
    if (!level->loaded) {
      state.SkipWithError("Vessar_Demo_FixedPath could not be loaded");
      return;
    }
    state.ResumeTiming();
    while (!GameControl::IsGameOver() && level->engine->time().time < 3600.0) {
      level->Frame();
      ++frames;
    }
    state.PauseTiming();  // the level's teardown is not play
    gameSeconds += level->engine->time().time;
    level.reset();
    state.ResumeTiming();
  }
  state.counters["gameSecondsPerWallSecond"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DemoLevel)->Unit(benchmark::kMillisecond);

// The endless level played to wave 50 (untimed, with life enough never to fall), then a minute
// of play from there.
void BM_EndlessLevelAtWave50(benchmark::State& state) {
  double gameSeconds = 0.0;
  double creepFrames = 0.0;  // creeps in play, summed over the timed frames
  double frames = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    auto level = std::make_unique<Level>("Infinite");
    if (!level->loaded || !GameControl::Instance() || !SpawnManager::Instance()) {
      state.SkipWithError("Infinite could not be loaded");
      return;
    }
    GameControl::Instance()->playerLife = 1 << 30;
    while (SpawnManager::GetCurrentWaveID() < 49) level->Frame();
    const double start = level->engine->time().time;
    state.ResumeTiming();
    while (level->engine->time().time < start + 60.0) {
      level->Frame();
      creepFrames += SpawnManager::GetActiveUnitCount();
      frames += 1.0;
    }
    state.PauseTiming();
    gameSeconds += level->engine->time().time - start;
    level.reset();
    state.ResumeTiming();
  }
  state.counters["gameSecondsPerWallSecond"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["creepsInPlay"] = frames > 0.0 ? creepFrames / frames : 0.0;  // on average
}
BENCHMARK(BM_EndlessLevelAtWave50)->Unit(benchmark::kMillisecond);

}  // namespace
