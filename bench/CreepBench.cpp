// Cost of creeps walking: 10,000 creeps on a linear path, per creep and physics step.
#include <benchmark/benchmark.h>

#include <vector>

#include "paths/PathTD.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "waves/UnitCreep.h"

using namespace vessar;
using platform::Vec3;

namespace {

constexpr float kFixedStep = 0.02f;

// A long path, so that no creep arrives while the benchmark runs, and creeps spread along its
// first leg as a wave would be.
struct CreepField {
  platform::Engine engine;
  PathTD* path = nullptr;
  std::vector<UnitCreep*> creeps;

  explicit CreepField(int count) {
    engine.Seed(3);
    engine.time().fixedStep = kFixedStep;
    platform::SceneObject* root = engine.CreateObject("Path");
    path = root->Add<PathTD>();
    path->createPathLine = false;
    for (const Vec3& p : {Vec3(0, 0, 0), Vec3(100000, 0, 0), Vec3(100000, 0, 100000)}) {
      platform::SceneObject* wp = engine.CreateObject("WP", &root->transform());
      wp->transform().SetPosition(p);
      path->wpList.push_back(&wp->transform());
    }
    path->Init();

    platform::SceneObject* prefab = engine.CreateTemplate("Creep");
    prefab->Add<UnitCreep>();
    for (int i = 0; i < count; ++i) {
      const Vec3 at(static_cast<float>(i) * 0.2f, 0.0f, 0.0f);
      auto* creep = engine.Instantiate(*prefab, at, platform::Identity())->Get<UnitCreep>();
      creep->Init(path, i, 0);
      creeps.push_back(creep);
    }
    engine.Frame(kFixedStep);  // first ticks, colliders into the spatial hash
  }
};

void ReportPerCreep(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["ns_per_creep"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One engine frame that owes exactly one physics step: the creeps' walking, the collider sync
// of the moved creeps, and the animation-speed update after the frame.
void BM_CreepFrameWithOnePhysicsStep(benchmark::State& state) {
  CreepField field(static_cast<int>(state.range(0)));
  for (auto _ : state) field.engine.Frame(kFixedStep);
  ReportPerCreep(state);
}
BENCHMARK(BM_CreepFrameWithOnePhysicsStep)->Arg(10000)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The creeps' own physics step alone (unit regeneration and walking), without the engine.
void BM_CreepPhysicsStepOnly(benchmark::State& state) {
  CreepField field(static_cast<int>(state.range(0)));
  for (auto _ : state)
    for (UnitCreep* creep : field.creeps) creep->OnFixedStep();
  ReportPerCreep(state);
}
BENCHMARK(BM_CreepPhysicsStepOnly)->Arg(10000)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
