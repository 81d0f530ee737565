// Cost of creeps walking at scale: creeps on a long linear path, per creep and physics step, with
// creeps killed at the head of the line and new ones spawned from the pool at its start in every
// frame, as a busy level does; the cost of one kill and one spawn; and tearing a level down.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "paths/PathTD.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "units/ObjectPoolManager.h"
#include "waves/UnitCreep.h"

using namespace vessar;
using platform::Vec3;

namespace {

constexpr float kFixedStep = 0.02f;

// A long path, so that no creep arrives while the benchmark runs; creeps come from the pool and
// spread along its first leg as a wave would be. `live` is a ring in walking order: the head is
// the creep furthest along.
struct CreepField {
  std::unique_ptr<platform::Engine> engine = std::make_unique<platform::Engine>();
  PathTD* path = nullptr;
  platform::SceneObject* prefab = nullptr;
  std::vector<UnitCreep*> live;
  std::size_t head = 0;
  int serial = 0;

  explicit CreepField(int count) {
    engine->Seed(3);
    engine->time().fixedStep = kFixedStep;
    ObjectPoolManager::Init();
    platform::SceneObject* root = engine->CreateObject("Path");
    path = root->Add<PathTD>();
    path->createPathLine = false;
    for (const Vec3& p : {Vec3(0, 0, 0), Vec3(1e6f, 0, 0), Vec3(1e6f, 0, 1e6f)}) {
      platform::SceneObject* wp = engine->CreateObject("WP", &root->transform());
      wp->transform().SetPosition(p);
      path->wpList.push_back(&wp->transform());
    }
    path->Init();

    prefab = engine->CreateTemplate("Creep");
    prefab->Add<UnitCreep>();
    ObjectPoolManager::New(prefab, count + 64);
    live.reserve(static_cast<std::size_t>(count));
    // The first creep spawned is the furthest along.
    for (int i = 0; i < count; ++i) live.push_back(Spawn(Vec3(static_cast<float>(count - i) * 0.2f, 0, 0)));
    engine->Frame(kFixedStep);  // first ticks, colliders into the spatial hash
  }
  ~CreepField() { engine.reset(); }

  UnitCreep* Spawn(const Vec3& at) {
    platform::SceneObject* obj = ObjectPoolManager::Spawn(prefab, at, platform::Identity());
    auto* creep = obj->Get<UnitCreep>();
    creep->Init(path, serial++, 0);
    return creep;
  }

  // The `count` creeps furthest along die (their objects go back to the pool in the next frame)
  // and as many enter at the start of the path; the ring turns by `count`.
  void KillAndSpawn(int count) {
    for (int i = 0; i < count; ++i) {
      live[head]->Destroyed();
      live[head] = Spawn(Vec3(0.0f));
      head = (head + 1) % live.size();
    }
  }
};

void ReportPerCreep(benchmark::State& state, std::int64_t creeps) {
  state.SetItemsProcessed(state.iterations() * creeps);
  state.counters["ns_per_creep"] = benchmark::Counter(static_cast<double>(state.iterations() * creeps),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One engine frame that owes exactly one physics step: the creeps' walking, the collider sync of
// the moved creeps, the kills and spawns, and whatever runs after the frame. Reported per creep
// on average, in the median frame and in the worst one, with the heap allocations of a frame
// once the pools and lists have reached their size.
void BM_CreepFrame(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  const auto kills = static_cast<int>(state.range(1));
  CreepField field(count);
  for (int i = 0; i < 200; ++i) {  // warm the pools, the hash and the routine frames
    field.KillAndSpawn(kills);
    field.engine->Frame(kFixedStep);
  }
  std::vector<double> frameNs;
  frameNs.reserve(1 << 16);
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = bench::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    field.KillAndSpawn(kills);
    field.engine->Frame(kFixedStep);
    const auto end = std::chrono::steady_clock::now();
    allocations += bench::AllocationCount() - before;
    if (frameNs.size() < frameNs.capacity())
      frameNs.push_back(std::chrono::duration<double, std::nano>(end - start).count());
  }
  ReportPerCreep(state, count);
  if (!frameNs.empty()) {
    std::sort(frameNs.begin(), frameNs.end());
    state.counters["median_ns_per_creep"] = frameNs[frameNs.size() / 2] / count;
    state.counters["worst_ns_per_creep"] = frameNs.back() / count;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
// Creeps and kills per frame: a kill for every thousand creeps; without kills, walking alone.
BENCHMARK(BM_CreepFrame)
    ->Args({1000, 1})
    ->Args({10000, 10})
    ->Args({50000, 50})
    ->Args({10000, 0})
    ->Args({50000, 0})
    ->Unit(benchmark::kMicrosecond);

// The creeps' own physics step alone (unit regeneration and walking), without the engine.
void BM_CreepPhysicsStepOnly(benchmark::State& state) {
  CreepField field(static_cast<int>(state.range(0)));
  for (auto _ : state)
    for (UnitCreep* creep : field.live) creep->OnFixedStep();
  ReportPerCreep(state, state.range(0));
}
BENCHMARK(BM_CreepPhysicsStepOnly)->Arg(10000)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One creep killed and returned to its pool, and one spawned in its place, among 10,000 walking:
// what leaving and entering play cost (subscriptions, collider registration, the pool). As in
// play, a frame runs now and then (untimed), which drains the waits and closes up the lists that
// the cycles leave; the allocations are counted once a first run of cycles has sized them.
void BM_CreepKillAndSpawn(benchmark::State& state) {
  constexpr int kCyclesPerFrame = 1000;
  CreepField field(static_cast<int>(state.range(0)));
  auto cycle = [&field] {
    UnitCreep*& slot = field.live[field.head];
    slot->Destroyed();
    ObjectPoolManager::Unspawn(&slot->object());  // what the unit's return routine does
    slot = field.Spawn(Vec3(0.0f));
    field.head = (field.head + 1) % field.live.size();
  };
  for (int i = 0; i < 2 * kCyclesPerFrame; ++i) {
    cycle();
    if ((i + 1) % kCyclesPerFrame == 0) field.engine->Frame(kFixedStep);
  }
  const std::uint64_t before = bench::AllocationCount();
  int cycles = 0;
  for (auto _ : state) {
    cycle();
    if (++cycles == kCyclesPerFrame) {
      state.PauseTiming();
      field.engine->Frame(kFixedStep);
      cycles = 0;
      state.ResumeTiming();
    }
  }
  const std::uint64_t allocations = bench::AllocationCount() - before;
  state.counters["allocs_per_cycle"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CreepKillAndSpawn)->Arg(10000);

// Tearing down a level with 50,000 creeps in play: every creep leaves play and is released.
void BM_TeardownLevel(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto field = std::make_unique<CreepField>(static_cast<int>(state.range(0)));
    state.ResumeTiming();
    field.reset();
  }
}
BENCHMARK(BM_TeardownLevel)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
