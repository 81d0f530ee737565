// The strategy camera's per-frame step: panning with a key held while a drag coasts and the
// camera eases to its zoom, with and without the obstacle ray, and its heap allocations (none).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "game/GameComponents.h"
#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "presentation/CameraControl.h"

using namespace vessar;
using namespace vessar::platform;

namespace {

void BM_CameraStep(benchmark::State& state) {
  RegisterEngineComponents();
  RegisterGameComponents();
  Engine engine;
  SceneObject* rig = engine.CreateObject("CameraRig");
  rig->transform().SetRotation(Euler(50.0f, 0.0f, 0.0f));
  SceneObject* cam = engine.CreateObject("Main Camera", &rig->transform());
  cam->transform().SetLocalPosition({0.0f, 0.0f, -30.0f});
  cam->Add<Camera>()->isMain = true;
  auto* control = rig->Add<CameraControl>();
  control->avoidClipping = state.range(0) != 0;
  control->minPosX = control->minPosZ = -1e6f;
  control->maxPosX = control->maxPosZ = 1e6f;
  // A few colliders for the obstacle ray to pass.
  for (int i = 0; i < 20; ++i) {
    SceneObject* box = engine.CreateObject("Box");
    box->transform().SetPosition({static_cast<float>(i * 4 - 40), 0.5f, 20.0f});
    box->Add<BoxCollider>();
  }
  engine.input().QueueKey(Key::RightArrow, true);
  engine.Frame(1.0f / 60.0f);
  control->currentZoom = -20.0f;
  control->OnFrame();
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    control->moveDir = Vec3(0.0f, 0.0f, 1.0f);
    control->moveMagnitude = 5.0f;
    control->OnFrame();
    benchmark::ClobberMemory();
  }
  state.counters["allocs/step"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CameraStep)->ArgName("avoidClipping")->Arg(0)->Arg(1);

}  // namespace
