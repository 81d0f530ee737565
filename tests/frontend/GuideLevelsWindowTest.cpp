// The level guide's two levels in the window, and a designer's level added to the menu's list:
// what a designer sees after following docs/level-design.md.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#if defined(VESSAR_APP) && defined(VESSAR_SIM)

#include "WindowRun.h"

namespace vessar {
namespace {

namespace fs = std::filesystem;

using namespace window;

bool Yellow(int r, int g, int b) { return r > 200 && g > 160 && b < 100; }

// Pixels of `test` in the picture below the HUD's strip (engine y under 630).
int CountBelowHud(const Picture& picture, bool (*test)(int, int, int)) {
  int count = 0;
  for (int y = 0; y < 630; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const unsigned char* p = picture.At(x, y);
      count += test(p[0], p[1], p[2]) ? 1 : 0;
    }
  return count;
}

// Pixels are engine screen points: x from the left, y from the bottom. Each picture is taken as
// soon as it can show what it is for: the game runs in real time.
TEST(GuideLevelsWindowTest, BothLevelsShowTheirHudGroundCreepsAndFenItsMaze) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed (scripts/deps installs it)";
  const std::string fenBuild = std::string(" --build '") + VESSAR_ASSETS + "/Sim/Fen.build'";
  struct Case {
    const char* what;
    std::string arguments;
    bool creeps;  // runners on the road by then
    int walls;    // -1: no platform; 0: its bare west end; 1: the walls the build script put there
  };
  const Case cases[] = {
      {"Meadow", "--scene Meadow --after 6", true, -1},
      {"Fen, before its first wave", "--scene Fen --after 3", false, 0},
      {"Fen with its build script", "--scene Fen" + fenBuild + " --after 9", true, 1},
  };
  auto grey = [](int r, int g, int b) { return r > 120 && r < 190 && std::abs(r - g) < 12 && b >= g && b - g < 20; };
  auto wall = [](int r, int g, int b) { return r > 80 && r < 200 && r > b + 20 && g > b + 5; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path shot = TempFile("guide-level.png");
    ASSERT_EQ(RunCommand(InWindow(c.arguments + " --screenshot '" + shot.string() + "' " + kAssets)), 0);
    Picture picture;
    ASSERT_TRUE(picture.Load(shot));
    EXPECT_TRUE(picture.Close(150, 700, 140, 31, 36, 40));  // the life panel of the HUD
    EXPECT_TRUE(picture.Close(640, 60, 107, 140, 92, 40));  // the ground, near the bottom
    if (c.creeps) {
      EXPECT_GT(CountBelowHud(picture, Yellow), 30);  // runners, yellow cones
    }
    if (c.walls >= 0) {
      EXPECT_TRUE(picture.Near({490.0f, 300.0f, 0.0f}, 8, grey));  // the platform's west end
      // A wall of the script's column, south of the route: the route itself is a brown road.
      EXPECT_EQ(picture.Near({535.0f, 300.0f, 0.0f}, 6, wall), c.walls == 1);
    }
    fs::remove(shot);
  }
}

// The menu's levels are the rows of UI/MenuLevels: a fourth row in a copy of the folder shows
// as a fourth button, with its tooltip, and loads its scene.
TEST(GuideLevelsWindowTest, ALevelAddedToTheMenuListAppearsOnTheMenuAndLoads) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed (scripts/deps installs it)";
  const fs::path folder = TempFile("assets");
  fs::remove_all(folder);
  fs::copy(VESSAR_ASSETS, folder, fs::copy_options::recursive);
  std::ofstream(folder / "UI" / "MenuLevels.json") << R"([
    {"displayedName": "Quillmere", "sceneName": "Vessar_Demo_FixedPath", "description": "Two paths."},
    {"displayedName": "Quillmere 2", "sceneName": "Vessar_Demo_Maze", "description": "Mazes."},
    {"displayedName": "Extra level", "sceneName": "Vessar_Demo_Maze_Terrain", "description": "Hills."},
    {"displayedName": "Fen", "sceneName": "Fen", "description": "A maze of walls across one build platform."}
  ])";
  const std::string designer = "--assets '" + folder.string() + "'";
  const fs::path hover = TempFile("hover.log"), click = TempFile("click.log");
  const std::string start = "vessar-input 1\nscene Vessar_Menu\nseed 1\nframe 0 screen 1280 720\n";
  std::ofstream(hover) << start << "frame 5 mouse 640 246\nend 60\n";
  std::ofstream(click) << start << "frame 5 mouse 640 246\nframe 10 button 0 down\nframe 12 button 0 up\nend 60\n";

  const fs::path shipped = TempFile("menu-shipped.png"), extended = TempFile("menu-extended.png");
  ASSERT_EQ(RunCommand(InWindow("--replay '" + hover.string() + "' --screenshot '" + shipped.string() + "' --after 0.5 " +
                                kAssets)),
            0);
  ASSERT_EQ(RunCommand(InWindow("--replay '" + hover.string() + "' --screenshot '" + extended.string() +
                                "' --after 0.5 " + designer)),
            0);
  Picture before, after;
  ASSERT_TRUE(before.Load(shipped));
  ASSERT_TRUE(after.Load(extended));
  EXPECT_TRUE(before.Close(500, 318, 38, 56, 102));  // the third button, in both
  EXPECT_TRUE(after.Close(500, 318, 38, 56, 102));
  EXPECT_FALSE(before.Close(500, 246, 38, 56, 102));  // the fourth, only on the extended list
  EXPECT_TRUE(after.Close(500, 246, 38, 56, 102));
  EXPECT_TRUE(after.Close(600, 160, 77, 36, 41));  // Quit below it
  auto light = [](int r, int g, int b) { return r > 150 && g > 150 && b > 150; };
  EXPECT_TRUE(after.Near({640.0f, 102.0f, 0.0f}, 10, light));  // the tooltip of the row under the pointer

  std::string out;
  ASSERT_EQ(RunCommand(InWindow("--replay '" + click.string() + "' --report json " + designer), out), 0);
  EXPECT_EQ(nlohmann::json::parse(out)["summary"]["scene"], "Fen");
  for (const fs::path& file : {hover, click, shipped, extended}) fs::remove(file);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace vessar

#endif
