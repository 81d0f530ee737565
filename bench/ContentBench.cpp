// Costs of reading content: a template of a few objects with stat blocks, and a level scene of
// many instances with overrides (what a level load pays before play starts).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"

using namespace vessar::platform;

namespace {

// A template of four objects: Tower holds Turret and Glow, and Turret holds Barrel.
std::string TowerText() {
  std::string text = R"({"name": "Tower", "layer": 29, "components": [
      {"type": "SphereCollider", "fields": {"radius": 0.8, "isTrigger": true}},
      {"type": "LineRenderer", "fields": {"positions": [)";
  // Writes 32 points, [0, 1, 0] to [0, 1, 31]; only the first goes without a leading comma.
  for (int i = 0; i < 32; ++i) text += (i ? ", " : "") + std::string("[0, 1, ") + std::to_string(i) + "]";
  text += R"(]}}], "children": [
      {"name": "Turret", "position": [0, 1.2, 0], "children": [
        {"name": "Barrel", "components": [{"type": "BoxCollider", "fields": {"size": [0.2, 0.2, 1]}}]}]},
      {"name": "Glow", "components": [{"type": "ParticleEmitter", "fields": {"emissionRate": 0, "maxParticles": 10}}]}]})";
  return text;
}

// The camera is always the first object, so each instance can start with a comma and zero
// instances still give valid JSON. Instance i stands at x = i and overrides the template's radius
// of 0.8 with 1.5.
std::string LevelText(int instances) {
  std::string text = R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera", "fields": {"isMain": true}}]})";
  for (int i = 0; i < instances; ++i)
    text += R"(, {"instance": "@Bench/Tower", "name": "Tower )" + std::to_string(i) + R"(", "position": [)" +
            std::to_string(i) + R"(, 0, 0], "overrides": {"": {"SphereCollider": {"radius": 1.5}}}})";
  return text + "]}";
}

// Each timed pass covers building the text, loading it, and destroying and releasing the result,
// so templates don't pile up between passes.
void BM_LoadTemplate(benchmark::State& state) {
  RegisterEngineComponents();
  LogCapture quiet;
  Engine engine;
  for (auto _ : state) {
    Resources::SetMemoryFile("Bench/Tower", TowerText());  // forgets the cached template
    SceneObject* tower = Resources::LoadTemplate(engine, "Bench/Tower");
    benchmark::DoNotOptimize(tower);
    engine.Destroy(tower);
    engine.Frame(0.0f);  // releases it
  }
  // The memory files are not tied to the local engine, so they are cleared here to keep them from
  // later benchmarks.
  Resources::ClearMemoryFiles();
}
BENCHMARK(BM_LoadTemplate);

void BM_LoadScene(benchmark::State& state) {
  RegisterEngineComponents();
  LogCapture quiet;
  Engine engine;
  // Declared after the engine it refers to, so it is destroyed first.
  SceneManager scenes(engine);
  Resources::SetMemoryFile("Bench/Tower", TowerText());
  // Stored under Scenes/, while LoadNow is given the bare scene name. The tower's file must be set
  // as well, since the instances name it.
  Resources::SetMemoryFile("Scenes/BenchLevel", LevelText(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    // SkipWithError does not leave the loop body; the frame below still runs before the loop ends.
    if (!scenes.LoadNow("BenchLevel")) state.SkipWithError("scene did not load");
    engine.Frame(0.0f);  // releases the scene this load replaced
  }
  // Counts placed towers, not loads: 50 passes at 100 instances report 5,000 items. The camera is
  // left out.
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Resources::ClearMemoryFiles();
}
// Two sizes show how the load time grows with the number of instances.
BENCHMARK(BM_LoadScene)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
