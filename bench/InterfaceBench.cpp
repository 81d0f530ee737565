// Costs of the level interface: the main control's per-frame world-input step when nobody taps,
// and a frame with 100 floating texts rising over the level, with their heap allocations.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "game/GameComponents.h"
#include "core/TextOverlay.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Image.h"
#include "ui/UIMainControl.h"
#include "ui/UITextOverlay.h"
#include "ui/UIUnitOverlay.h"
#include "ui/UIUnitOverlayManager.h"
#include "core/UnitStat.h"
#include "waves/UnitCreep.h"

using namespace vessar;
using namespace vessar::platform;

namespace {

struct InterfaceScene {
  Engine engine;
  SceneObject* canvas = nullptr;
  UIMainControl* main = nullptr;
  InterfaceScene() {
    RegisterEngineComponents();
    RegisterGameComponents();
    engine.CreateObject("Camera")->Add<Camera>()->isMain = true;
    canvas = engine.CreateObject("UI");
    canvas->Add<RectTransform>();
    canvas->Add<Canvas>();
    main = canvas->Add<UIMainControl>();
    engine.Frame(1.0f / 60.0f);
  }
};

void BM_WorldInputStepWithNoTap(benchmark::State& state) {
  InterfaceScene scene;
  scene.main->OnFrame();
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    scene.main->OnFrame();
    benchmark::ClobberMemory();
  }
  state.counters["allocs/step"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WorldInputStepWithNoTap);

// 100 texts that float for the whole run (a long duration), so every frame moves, fades and
// lays out all of them.
void BM_FrameWith100FloatingTexts(benchmark::State& state) {
  InterfaceScene scene;
  SceneObject* first = scene.engine.CreateObject("Text", &scene.canvas->transform());
  first->Add<RectTransform>();
  first->Add<Text>();
  auto* panel = scene.canvas->Add<UITextOverlay>();
  panel->textOverlayList.emplace_back(first->Get<Text>());
  panel->textDuration = 1e6f;
  scene.engine.Frame(1.0f / 60.0f);
  for (int i = 0; i < 100; ++i)
    TextOverlay(scene.engine.presentationRandom(), Vec3(static_cast<float>(i % 10), 0.0f, 10.0f + static_cast<float>(i / 10)),
                "123");
  for (int i = 0; i < 30; ++i) scene.engine.Frame(1.0f / 60.0f);  // past the zoom, into steady rising
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) scene.engine.Frame(1.0f / 60.0f);
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameWith100FloatingTexts)->Unit(benchmark::kMillisecond);

// 500 damaged creeps standing in view, each with its hit-point and shield bars, and 100
// floating texts: every frame places all 600 and lays the interface out. range(0) = 0 runs the
// same creeps with neither bars nor texts, so that the difference is the interface's share.
void BM_FrameWith500BarsAnd100Texts(benchmark::State& state) {
  InterfaceScene scene;
  const bool bars = state.range(0) != 0;
  if (bars) {
    SceneObject* pool = scene.engine.CreateObject("UnitBars", &scene.canvas->transform());
    pool->Add<RectTransform>();
    SceneObject* bar = scene.engine.CreateObject("Bar", &pool->transform());
    bar->Add<RectTransform>();
    bar->Add<Image>();
    auto* overlay = bar->Add<UIUnitOverlay>();
    SceneObject* hp = scene.engine.CreateObject("HP", &bar->transform());
    hp->Add<RectTransform>();
    overlay->sliderHP = hp->Add<Image>();
    SceneObject* shield = scene.engine.CreateObject("Shield", &bar->transform());
    shield->Add<RectTransform>();
    overlay->sliderShield = shield->Add<Image>();
    pool->Add<UIUnitOverlayManager>()->unitOverlayList.emplace_back(overlay);
  }
  scene.engine.Frame(1.0f / 60.0f);

  SceneObject* tmpl = scene.engine.CreateTemplate("Creep");
  auto* creepTemplate = tmpl->Add<UnitCreep>();
  creepTemplate->defaultHP = 100.0f;
  creepTemplate->defaultShield = 50.0f;
  creepTemplate->moveSpeed = 0.0f;
  creepTemplate->levels.stats = {UnitStat{}};
  for (int i = 0; i < 500; ++i) {
    const Vec3 at(static_cast<float>(i % 25) - 12.0f, 0.0f, 10.0f + static_cast<float>(i / 25));
    auto* creep = scene.engine.Instantiate(*tmpl, at, Identity())->Get<UnitCreep>();
    creep->Init(nullptr, i, 0);
    creep->DamageHP(10.0f);
  }
  // The texts panel comes after the damage, whose own floating numbers would otherwise make 600.
  if (bars) {
    SceneObject* first = scene.engine.CreateObject("Text", &scene.canvas->transform());
    first->Add<RectTransform>();
    first->Add<Text>();
    auto* texts = scene.canvas->Add<UITextOverlay>();
    texts->textOverlayList.emplace_back(first->Get<Text>());
    texts->textDuration = 1e6f;
    scene.engine.Frame(1.0f / 60.0f);
  }
  for (int i = 0; i < 100; ++i)
    TextOverlay(scene.engine.presentationRandom(), Vec3(static_cast<float>(i % 10), 0.0f, 10.0f + static_cast<float>(i / 10)),
                "123");
  for (int i = 0; i < 30; ++i) scene.engine.Frame(1.0f / 60.0f);  // the pool has grown, texts past their zoom
  int shown = 0, floating = 0;
  if (UIUnitOverlayManager::Instance())
    for (const auto& b : UIUnitOverlayManager::Instance()->unitOverlayList) shown += b->unit ? 1 : 0;
  if (UITextOverlay::Instance())
    for (const auto& t : UITextOverlay::Instance()->textOverlayList) floating += t->text().empty() ? 0 : 1;
  state.counters["bars"] = shown;
  state.counters["texts"] = floating;
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) scene.engine.Frame(1.0f / 60.0f);
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameWith500BarsAnd100Texts)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

#include "platform/AudioClip.h"
#include "platform/Resources.h"
#include "presentation/AudioManager.h"

namespace {

// One event sound with all ten channels busy: the scan finds none free and restarts channel 0,
// the longest path.
void BM_PlaySound(benchmark::State& state) {
  Engine engine;
  RegisterEngineComponents();
  RegisterGameComponents();
  Resources::SetRoot(VESSAR_ASSETS);
  engine.CreateObject("AudioManager")->Add<AudioManager>();
  const AssetPath clip{"Audio/NewWave"};
  for (int i = 0; i < AudioManager::kChannels; ++i) AudioManager::PlaySound(clip);  // read once, kept
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    AudioManager::PlaySound(clip);
  }
  state.counters["allocs/play"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PlaySound);

}  // namespace
