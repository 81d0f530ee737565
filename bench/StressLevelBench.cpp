// The stress level (bench/StressLevel.h): 20,000 content creeps in play and 1,000 towers firing.
// Once every creep is in play, ten game seconds of logic frames are timed one by one, headless
// (Arg 0) and with the level interface (Arg 1): the mean and 99th percentile of a frame, heap
// allocations per frame and the memory the level holds per creep; and the same ten seconds
// played by vessar-sim's session, report, census and all, as a real-time factor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <vector>

#include "AllocationCounter.h"
#include "SimRun.h"
#include "StressLevel.h"
#include "game/GameComponents.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "waves/SpawnManager.h"

using namespace vessar;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kSteadyFrames = 600;  // ten game seconds of 1/60 s frames
constexpr int kMostWarmUpFrames = 1200;

double ResidentBytes() {
  long pages = 0, resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * 4096.0;
}

// Plays frames until every creep of the level is in play, then one more second so that the
// towers have found their targets and the pools have what the shots need; false if the creeps
// never all arrive.
template <typename StepFn>
bool WarmUp(StepFn&& step) {
  int frames = 0;
  while (SpawnManager::GetActiveUnitCount() < bench::StressLevel::kCreeps && frames < kMostWarmUpFrames) {
    step();
    ++frames;
  }
  for (int i = 0; i < 60; ++i) step();
  return SpawnManager::GetActiveUnitCount() >= bench::StressLevel::kCreeps;
}

// Frame times in seconds: their mean and 99th percentile into the counters.
void ReportFrames(benchmark::State& state, std::vector<double> seconds) {
  if (seconds.empty()) return;
  double sum = 0.0;
  for (double s : seconds) sum += s;
  std::sort(seconds.begin(), seconds.end());
  const std::size_t p99 = std::min(seconds.size() - 1, seconds.size() * 99 / 100);
  state.counters["meanMs"] = sum / static_cast<double>(seconds.size()) * 1e3;
  state.counters["p99Ms"] = seconds[p99] * 1e3;
}

struct StressEngine {
  explicit StressEngine(bool withInterface) {
    const char* folder = std::getenv("VESSAR_ASSETS");
    platform::Resources::SetRoot(folder && *folder ? folder : VESSAR_ASSETS);
    platform::RegisterEngineComponents();
    RegisterGameComponents();
    bench::StressLevel::Register(withInterface);
    previousSink = platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
    residentBefore = ResidentBytes();
    engine = std::make_unique<platform::Engine>();
    engine->Seed(1);
    scenes = std::make_unique<platform::SceneManager>(*engine);
    loaded = scenes->LoadNow(bench::StressLevel::kSceneName);
  }
  ~StressEngine() {
    scenes.reset();
    engine.reset();
    platform::Log::SetSink(std::move(previousSink));
  }
  void Frame() { engine->Frame(platform::Engine::kDefaultFrameDelta); }

  platform::Log::Sink previousSink;
  double residentBefore = 0.0;
  std::unique_ptr<platform::Engine> engine;
  std::unique_ptr<platform::SceneManager> scenes;
  bool loaded = false;
};

void BM_StressLevelFrame(benchmark::State& state) {
  StressEngine level(state.range(0) != 0);
  if (!level.loaded || !WarmUp([&] { level.Frame(); })) {
    state.SkipWithError("the stress level did not load or its creeps did not all enter play");
    return;
  }
  const double creeps = SpawnManager::GetActiveUnitCount();
  state.counters["creepsInPlay"] = creeps;
  state.counters["bytesPerCreep"] = (ResidentBytes() - level.residentBefore) / creeps;
  std::vector<double> seconds;
  seconds.reserve(kSteadyFrames);
  const std::uint64_t allocationsBefore = bench::AllocationCount();
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    level.Frame();
    seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  const std::uint64_t allocations = bench::AllocationCount() - allocationsBefore;
  ReportFrames(state, std::move(seconds));
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StressLevelFrame)->Arg(0)->Arg(1)->Iterations(kSteadyFrames)->Unit(benchmark::kMillisecond);

// An output that throws everything away: the report's printing is not what is measured.
class Nowhere : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

void BM_StressLevelSim(benchmark::State& state) {
  bench::StressLevel::Register(state.range(0) != 0);
  sim::SimOptions options;
  options.scene = bench::StressLevel::kSceneName;
  options.assets = VESSAR_ASSETS;
  options.seconds = 1e6;
  Nowhere nowhere;
  std::ostream out(&nowhere);
  std::ostringstream err;
  sim::SimSession session(options);
  if (!session.Start(out, err) || !WarmUp([&] { session.Step(); })) {
    state.SkipWithError(("the stress level could not be played: " + err.str()).c_str());
    return;
  }
  std::vector<double> seconds;
  seconds.reserve(kSteadyFrames);
  const std::uint64_t allocationsBefore = bench::AllocationCount();
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    session.Step();
    seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  const std::uint64_t allocations = bench::AllocationCount() - allocationsBefore;
  double wall = 0.0;
  for (double s : seconds) wall += s;
  ReportFrames(state, std::move(seconds));
  state.counters["realTimeFactor"] = static_cast<double>(state.iterations()) / 60.0 / wall;
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["creepsInPlay"] = SpawnManager::GetActiveUnitCount();
  session.Finish();
}
BENCHMARK(BM_StressLevelSim)->Arg(0)->Arg(1)->Iterations(kSteadyFrames)->Unit(benchmark::kMillisecond);

}  // namespace
