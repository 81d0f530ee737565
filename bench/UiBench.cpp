// Costs of the interface model: the layout pass when nothing changed and when everything did,
// hit testing, and the heap allocations of a steady frame with pointers on the interface.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"

using namespace vessar::platform;

namespace {

SceneObject* Widget(Engine& e, SceneObject* parent, const char* name, Vec2 anchor, Vec2 size, Vec2 position) {
  SceneObject* o = e.CreateObject(name, &parent->transform());
  auto* r = o->Add<RectTransform>();
  r->SetAnchors(anchor, anchor);
  r->SetPivot(anchor);
  r->SetSize(size);
  r->SetAnchoredPosition(position);
  return o;
}

// A perk menu's 100-item grid in a scroll view (each item an icon button with a label and a
// mark), plus a HUD of 20 labelled widgets, on a scaled canvas.
void BuildGridAndHud(Engine& e) {
  SceneObject* canvas = e.CreateObject("Canvas");
  canvas->Add<RectTransform>();
  canvas->Add<Canvas>();
  auto* scaler = canvas->Add<CanvasScaler>();
  scaler->mode = ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {800, 600};

  SceneObject* view = Widget(e, canvas, "View", {0.5f, 0.5f}, {600, 400}, {0, 0});
  view->Add<Image>();
  auto* scroll = view->Add<ScrollView>();
  SceneObject* content = Widget(e, view, "Content", {0, 1}, {600, 1600}, {0, 0});
  scroll->content = content->Get<RectTransform>();
  auto* grid = content->Add<GridLayout>();
  grid->SetCellSize({100, 100});
  grid->SetSpacing({10, 10});
  grid->SetColumnCount(5);
  for (int i = 0; i < 100; ++i) {
    SceneObject* item = Widget(e, content, "PerkButton", {0, 1}, {100, 100}, {0, 0});
    item->Add<Image>();
    item->Add<Button>();
    SceneObject* label = Widget(e, item, "Text", {0.5f, 0}, {90, 20}, {0, 4});
    label->Add<Text>()->SetText("Perk");
    Widget(e, item, "PurchasedHighlight", {1, 1}, {20, 20}, {-4, -4})->Add<Image>();
  }
  SceneObject* hud = Widget(e, canvas, "HUD", {0, 1}, {800, 60}, {0, 0});
  hud->Add<OpacityGroup>();
  for (int i = 0; i < 20; ++i) {
    SceneObject* w = Widget(e, hud, "Item", {0, 1}, {36, 36}, {8.0f + 40.0f * static_cast<float>(i), -8});
    w->Add<Image>();
    Widget(e, w, "Text", {0.5f, 0.5f}, {36, 16}, {0, 0})->Add<Text>()->SetText("12/20");
  }
}

// The layout pass of a frame in which nothing changed.
void BM_UiCleanFrameLayout(benchmark::State& state) {
  Engine engine;
  BuildGridAndHud(engine);
  engine.ui().Refresh();
  const long long passes = engine.ui().layoutPasses();
  for (auto _ : state) engine.ui().Refresh();
  if (engine.ui().layoutPasses() != passes) state.SkipWithError("a clean frame laid out");
}
BENCHMARK(BM_UiCleanFrameLayout);

// A full layout of the 100-item grid and the HUD (344 rectangles).
void BM_UiDirtyLayout(benchmark::State& state) {
  Engine engine;
  BuildGridAndHud(engine);
  engine.ui().Refresh();
  for (auto _ : state) {
    engine.ui().MarkDirty();
    engine.ui().Refresh();
  }
  state.counters["rects"] = static_cast<double>(engine.ui().drawList().size());
}
BENCHMARK(BM_UiDirtyLayout)->Unit(benchmark::kMicrosecond);

// 2,000 hit-point bars (a bar and its fill each) over the grid and the HUD, of which range(0)
// move every frame, as the bars over the units in view follow them: the pass places those.
void BM_UiBarsMoving(benchmark::State& state) {
  Engine engine;
  BuildGridAndHud(engine);
  SceneObject* canvas = engine.CreateObject("Bars");
  canvas->Add<RectTransform>();
  canvas->Add<Canvas>();
  std::vector<Transform*> bars;
  for (int i = 0; i < 2000; ++i) {
    SceneObject* bar = Widget(engine, canvas, "Bar", {0, 0}, {40, 6}, {static_cast<float>(i % 40) * 30.0f, static_cast<float>(i / 40) * 12.0f});
    bar->Add<Image>();
    Widget(engine, bar, "Fill", {0, 0.5f}, {38, 4}, {1, 0})->Add<Image>();
    bars.push_back(&bar->transform());
  }
  engine.ui().Refresh();
  const auto moving = static_cast<std::size_t>(state.range(0));
  float step = 0.0f;
  for (auto _ : state) {
    step += 0.25f;
    for (std::size_t i = 0; i < moving; ++i) {
      Transform& t = *bars[i * bars.size() / moving];
      t.SetLocalPosition(t.localPosition() + Vec3(step > 8.0f ? -0.25f : 0.25f, 0.0f, 0.0f));
    }
    if (step > 16.0f) step = 0.0f;
    engine.ui().Refresh();
  }
  state.counters["rects"] = static_cast<double>(engine.ui().drawList().size());
}
BENCHMARK(BM_UiBarsMoving)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Four pointers hit tested over 500 widgets; two of them hit nothing, the worst case (every
// target is tried).
void BM_UiHitTest4Pointers(benchmark::State& state) {
  Engine engine;
  SceneObject* canvas = engine.CreateObject("Canvas");
  canvas->Add<RectTransform>();
  canvas->Add<Canvas>();
  Random random(7);
  for (int i = 0; i < 500; ++i) {
    const Vec2 at{random.Range(0.0f, 1200.0f), random.Range(100.0f, 700.0f)};
    Widget(engine, canvas, "W", {0, 0}, {40, 30}, at)->Add<Image>();
  }
  engine.ui().Refresh();
  const Vec2 points[4] = {{600, 400}, {10, 10}, {1270, 20}, {300, 650}};
  for (auto _ : state)
    for (const Vec2& p : points) benchmark::DoNotOptimize(engine.ui().HitTest(p));
}
BENCHMARK(BM_UiHitTest4Pointers)->Unit(benchmark::kMicrosecond);

// Heap allocations of steady frames with the mouse moving over the grid and two fingers held.
void BM_UiSteadyFrameAllocations(benchmark::State& state) {
  Engine engine;
  BuildGridAndHud(engine);
  engine.input().QueueTouch(0, TouchEvent::Down, {500, 300});
  engine.input().QueueTouch(1, TouchEvent::Down, {700, 500});
  float x = 400.0f;
  for (int i = 0; i < 501; ++i) {  // once over the whole path, so every widget met has its Ref anchor
    engine.input().QueueMouseMove({x = x > 900.0f ? 400.0f : x + 1.0f, 350});
    engine.Frame(1.0f / 60.0f);
  }
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    engine.input().QueueMouseMove({x = x > 900.0f ? 400.0f : x + 1.0f, 350});
    const std::uint64_t before = vessar::bench::AllocationCount();
    engine.Frame(1.0f / 60.0f);
    allocations += vessar::bench::AllocationCount() - before;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UiSteadyFrameAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace
