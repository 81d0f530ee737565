// First-person mode on the first demo level, with its own rig, weapons and shoot objects: the cost
// of a fixed step with 300 of the rifle's rounds in flight against the same step with none, one
// trigger pull through three muzzles, and a frame of aiming (which must not allocate).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "AllocationCounter.h"
#include "fps/FPSControl.h"
#include "fps/FPSWeapon.h"
#include "game/GameComponents.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "units/ObjectPoolManager.h"
#include "units/ShootObject.h"
#include "units/UnitTower.h"

using namespace vessar;
using platform::Vec3;

namespace {

// FixedPath taken over from its first cannon, the glide done, the log silenced.
struct FPSLevel {
  FPSLevel() {
    const char* folder = std::getenv("VESSAR_ASSETS");
    platform::Resources::SetRoot(folder && *folder ? folder : VESSAR_ASSETS);
    platform::RegisterEngineComponents();
    RegisterGameComponents();
    previousSink = platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
    engine = std::make_unique<platform::Engine>();
    engine->Seed(1);
    scenes = std::make_unique<platform::SceneManager>(*engine);
    if (!scenes->LoadNow("Vessar_Demo_FixedPath")) return;
    engine->Frame(platform::Engine::kDefaultFrameDelta);
    for (UnitTower* t : engine->All<UnitTower>())
      if (!t->IsSampleTower() && !tower) tower = t;
    control = FPSControl::Instance();
    if (!tower || !control) return;
    FPSControl::Show(tower);
    engine->RunFor(1.2);
    ready = FPSControl::EnableInput();
  }
  ~FPSLevel() {
    scenes.reset();
    engine.reset();
    platform::Log::SetSink(std::move(previousSink));
  }

  platform::Log::Sink previousSink;
  std::unique_ptr<platform::Engine> engine;
  std::unique_ptr<platform::SceneManager> scenes;
  UnitTower* tower = nullptr;
  FPSControl* control = nullptr;
  bool ready = false;
};

int LiveShots(platform::Engine& engine) {
  int n = 0;
  for (ShootObject* so : engine.All<ShootObject>()) n += so->attInstance ? 1 : 0;
  return n;
}

// The rifle's rounds fanned out over the level from the rig, rising a little so that none lands
// before its five seconds of flight are up; topped up to `count` outside the timing.
void BM_FPSProjectilesInFlight(benchmark::State& state) {
  FPSLevel level;
  if (!level.ready) {
    state.SkipWithError("FixedPath could not be taken over");
    return;
  }
  platform::Engine& engine = *level.engine;
  platform::SceneObject* bullet = platform::Resources::LoadTemplate("ShootObjects/FPSBullet");
  const int count = static_cast<int>(state.range(0));
  const Vec3 muzzle = level.control->transform().position();
  const float step = engine.time().fixedStep;
  int fired = 0;
  auto topUp = [&] {
    for (int live = LiveShots(engine); live < count; ++live, ++fired) {
      const float heading = static_cast<float>(fired % 360);
      const platform::Quat aim = platform::Euler(-4.0f - static_cast<float>(fired % 7), heading, 0.0f);
      platform::SceneObject* shot = ObjectPoolManager::Spawn(bullet, muzzle, aim);
      if (ShootObject* so = shot ? shot->Get<ShootObject>() : nullptr) so->ShootFPS(MakeSharedAttack(), nullptr);
    }
  };
  topUp();
  long long inFlight = 0;
  for (auto _ : state) {
    engine.Frame(step);  // exactly one fixed step
    state.PauseTiming();
    inFlight += LiveShots(engine);
    topUp();
    state.ResumeTiming();
  }
  state.counters["inFlight"] = static_cast<double>(inFlight) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FPSProjectilesInFlight)->Arg(0)->Arg(300)->Unit(benchmark::kMicrosecond);

// One trigger pull of a rifle with three muzzles: the shot, one shared attack, three rounds from
// the pool. Only the pull is timed; a fixed step between pulls keeps the rounds flying and
// coming back to the pool, as in play.
void BM_FPSFireThreeMuzzles(benchmark::State& state) {
  FPSLevel level;
  if (!level.ready) {
    state.SkipWithError("FixedPath could not be taken over");
    return;
  }
  platform::Engine& engine = *level.engine;
  platform::SceneObject* rifle = platform::Resources::LoadTemplate("FPSWeapons/Rifle");
  platform::SceneObject* threeMuzzles = engine.CreateTemplate("TripleRifle");
  threeMuzzles->Add<FPSWeapon>()->prefabID = 90;
  FPSWeapon* weapon = threeMuzzles->Get<FPSWeapon>();
  weapon->weaponName = "Triple rifle";
  weapon->stats = rifle->Get<FPSWeapon>()->stats;
  weapon->stats[0].clipSize = 1e6f;
  for (int i = 0; i < 3; ++i) {
    platform::SceneObject* m = engine.CreateTemplate("Muzzle", &threeMuzzles->transform());
    m->transform().SetLocalPosition({0.1f * static_cast<float>(i - 1), 0.0f, 1.0f});
    weapon->shootPoints.emplace_back(&m->transform());
  }
  FPSControl::AddNewWeapon(threeMuzzles);
  while (FPSControl::GetCurrentWeapon()->prefabID != 90) FPSControl::SelectNextWeapon();
  FPSWeapon* inHand = FPSControl::GetCurrentWeapon();
  const float step = engine.time().fixedStep;
  long long shots = 0;
  for (auto _ : state) {
    inHand->currentCD = 0.0f;  // ready again without waiting out the cooldown
    const auto start = std::chrono::steady_clock::now();
    FPSControl::Fire();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    shots += inHand->currentAmmo;
    engine.Frame(step);
  }
  benchmark::DoNotOptimize(shots);
  state.counters["inFlight"] = LiveShots(engine);
}
BENCHMARK(BM_FPSFireThreeMuzzles)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A frame of aiming: the pointer axes, the turn with its pitch stop, the pivot easing back and
// the recoil strength decaying. Allocations per frame are counted.
void BM_FPSAim(benchmark::State& state) {
  FPSLevel level;
  if (!level.ready) {
    state.SkipWithError("FixedPath could not be taken over");
    return;
  }
  FPSControl& control = *level.control;
  control.Recoil(1.0f);
  float x = 0.0f;
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    x += 0.37f;
    control.Aim(x > 50.0f ? -1.0f : 1.0f, x > 50.0f ? 3.0f : -3.0f, 1.0f / 60.0f);
    control.OnFrame();
    if (x > 100.0f) x = 0.0f;
  }
  state.counters["allocs/frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FPSAim);

}  // namespace
