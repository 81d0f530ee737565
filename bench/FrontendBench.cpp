// The desktop front end's CPU work per picture: gathering the draw lists from the engine's data.
#include <benchmark/benchmark.h>

#include "frontend/DrawList.h"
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
    unit->transform().SetPosition({static_cast<float>(i % 25) * 2.0f - 25.0f, 0.0f, static_cast<float>(i / 25) * 2.0f});
    for (int k = 0; k < 4; ++k) {
      platform::SceneObject* part = engine.CreateObject("Part", &unit->transform());
      part->transform().SetLocalPosition({0.0f, 0.5f * static_cast<float>(k), 0.0f});
      part->Add<platform::MeshFilter>()->primitive = shapes[k];
      auto* r = part->Add<platform::Renderer>();
      r->material.SetColor("_Color", {0.8f, 0.4f, 0.2f, k == 3 ? 0.4f : 1.0f});
      r->material.translucent = k == 3;
    }
  }
  for (int i = 0; i < 50; ++i) {
    auto* emitter = engine.CreateObject("Sparks")->Add<platform::ParticleEmitter>();
    emitter->emissionRate = 0.0f;
    emitter->Emit(100);
  }
  frontend::View view;
  view.eye = {0.0f, 30.0f, -26.0f};
  frontend::DrawList list;
  for (auto _ : state) {
    list.Build(engine, view);
    benchmark::DoNotOptimize(list.opaque.data());
  }
  state.counters["renderers"] = static_cast<double>(list.opaque.size() + list.translucent.size());
  state.counters["particles"] = static_cast<double>(list.particleQuads.size() / 4);
}
BENCHMARK(BM_DrawListBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
