// Draw calls of a level picture do not grow with its creeps: 100 and 5,000 damaged creeps of four
// kinds (a translucent shield and a flyer's shadow among their parts, a health bar over each)
// take the same number of calls. Needs a GL context: without a display the test runs itself
// again under xvfb-run with Mesa's software GL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// The window runs in release only: the sanitizer build has no desktop game to start.
#ifdef VESSAR_APP
#include "WindowRun.h"
#include "game/GameComponents.h"
#include "frontend/PictureDrawer.h"
#include "frontend/Window.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/InputLog.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "units/Unit.h"

namespace vessar::frontend {
namespace {

struct Counted {
  int calls = 0;
  std::size_t instances = 0;
  std::size_t interfaceQuads = 0;
};

// FixedPath 2 s in, `creeps` more standing on the field, each hit once, then one frame so the
// bars are placed; then one picture.
Counted DrawLevelWithCreeps(int creeps) {
  platform::Resources::SetRoot(VESSAR_ASSETS);
  platform::RegisterEngineComponents();
  RegisterGameComponents();
  auto previous = platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
  Counted counted;
  {
    platform::Engine engine;
    engine.Seed(1);
    platform::SceneManager scenes(engine);
    EXPECT_TRUE(scenes.LoadNow("Vessar_Demo_FixedPath"));
    platform::ApplyInputEvent(platform::InputEvent::ScreenSize(640, 360), engine.input(), engine.screen());
    for (int i = 0; i < 120; ++i) engine.Frame(platform::Engine::kDefaultFrameDelta);
    std::vector<platform::SceneObject*> kinds;
    for (const char* kind : {"Creeps/CreepBasic", "Creeps/CreepShielded", "Creeps/CreepFlying", "Creeps/CreepSplitter"})
      kinds.push_back(platform::Resources::LoadTemplate(engine, kind));
    for (platform::SceneObject* kind : kinds) EXPECT_NE(kind, nullptr);
    std::vector<platform::SceneObject*> crowd;
    for (int i = 0; i < creeps; ++i)
      crowd.push_back(engine.Instantiate(*kinds[static_cast<std::size_t>(i) % kinds.size()],
                                         {-20.0f + 0.5f * static_cast<float>(i % 80), 0.0f,
                                          -15.0f + 0.5f * static_cast<float>(i / 80)},
                                         platform::Quat(1.0f, 0.0f, 0.0f, 0.0f)));
    engine.Frame(platform::Engine::kDefaultFrameDelta);
    for (platform::SceneObject* creep : crowd)
      if (Unit* unit = creep->Get<Unit>(); unit && !unit->IsDestroyed()) unit->ApplyDamage(1.0f);
    engine.Frame(platform::Engine::kDefaultFrameDelta);

    WindowOptions options;
    options.width = 640;
    options.height = 360;
    Window window(options);
    PictureDrawer picture;
    picture.Draw(engine, window.width(), window.height());
    counted.calls = picture.renderer().drawCalls();
    counted.instances = picture.drawList().SolidCount() + picture.drawList().translucent.size();
    counted.interfaceQuads = picture.interfaceQuads();
  }
  platform::Log::SetSink(std::move(previous));
  return counted;
}

TEST(DrawCallTest, AHundredAndFiveThousandDamagedCreepsTakeTheSameDrawCalls) {
  if (!std::getenv("DISPLAY")) {
    if (!window::HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed (scripts/deps installs it)";
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(window::RunCommand("LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 640x360x24' '" + self +
                                 "' --gtest_filter=DrawCallTest.*"),
              0)
        << "the test under a virtual display failed; run it there to see why";
    return;
  }
  const Counted few = DrawLevelWithCreeps(100);
  const Counted many = DrawLevelWithCreeps(5000);
  EXPECT_GT(many.instances, few.instances + 4900 * 2) << "every creep's parts are drawn";
  EXPECT_GT(many.interfaceQuads, few.interfaceQuads + 4900) << "every damaged creep shows its bar";
  EXPECT_GT(few.calls, 5);
  EXPECT_EQ(many.calls, few.calls);
}

}  // namespace
}  // namespace vessar::frontend
#endif  // VESSAR_APP
