// What the desktop picture keeps from one scene to the next: the GPU meshes of a scene's own
// (its combined boulders, its terrain) go with the scene, so that playing level after level
// never grows the mesh cache; and the sky's stars come from a live star-field object. Needs a
// GL context: without a display the test runs itself again under xvfb-run with Mesa's software
// GL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// The window runs in release only: the sanitizer build has no desktop game to start.
#ifdef VESSAR_APP
#include "WindowRun.h"
#include "frontend/PictureDrawer.h"
#include "frontend/Window.h"
#include "game/GameComponents.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/InputLog.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "presentation/BGStar.h"

namespace vessar::frontend {
namespace {

class PictureDrawerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "runs under a virtual display (see the test below)";
    platform::Resources::SetRoot(VESSAR_ASSETS);
    platform::RegisterEngineComponents();
    RegisterGameComponents();
    previous_ = platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
    engine_.Seed(1);
    platform::ApplyInputEvent(platform::InputEvent::ScreenSize(320, 180), engine_.input(), engine_.screen());
    WindowOptions options;
    options.width = 320;
    options.height = 180;
    window_ = std::make_unique<Window>(options);
    picture_ = std::make_unique<PictureDrawer>();
  }
  void TearDown() override {
    picture_.reset();
    window_.reset();
    if (previous_) platform::Log::SetSink(std::move(previous_));
  }
  // Loads a scene, plays a second of it and draws two pictures (the second after the first has
  // let go of what the last scene left).
  void Show(const char* scene) {
    ASSERT_TRUE(scenes_.LoadNow(scene)) << scene;
    for (int i = 0; i < 60; ++i) engine_.Frame(platform::Engine::kDefaultFrameDelta);
    for (int i = 0; i < 2; ++i) picture_->Draw(engine_, window_->width(), window_->height());
  }

  platform::Log::Sink previous_;
  platform::Engine engine_;
  platform::SceneManager scenes_{engine_};
  std::unique_ptr<Window> window_;
  std::unique_ptr<PictureDrawer> picture_;
};

TEST(PictureDrawerDisplayTest, RunsUnderAVirtualDisplay) {
  if (std::getenv("DISPLAY")) GTEST_SKIP() << "the display is there: the tests below run in this process";
  if (!window::HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed (scripts/deps installs it)";
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  EXPECT_EQ(window::RunCommand("LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 640x360x24' '" + self +
                               "' --gtest_filter=PictureDrawerTest.*"),
            0)
      << "the test under a virtual display failed; run it there to see why";
}

// FixedPath's boulders are a mesh combined at run time, Maze_Terrain's field a terrain: each
// visit uploads them again and the scene that goes takes them along.
TEST_F(PictureDrawerTest, AScenesOwnMeshesGoWithTheScene) {
  Show("Vessar_Demo_FixedPath");
  EXPECT_EQ(picture_->renderer().sceneMeshCount(), 1u) << "the boulders";
  Show("Vessar_Demo_Maze_Terrain");
  EXPECT_EQ(picture_->renderer().sceneMeshCount(), 1u) << "the field, the boulders gone";
  Show("Vessar_Menu");
  EXPECT_EQ(picture_->renderer().sceneMeshCount(), 0u) << "the menu has none of its own";
  const std::size_t menu = picture_->renderer().meshCount();
  // Round after round the same scenes hold the same meshes: nothing piles up.
  std::vector<std::size_t> first;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::size_t> counts;
    for (const char* scene : {"Vessar_Demo_FixedPath", "Vessar_Demo_Maze_Terrain", "Vessar_Demo_Maze_Terrain", "Vessar_Menu"}) {
      Show(scene);  // Maze_Terrain twice: a restart of the same scene
      counts.push_back(picture_->renderer().meshCount());
    }
    if (round == 0) first = counts;
    EXPECT_EQ(counts, first);
    EXPECT_EQ(counts.back(), menu);
  }
  EXPECT_LE(picture_->drawList().batches.size(), 64u) << "nor do the draw list's batches pile up";
}

TEST_F(PictureDrawerTest, TheMenusStarsComeFromItsStarFieldObject) {
  Show("Vessar_Menu");
  EXPECT_GT(picture_->starCount(), 100u);
  platform::SceneObject* field = nullptr;
  for (BGStar* stars : engine_.Live<BGStar>()) field = &stars->object();
  ASSERT_NE(field, nullptr);
  field->SetActive(false);
  picture_->Draw(engine_, window_->width(), window_->height());
  EXPECT_EQ(picture_->starCount(), 0u) << "no star field, no stars";
  Show("Vessar_Demo_FixedPath");
  EXPECT_EQ(picture_->starCount(), 0u) << "a daylight level has none";
}

}  // namespace
}  // namespace vessar::frontend
#endif  // VESSAR_APP
