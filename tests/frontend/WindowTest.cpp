// The desktop game as a player sees it: vessar under a virtual X display with Mesa's software
// OpenGL, its screenshot probed where the camera puts the level's things, and an input log that
// plays the same game in the window as in vessar-sim.
#include <gtest/gtest.h>


#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "SimRun.h"
#include "platform/InputLog.h"
#include "frontend/Renderer.h"
#include "paths/PathTD.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Renderer.h"
#include "waves/UnitCreep.h"

#if defined(VESSAR_APP) && defined(VESSAR_SIM)

#include "WindowRun.h"

namespace vessar {
namespace {

namespace fs = std::filesystem;
using platform::Vec3;

using namespace window;

Picture LoadPng(const fs::path& path) {
  Picture picture;
  picture.Load(path);
  return picture;
}

TEST(WindowTest, FixedPathShowsSkyGroundPathCreepsAndTheStatusText) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed (scripts/deps installs it)";
  const fs::path shot = TempFile("FixedPath.png");
  std::string out;
  ASSERT_EQ(RunCommand(InWindow("--scene Vessar_Demo_FixedPath_NoTowers --seed 1 --screenshot '" + shot.string() + "' --after 12 " + kAssets), out), 0);
  const Picture image = LoadPng(shot);
  ASSERT_EQ(image.width, 1280);
  ASSERT_EQ(image.height, 720);

  // The same seed and frames headless put every creep where the window drew it.
  sim::SimOptions options;
  options.scene = "Vessar_Demo_FixedPath_NoTowers";
  options.assets = VESSAR_ASSETS;
  options.seed = 1;
  sim::SimSession session(options);
  std::ostringstream report, err;
  ASSERT_TRUE(session.Start(report, err)) << err.str();
  for (int i = 0; i < 720; ++i) ASSERT_TRUE(session.Step());
  const platform::Engine& engine = session.engine();
  const platform::Camera* camera = platform::Camera::Main(engine);
  ASSERT_NE(camera, nullptr);

  // Above the level's far edge, right of the status panel, the ground goes on into the haze: no
  // edge shows against the sky.
  EXPECT_TRUE(image.Near({1200, 700, 0}, 0, [](int r, int g, int b) { return g > b && g >= r; }));
  // Ground between the paths: green.
  EXPECT_TRUE(image.Near(camera->WorldToScreen({-12, 0, 0}), 0, [](int r, int g, int b) { return g > r + 10 && g > b + 20; }));

  // Paths: roads of packed earth, brown halfway between waypoints.
  const auto paths = engine.All<PathTD>();
  ASSERT_EQ(paths.size(), 2u);
  for (const PathTD* path : paths) {
    for (std::size_t i = 0; i + 1 < path->wpList.size(); ++i) {
      SCOPED_TRACE(path->object().name + " segment " + std::to_string(i));
      const Vec3 middle = (path->wpList[i]->position() + path->wpList[i + 1]->position()) * 0.5f;
      EXPECT_TRUE(image.Near(camera->WorldToScreen(middle), 2, [](int r, int g, int b) { return r > b + 40 && r > g && g > b; }));
    }
  }

  // Creeps: the plain drone is orange, on the path where the game has walked it.
  int creeps = 0;
  for (const UnitCreep* creep : engine.All<UnitCreep>()) {
    const platform::Renderer* body = creep->object().FindInChildren<platform::Renderer>();
    ASSERT_NE(body, nullptr);
    SCOPED_TRACE(creep->object().name);
    EXPECT_TRUE(image.Near(camera->WorldToScreen(body->transform().position()), 2,
                           [](int r, int g, int b) { return r > 120 && r > g + 40 && r > b + 60; }));
    ++creeps;
  }
  EXPECT_GE(creeps, 4);

  // Status text: white letters on the dark panel in the top-left corner.
  int letters = 0, panel = 0;
  for (int y = 690; y < 715; ++y) {
    for (int x = 10; x < 220; ++x) {
      const unsigned char* p = image.At(x, y);
      letters += p[0] > 220 && p[1] > 220 && p[2] > 220;
      panel += p[0] < 90 && p[1] < 100 && p[2] < 120;
    }
  }
  EXPECT_GT(letters, 150);
  EXPECT_GT(panel, 1000);
  fs::remove(shot);
}

TEST(WindowTest, AnInputLogPlaysTheSameGameInTheWindowAndHeadless) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed (scripts/deps installs it)";
  // Through the first creeps reaching the base (about 20 s), with input along the way.
  const fs::path log = TempFile("replay.log");
  {
    std::ofstream file(log);
    file << "vessar-input 1\nscene Vessar_Demo_FixedPath_NoTowers\nseed 5\n"
            "frame 0 screen 1280 720\n"
            "frame 10 mouse 640.5 360.25\nframe 11 button 0 down\nframe 14 button 0 up\n"
            "frame 300 key Space down\nframe 302 key Space up\nframe 600 scroll -1\n"
            "frame 900 touch 0 down 100 100\nframe 905 touch 0 move 140 120\nframe 910 touch 0 up 140 120\n"
            "end 1290\n";
  }
  std::string headless, windowed;
  ASSERT_EQ(RunCommand(std::string("'") + VESSAR_SIM + "' --replay '" + log.string() + "' --report json " + kAssets, headless), 0);
  ASSERT_EQ(RunCommand(InWindow("--replay '" + log.string() + "' --report json " + kAssets), windowed), 0);
  EXPECT_EQ(windowed, headless);
  const nlohmann::json report = nlohmann::json::parse(headless);
  EXPECT_EQ(report["summary"]["frames"], 1290);
  EXPECT_EQ(report["summary"]["end"], "input log ended");
  EXPECT_LT(report["summary"]["life"].get<int>(), 20);  // the level was played, not just loaded

  // A log recorded in the window (which starts at the main menu) replays headless to the frame it
  // ended on.
  const fs::path recorded = TempFile("recorded.log");
  ASSERT_EQ(RunCommand(InWindow("--frames 20 --record '" + recorded.string() + "' " + kAssets), windowed), 0);
  platform::InputLog back;
  std::string error;
  ASSERT_TRUE(back.Load(recorded.string(), error)) << error;
  EXPECT_EQ(back.scene, "Vessar_Menu");
  ASSERT_FALSE(back.events.empty());
  EXPECT_EQ(back.events[0].event, platform::InputEvent::ScreenSize(1280, 720));
  ASSERT_EQ(RunCommand(std::string("'") + VESSAR_SIM + "' --replay '" + recorded.string() + "' --report json " + kAssets, headless), 0);
  EXPECT_EQ(nlohmann::json::parse(headless)["summary"]["frames"], back.endFrame);
  fs::remove(log);
  fs::remove(recorded);
}

// The game's content with one more scene, in a folder of its own.
fs::path AssetsWith(const std::string& scene, const std::string& text) {
  const fs::path assets = TempFile("assets-" + scene);
  fs::remove_all(assets);
  fs::create_directories(assets / "Scenes");
  for (const fs::directory_entry& entry : fs::directory_iterator(VESSAR_ASSETS))
    if (entry.path().filename() != "Scenes") fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
  std::ofstream(assets / "Scenes" / (scene + ".json")) << text;
  return assets;
}

// A small interface on a canvas scaled ×2 (1280×720 against 640×360): a red button with a white
// label at the centre (a white image the button tints red, whether or not Xvfb's pointer sits on
// it), and a scroll view whose green content is taller than its viewport.
const char* const kInterfaceScene = R"({
  "objects": [{
    "name": "Canvas",
    "components": [{"type": "RectTransform"}, {"type": "Canvas"},
      {"type": "CanvasScaler", "fields": {"mode": "ScaleWithScreenSize", "referenceResolution": [640, 360]}}],
    "children": [
      {"name": "Button", "components": [
        {"type": "RectTransform", "fields": {"size": [200, 60]}},
        {"type": "Image", "fields": {"color": [1, 1, 1, 1]}},
        {"type": "Button", "fields": {"normalColor": [0.9, 0.1, 0.1, 1], "hoverColor": [0.9, 0.1, 0.1, 1]}}],
       "children": [{"name": "Label", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}},
        {"type": "Text", "fields": {"text": "OK GO", "fontSize": 30, "color": [1, 1, 1, 1], "alignment": "MiddleCenter"}}]}]},
      {"name": "View", "position": [-200, 0, 0], "components": [
        {"type": "RectTransform", "fields": {"size": [100, 100]}},
        {"type": "ScrollView", "fields": {"content": "#Canvas/View/Content"}}],
       "children": [{"name": "Content", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "size": [100, 300]}},
        {"type": "Image", "fields": {"color": [0.1, 0.8, 0.2, 1]}}]}]}
    ]
  }]
})";

TEST(WindowTest, TheInterfaceIsDrawnScaledClippedAndOverTheScene) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed (scripts/deps installs it)";
  const fs::path assets = AssetsWith("InterfaceProbe", kInterfaceScene);
  const fs::path shot = TempFile("Interface.png");
  std::string out;
  ASSERT_EQ(RunCommand(InWindow("--scene InterfaceProbe --screenshot '" + shot.string() + "' --after 0.5 --assets '" +
                                assets.string() + "'"), out), 0);
  const Picture image = LoadPng(shot);
  ASSERT_EQ(image.width, 1280);
  const auto red = [](int r, int g, int b) { return r > 200 && g < 60 && b < 60; };
  const auto green = [](int r, int g, int b) { return g > 170 && r < 60 && b < 90; };
  const auto white = [](int r, int g, int b) { return r > 220 && g > 220 && b > 220; };

  // The button is 200×60 canvas units, so 400×120 pixels about the centre.
  struct Probe {
    int x, y;
    bool isRed;
  };
  for (const Probe& p : {Probe{640 - 195, 360, true}, Probe{640 + 195, 360, true}, Probe{640, 360 + 55, true},
                         Probe{640, 360 - 55, true}, Probe{640 - 210, 360, false}, Probe{640 + 210, 360, false},
                         Probe{640, 360 + 70, false}}) {
    SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
    EXPECT_EQ(image.Near({static_cast<float>(p.x), static_cast<float>(p.y), 0}, 0, red), p.isRed);
  }
  // The label's letters: white pixels in the middle of the button, none beside it.
  int letters = 0, outside = 0;
  for (int y = 330; y < 390; ++y) {
    for (int x = 540; x < 740; ++x) letters += white(image.At(x, y)[0], image.At(x, y)[1], image.At(x, y)[2]);
    for (int x = 450; x < 480; ++x) outside += white(image.At(x, y)[0], image.At(x, y)[1], image.At(x, y)[2]);
  }
  EXPECT_GT(letters, 300);
  EXPECT_EQ(outside, 0);

  // The scroll view is 200×200 pixels about (240, 360); its content reaches 400 pixels further
  // down but is cut at the viewport's edge.
  EXPECT_TRUE(image.Near({240, 360, 0}, 0, green));
  EXPECT_TRUE(image.Near({240, 262, 0}, 0, green));
  EXPECT_FALSE(image.Near({240, 250, 0}, 0, green));
  EXPECT_FALSE(image.Near({240, 100, 0}, 0, green));
  fs::remove(shot);
  fs::remove_all(assets);
}

TEST(WindowTest, TheScreenBlurSoftensTheSceneButNotWhatIsDrawnOverIt) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed (scripts/deps installs it)";
  // A black unlit cube in front of a camera, on the sky; with and without the strongest blur.
  const auto scene = [](bool blur) {
    return std::string(R"({"objects": [
      {"name": "Main Camera", "position": [0, 0, -5], "components": [{"type": "Camera"}]},
      {"name": "Box", "scale": [2, 2, 2], "components": [{"type": "MeshFilter", "fields": {"primitive": "Cube"}},
        {"type": "Renderer", "fields": {"material": {"unlit": true, "colors": [{"name": "_Color", "value": [0, 0, 0, 1]}]}}}]},
      {"name": "Blur", "components": [{"type": "ScreenBlur", "enabled": )") + (blur ? "true" : "false") +
           R"(, "fields": {"blurSize": 2}}]}]})";
  };
  std::vector<Picture> shots;
  for (const bool blur : {false, true}) {
    const fs::path assets = AssetsWith("BlurProbe", scene(blur));
    const fs::path shot = TempFile("Blur.png");
    std::string out;
    ASSERT_EQ(RunCommand(InWindow("--scene BlurProbe --screenshot '" + shot.string() + "' --after 0.2 --assets '" +
                                  assets.string() + "'"), out), 0);
    shots.push_back(LoadPng(shot));
    fs::remove(shot);
    fs::remove_all(assets);
  }
  // Along a row through the cube: the sharp picture steps from sky to black in a pixel or two,
  // the blurred one passes through many shades of grey.
  const auto greys = [](const Picture& image) {
    int count = 0;
    for (int x = 0; x < image.width; ++x) {
      const unsigned char* p = image.At(x, 360);
      count += p[2] > 30 && p[2] < 200;
    }
    return count;
  };
  ASSERT_EQ(shots[1].width, 1280);
  EXPECT_LE(greys(shots[0]), 4);
  EXPECT_GE(greys(shots[1]), 12);
  // The status text is drawn after the blur: as many crisp white pixels in both.
  const auto letters = [](const Picture& image) {
    int count = 0;
    for (int y = 690; y < 715; ++y)
      for (int x = 10; x < 150; ++x) count += image.At(x, y)[0] > 220 && image.At(x, y)[1] > 220;
    return count;
  };
  EXPECT_GT(letters(shots[1]), 50);
  EXPECT_EQ(letters(shots[1]), letters(shots[0]));
}

TEST(WindowTest, ABuildPlatformShowsOneGridCellPerTextureRepeat) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed (scripts/deps installs it)";
  // An 8×8 platform of 4×4 cells seen from straight above: lines every 2 units, one through the middle.
  const fs::path assets = AssetsWith("GridProbe", R"({"objects": [
    {"name": "Main Camera", "position": [0, 10, 0], "rotation": [90, 0, 0], "components": [{"type": "Camera"}]},
    {"name": "Platform", "scale": [8, 1, 8], "components": [{"type": "MeshFilter", "fields": {"primitive": "Plane"}},
      {"type": "Renderer", "fields": {"material": {"unlit": true, "colors": [{"name": "_Color", "value": [1, 1, 1, 1]}],
        "textures": [{"name": "_MainTex", "texture": "Textures/Grid", "scale": [4, 4]}]}}}]}]})");
  const fs::path shot = TempFile("Grid.png");
  std::string out;
  ASSERT_EQ(RunCommand(InWindow("--scene GridProbe --screenshot '" + shot.string() + "' --after 0.2 --assets '" +
                                assets.string() + "'"), out), 0);
  const Picture image = LoadPng(shot);
  ASSERT_EQ(image.width, 1280);
  const auto dark = [&](int x, int y) { return image.At(x, y)[0] < 180 && image.At(x, y)[0] > 60; };
  const auto light = [&](int x, int y) { return image.At(x, y)[0] > 240; };
  // Along the middle row: the plane's white broken by the lines between its four cells.
  int lines = 0;
  bool inLine = false;
  for (int x = 200; x < 1080; ++x) {
    if (dark(x, 300) && !inLine) ++lines;
    inLine = dark(x, 300);
  }
  EXPECT_EQ(lines, 5) << "three lines between the cells and two at the platform's edges";
  EXPECT_TRUE(dark(640, 300));
  EXPECT_TRUE(light(640 - 60, 300)) << "a cell's middle is plain";
  fs::remove(shot);
  fs::remove_all(assets);
}

TEST(WindowTest, TheDebugOverlayIsDrawnOnlyWhenShown) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed (scripts/deps installs it)";
  std::vector<Picture> shots;
  for (const char* flag : {"", " --debug-overlay"}) {
    const fs::path shot = TempFile("Overlay.png");
    std::string out;
    ASSERT_EQ(RunCommand(InWindow(std::string("--scene Vessar_Demo_FixedPath_NoTowers --screenshot '") + shot.string() +
                                  "' --after 0.5 " + kAssets + flag), out), 0);
    shots.push_back(LoadPng(shot));
    fs::remove(shot);
  }
  ASSERT_EQ(shots[1].width, 1280);
  // Its window, at the upper left below the status line, is dark grey where the level's ground was.
  const auto ground = [](int r, int g, int b) { return g > r + 10 && g > b + 20; };
  const auto panel = [](int r, int g, int b) { return r < 60 && g < 60 && b < 70; };
  EXPECT_TRUE(shots[0].Near({200, 250, 0}, 0, ground));
  EXPECT_TRUE(shots[1].Near({200, 250, 0}, 0, panel));
}

}  // namespace
}  // namespace vessar

#endif
