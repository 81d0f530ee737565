// The desktop front end's CPU work per picture: gathering the draw lists from the engine's data.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "game/GameComponents.h"
#include "frontend/DrawList.h"
#include "platform/EngineComponents.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Engine.h"
#include "platform/MeshFilter.h"
#include "platform/ParticleEmitter.h"
#include "platform/Renderer.h"

using namespace vessar;

namespace {

// 2,000 renderers (a quarter translucent, in small trees as creeps and towers are) and 5,000
// live particles in 50 emitters, seen from a camera above the field.
void BM_DrawListBuild(benchmark::State& state) {
  platform::Engine engine;
  constexpr int kUnits = 500;  // four renderers each
  const platform::Primitive shapes[] = {platform::Primitive::Capsule, platform::Primitive::Cube,
                                        platform::Primitive::Sphere, platform::Primitive::Ring};
  for (int i = 0; i < kUnits; ++i) {
    platform::SceneObject* unit = engine.CreateObject("Unit");
    // Integer division makes rows of 25 units, two apart: unit 0 stands at x -25, z 0, and unit
    // 499 (column 24, row 19) at x 23, z 38.
    unit->transform().SetPosition({static_cast<float>(i % 25) * 2.0f - 25.0f, 0.0f, static_cast<float>(i / 25) * 2.0f});
    for (int k = 0; k < 4; ++k) {
      platform::SceneObject* part = engine.CreateObject("Part", &unit->transform());
      part->transform().SetLocalPosition({0.0f, 0.5f * static_cast<float>(k), 0.0f});
      part->Add<platform::MeshFilter>()->primitive = shapes[k];
      auto* r = part->Add<platform::Renderer>();
      // Only the ring, k == 3, gets alpha 0.4 together with the translucent flag, which makes 500
      // of the 2,000 parts translucent.
      r->material.SetColor("_Color", {0.8f, 0.4f, 0.2f, k == 3 ? 0.4f : 1.0f});
      r->material.translucent = k == 3;
    }
  }
  for (int i = 0; i < 50; ++i) {
    auto* emitter = engine.CreateObject("Sparks")->Add<platform::ParticleEmitter>();
    // With no emission rate the particles come from the single Emit call, and as this benchmark
    // never runs an engine frame, each build sees the same scene.
    emitter->emissionRate = 0.0f;
    emitter->Emit(100);
  }
  frontend::View view;
  view.eye = {0.0f, 30.0f, -26.0f};
  // Declared outside the loop, so one list is rebuilt in every iteration and the counters below
  // can read the last build.
  frontend::DrawList list;
  for (auto _ : state) {
    list.Build(engine, view);
    // Makes the result count as used, so the compiler can't discard the work being timed.
    benchmark::DoNotOptimize(list.batches.data());
  }
  state.counters["renderers"] = static_cast<double>(list.SolidCount() + list.translucent.size());
  // Each particle takes four entries in the quad list, so 20,000 entries would report 5,000.
  state.counters["particles"] = static_cast<double>(list.particleQuads.size() / 4);
}
BENCHMARK(BM_DrawListBuild)->Unit(benchmark::kMicrosecond);

// 10,000 creeps of the shipped templates (four kinds, every part drawn), standing over the field
// as a crowded level's are, seen from above.
void BM_DrawListCreeps(benchmark::State& state) {
  // An unset or empty variable falls back to the path compiled in; the null test has to come
  // before the dereference.
  const char* folder = std::getenv("VESSAR_ASSETS");
  platform::Resources::SetRoot(folder && *folder ? folder : VESSAR_ASSETS);
  platform::RegisterEngineComponents();
  RegisterGameComponents();
  // The returned sink must be put back on every way out, since it is restored by hand: after a
  // failed load and at the end.
  auto previousSink = platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
  {
    // On the normal path this block destroys the engine before the old sink returns, so messages
    // logged during teardown are dropped too.
    platform::Engine engine;
    std::vector<platform::SceneObject*> kinds;
    for (const char* kind : {"Creeps/CreepBasic", "Creeps/CreepFast", "Creeps/CreepShielded", "Creeps/CreepSplitter"})
      if (platform::SceneObject* t = platform::Resources::LoadTemplate(engine, kind)) kinds.push_back(t);
    // Templates that fail to load are left out of the list, and the i % 4 indexing below relies on
    // all four being there.
    if (kinds.size() != 4) {
      // SkipWithError only marks the run as failed; the function still has to return by itself.
      state.SkipWithError("the creep templates could not be loaded");
      platform::Log::SetSink(std::move(previousSink));
      return;
    }
    const int count = static_cast<int>(state.range(0));
    // Rows of 100, 0.6 apart: creep 9,999 stands at x 29.4, z 29.4, and 10,000 creeps give 2,500
    // of each kind.
    for (int i = 0; i < count; ++i)
      engine.Instantiate(*kinds[static_cast<std::size_t>(i % 4)],
                         {static_cast<float>(i % 100) * 0.6f - 30.0f, 0.0f, static_cast<float>(i / 100) * 0.6f - 30.0f},
                         platform::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    frontend::View view;
    view.eye = {0.0f, 40.0f, -45.0f};
    frontend::DrawList list;
    for (auto _ : state) {
      list.Build(engine, view);
      benchmark::DoNotOptimize(list.batches.data());
    }
    state.counters["instances"] = static_cast<double>(list.SolidCount() + list.translucent.size());
    state.counters["batches"] = static_cast<double>(list.batches.size());
  }
  platform::Log::SetSink(std::move(previousSink));
}
BENCHMARK(BM_DrawListCreeps)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
