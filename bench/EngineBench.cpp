// Costs of the engine's hot paths: component steps, routine resumption, instancing, and the heap
// allocations of a steady frame.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "platform/Engine.h"

using namespace vessar::platform;

namespace {

class Ticker final : public Component {
  VESSAR_COMPONENT(Ticker)

 public:
  float value = 0.0f;
  void OnFixedStep() override { value += 1.0f; }
};

class Waiter final : public Component {
  VESSAR_COMPONENT(Waiter)

 public:
  long long resumes = 0;
  Routine Loop(float seconds) {
    while (true) {
      co_await Seconds(seconds);
      ++resumes;
    }
  }
};

// One fixed step over 10,000 components; reported per component.
void BM_ComponentStep(benchmark::State& state) {
  Engine engine;
  const int count = 10000;
  for (int i = 0; i < count; ++i) engine.CreateObject("t")->Add<Ticker>();
  engine.Frame(0.0f);  // first ticks
  engine.time().fixedStep = 0.02f;
  for (auto _ : state) engine.Frame(0.02f);
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns_per_call"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate |
                                                                              benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComponentStep)->Unit(benchmark::kMicrosecond);

// `count` objects whose routine waits wait(i) game seconds in a loop, with fixed steps kept out of
// the measurement.
template <class Wait>
void StartWaiters(Engine& engine, int count, Wait wait) {
  engine.time().fixedStep = 1.0f;
  for (int i = 0; i < count; ++i) {
    auto* w = engine.CreateObject("w")->Add<Waiter>();
    w->StartRoutine(w->Loop(wait(i)));
  }
}

// Routines waiting on game time (10,000 is the figure that counts), every one due in each frame.
void BM_RoutineResume(benchmark::State& state) {
  Engine engine;
  const int count = static_cast<int>(state.range(0));
  StartWaiters(engine, count, [](int) { return 0.01f; });
  engine.Frame(0.016f);
  for (auto _ : state) engine.Frame(0.016f);
  state.counters["ns_per_resume"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate |
                                                                              benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Routines that sleep, as turrets between scans and volleys do: waits of 0.1 to 1 s, so a frame
// resumes a few of many. The frame's cost of looking for what is due, per frame.
void BM_RoutineTimersSleeping(benchmark::State& state) {
  Engine engine;
  const int count = static_cast<int>(state.range(0));
  StartWaiters(engine, count, [](int i) { return 0.1f + 0.9f * static_cast<float>(i % 97) / 96.0f; });
  for (int i = 0; i < 120; ++i) engine.Frame(0.016f);
  long long before = 0;
  for (auto* w : engine.All<Waiter>()) before += w->resumes;
  for (auto _ : state) engine.Frame(0.016f);
  long long after = 0;
  for (auto* w : engine.All<Waiter>()) after += w->resumes;
  state.counters["resumes_per_frame"] = static_cast<double>(after - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RoutineTimersSleeping)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// Deep copy of a 10-object template with a component on each object, then its release.
void BM_Instantiate10(benchmark::State& state) {
  Engine engine;
  SceneObject* root = engine.CreateTemplate("root");
  root->Add<Ticker>();
  for (int i = 0; i < 9; ++i) engine.CreateTemplate("child", &root->transform())->Add<Ticker>();
  for (auto _ : state) {
    SceneObject* copy = engine.Instantiate(*root);
    benchmark::DoNotOptimize(copy);
    engine.Destroy(copy);
    engine.Frame(0.0f);
  }
}
BENCHMARK(BM_Instantiate10)->Unit(benchmark::kMicrosecond);

// Heap allocations of one steady frame with ticking components and waiting routines.
void BM_SteadyFrameAllocations(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 1000; ++i) {
    SceneObject* o = engine.CreateObject("o");
    o->Add<Ticker>();
    auto* w = o->Add<Waiter>();
    w->StartRoutine(w->Loop(0.05f * static_cast<float>(i % 7)));
  }
  engine.RunFor(2.0);  // warm the pools and lists
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = vessar::bench::AllocationCount();
    engine.Frame(1.0f / 60.0f);
    allocations += vessar::bench::AllocationCount() - before;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SteadyFrameAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace
