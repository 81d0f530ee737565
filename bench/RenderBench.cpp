// Whole pictures under the machine's OpenGL (Mesa's software renderer here: every vertex and
// pixel is CPU work): a level played for some seconds, then pictures of it at 1280x720, each
// the draw list, the scene, the interface and a glFinish. The counter `median_ms` is the median
// picture over the timed run, after a warm-up. Needs a display: run under xvfb-run, e.g.
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1280x720x24' vessar_bench --benchmark_filter=Picture
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/GameComponents.h"
#include "frontend/PictureDrawer.h"
#include "frontend/Window.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/InputLog.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"

using namespace vessar;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct PictureLevel {
  PictureLevel(const char* scene, double seconds) {
    const char* folder = std::getenv("VESSAR_ASSETS");
    platform::Resources::SetRoot(folder && *folder ? folder : VESSAR_ASSETS);
    platform::RegisterEngineComponents();
    RegisterGameComponents();
    previousSink = platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
    engine = std::make_unique<platform::Engine>();
    engine->Seed(1);
    scenes = std::make_unique<platform::SceneManager>(*engine);
    loaded = scenes->LoadNow(scene);
    platform::ApplyInputEvent(platform::InputEvent::ScreenSize(kWidth, kHeight), engine->input(), engine->screen());
    const int frames = static_cast<int>(seconds * 60.0);
    for (int i = 0; i < frames && loaded; ++i) engine->Frame(platform::Engine::kDefaultFrameDelta);
  }
  ~PictureLevel() {
    scenes.reset();
    engine.reset();
    platform::Log::SetSink(std::move(previousSink));
  }

  // `count` copies of the creep templates, standing in rows over the field in the camera's view.
  // They are never stepped: only their pictures are measured.
  void AddCrowd(int count) {
    const char* kinds[] = {"Creeps/CreepBasic", "Creeps/CreepFast", "Creeps/CreepShielded", "Creeps/CreepFlying"};
    std::vector<platform::SceneObject*> templates;
    for (const char* kind : kinds)
      if (platform::SceneObject* t = platform::Resources::LoadTemplate(*engine, kind)) templates.push_back(t);
    if (templates.empty()) return;
    constexpr int kPerRow = 50;
    for (int i = 0; i < count; ++i) {
      const platform::Vec3 at{-20.0f + 0.8f * static_cast<float>(i % kPerRow), 0.0f,
                              -16.0f + 0.8f * static_cast<float>(i / kPerRow)};
      engine->Instantiate(*templates[static_cast<std::size_t>(i) % templates.size()], at, platform::Quat(1, 0, 0, 0));
    }
  }

  platform::Log::Sink previousSink;
  std::unique_ptr<platform::Engine> engine;
  std::unique_ptr<platform::SceneManager> scenes;
  bool loaded = false;
};

void BM_Picture(benchmark::State& state, const char* scene, double seconds, int crowd) {
  std::unique_ptr<frontend::Window> window;
  try {
    frontend::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    window = std::make_unique<frontend::Window>(options);
  } catch (const std::exception& fault) {
    state.SkipWithError((std::string("no window: ") + fault.what()).c_str());
    return;
  }
  PictureLevel level(scene, seconds);
  if (!level.loaded) {
    state.SkipWithError("the scene could not be loaded");
    return;
  }
  level.AddCrowd(crowd);
  frontend::PictureDrawer picture;
  const auto draw = [&] {
    picture.Draw(*level.engine, window->width(), window->height());
    glFinish();
    window->Present();
  };
  for (int i = 0; i < 30; ++i) draw();  // warm-up: shader variants, buffers grown to size
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    draw();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
  state.counters["fps"] = ms.empty() ? 0.0 : 1e3 / ms[ms.size() / 2];
  state.counters["drawn"] = static_cast<double>(picture.drawList().SolidCount() + picture.drawList().translucent.size());
  state.counters["calls"] = picture.renderer().drawCalls();
}
BENCHMARK_CAPTURE(BM_Picture, FixedPath, "Vessar_Demo_FixedPath", 30.0, 0)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK_CAPTURE(BM_Picture, Maze, "Vessar_Demo_Maze", 30.0, 0)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK_CAPTURE(BM_Picture, MazeTerrain, "Vessar_Demo_Maze_Terrain", 30.0, 0)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK_CAPTURE(BM_Picture, Crowd2000, "Vessar_Demo_FixedPath", 5.0, 2000)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
