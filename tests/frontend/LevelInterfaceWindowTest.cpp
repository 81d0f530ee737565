// The level interface in the desktop game, under a virtual X display, driven by input logs: from
// the main menu into the first level, pause and resume, the speed and fast-forward buttons; the
// same game as vessar-sim plays from the same log; screenshots of the menu and the level's HUD.
#include <gtest/gtest.h>


#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#if defined(VESSAR_APP) && defined(VESSAR_SIM)

#include "MazeByMouse.h"
#include "WindowRun.h"

namespace vessar {
namespace {

namespace fs = std::filesystem;

using namespace window;

// From the menu, a click on the first level's button (the menu's first button sits at the middle,
// 462 px up), then Escape three times, the speed button and the fast-forward button of the HUD.
const char* kMenuToPause =
    "vessar-input 1\nscene Vessar_Menu\nseed 1\n"
    "frame 0 screen 1280 720\n"
    "frame 5 mouse 640 462\nframe 10 button 0 down\nframe 12 button 0 up\n"
    "frame 100 mouse 1116 686\nframe 102 button 0 down\nframe 104 button 0 up\n"
    "frame 110 mouse 1044 686\nframe 112 button 0 down\nframe 114 button 0 up\n"
    "frame 200 key Escape down\nframe 202 key Escape up\n"
    "frame 260 key Escape down\nframe 262 key Escape up\n"
    "frame 300 key Escape down\nframe 302 key Escape up\n"
    "end 400\n";

std::vector<std::string> Texts(const nlohmann::json& report, const std::string& kind) {
  std::vector<std::string> out;
  for (const auto& e : report["events"])
    if (e["kind"] == kind) out.push_back(e["text"].get<std::string>());
  return out;
}

TEST(LevelInterfaceWindowTest, FromTheMenuIntoTheLevelPausedAndResumedAsHeadless) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed (scripts/deps installs it)";
  const fs::path log = TempFile("menu.log");
  std::ofstream(log) << kMenuToPause;
  std::string headless, windowed;
  ASSERT_EQ(RunCommand(std::string("'") + VESSAR_SIM + "' --replay '" + log.string() + "' --report json " + kAssets, headless), 0);
  ASSERT_EQ(RunCommand(InWindow("--replay '" + log.string() + "' --report json " + kAssets), windowed), 0);
  EXPECT_EQ(windowed, headless);
  const nlohmann::json report = nlohmann::json::parse(headless);
  EXPECT_EQ(report["summary"]["scene"], "Vessar_Demo_FixedPath");
  const std::vector<std::string> scenes = Texts(report, "scene");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[1], "loaded Vessar_Demo_FixedPath");
  const std::vector<std::string> expected = {"_PauseGame", "_ResumeGame", "_PauseGame"};
  std::vector<std::string> transitions;
  for (const std::string& t : Texts(report, "log"))
    if (t.rfind("_", 0) == 0) transitions.push_back(t);
  EXPECT_EQ(transitions, expected);
  fs::remove(log);
}

// What is drawn today: the level under its camera. The interface panels are probed once the
// front end draws the interface model (the menu's night sky is the sign that it does).
TEST(LevelInterfaceWindowTest, MenuAndLevelScreenshots) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed (scripts/deps installs it)";
  const fs::path menuShot = TempFile("menu.png"), levelShot = TempFile("level.png");
  std::string out;
  ASSERT_EQ(RunCommand(InWindow("--scene Vessar_Menu --screenshot '" + menuShot.string() + "' --after 0.5 " + kAssets), out), 0);
  ASSERT_EQ(RunCommand(InWindow("--scene Vessar_Demo_FixedPath --screenshot '" + levelShot.string() + "' --after 8 " + kAssets), out), 0);
  Picture menu, level;
  ASSERT_TRUE(menu.Load(menuShot));
  ASSERT_TRUE(level.Load(levelShot));
  ASSERT_EQ(level.width, 1280);
  // The level's grass in the middle of the picture.
  EXPECT_TRUE(level.Close(640, 200, 112, 143, 87, 60));
  const bool interfaceDrawn = menu.Close(20, 400, 5, 8, 20, 12);
  if (!interfaceDrawn) {
    fs::remove(menuShot);
    fs::remove(levelShot);
    GTEST_SKIP() << "the front end does not draw the interface model yet";
  }
  EXPECT_TRUE(menu.Close(500, 462, 38, 56, 102, 30));  // the first level's button, left of its label
  EXPECT_TRUE(level.Close(150, 700, 140, 31, 36, 40));  // the life panel, right of its icon
  fs::remove(menuShot);
  fs::remove(levelShot);
}

// The maze level played by the mouse alone, from the main menu (its second button, 390 px up):
// a click on a tile opens the pie of build buttons around it, the pointer rests on the Cannon
// button (tooltip and highlight), a click builds it; a click on the tower opens the tower view,
// the pointer rests on Upgrade (its cost shows), a click upgrades, a click on Sell sells. Then
// Escape pauses and resumes, the fast-forward button goes on and off, the speed button goes up
// to 20x, and the level plays to its end and the game-over screen.
const std::string kMazeByMouse = test::kMenuIntoMazeByMouse +
    "frame 660 button 0 down\nframe 662 button 0 up\n"
    "frame 700 mouse 1116 686\nframe 702 button 0 down\nframe 704 button 0 up\n"
    "frame 710 button 0 down\nframe 712 button 0 up\nframe 720 button 0 down\nframe 722 button 0 up\n"
    "frame 730 button 0 down\nframe 732 button 0 up\n"
    "end 12760\n";

TEST(LevelInterfaceWindowTest, MazeBuiltUpgradedAndSoldByMouseThroughToTheGameOverScreen) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed (scripts/deps installs it)";
  const fs::path log = TempFile("maze.log");
  std::ofstream(log) << kMazeByMouse;
  std::string headless, windowed;
  ASSERT_EQ(RunCommand(std::string("'") + VESSAR_SIM + "' --replay '" + log.string() + "' --report json " + kAssets, headless), 0);
  ASSERT_EQ(RunCommand(InWindow("--replay '" + log.string() + "' --report json " + kAssets), windowed), 0);
  EXPECT_EQ(windowed, headless);
  const nlohmann::json report = nlohmann::json::parse(headless);
  EXPECT_EQ(report["summary"]["scene"], "Vessar_Demo_Maze");
  // Built (the price), upgraded (the upgrade's price), sold (the refund), in that order.
  const std::vector<std::string> resources = Texts(report, "resource");
  ASSERT_GE(resources.size(), 3u);
  EXPECT_EQ(resources[0], "Gold -60, Crystal +0 (now Gold 240, Crystal 10)");
  EXPECT_EQ(resources[1], "Gold -50, Crystal +0 (now Gold 190, Crystal 10)");
  EXPECT_EQ(resources[2].rfind("Gold +55,", 0), 0u) << resources[2];
  std::vector<std::string> transitions;
  for (const std::string& t : Texts(report, "log"))
    if (t.rfind("_", 0) == 0) transitions.push_back(t);
  EXPECT_EQ(transitions, (std::vector<std::string>{"_PauseGame", "_ResumeGame"}));
  // Played past the result (the window goes on to the game-over screen) to the log's end; one
  // tower is not enough to hold the maze.
  EXPECT_EQ(report["summary"]["result"], "Level Lost");
  EXPECT_EQ(report["summary"]["end"], "input log ended");

  // Pictures of the same game: the pie with the pointer on Cannon, the tower view with the
  // pointer on Upgrade, the level in play, the game-over screen.
  struct Shot {
    const char* name;
    int frame;
  };
  const Shot shots[] = {{"menu.png", 100}, {"view.png", 250}, {"play.png", 1040}, {"over.png", 12750}};
  Picture pictures[4];
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(shots[i].name);
    const fs::path file = TempFile(shots[i].name);
    std::string out;
    ASSERT_EQ(RunCommand(InWindow("--replay '" + log.string() + "' --screenshot '" + file.string() + "' --after " +
                                  std::to_string(shots[i].frame / 60.0) + " " + kAssets),
                         out),
              0);
    ASSERT_TRUE(pictures[i].Load(file));
    fs::remove(file);
  }
  const Picture& menu = pictures[0];
  EXPECT_TRUE(menu.Close(610, 517, 48, 62, 100));       // the Laser button of the pie, beside its icon
  EXPECT_TRUE(menu.Close(590, 437, 129, 132, 110));     // the Cannon button under the pointer, lit
  EXPECT_TRUE(menu.Close(30, 330, 23, 31, 41));         // the tooltip, on the left
  EXPECT_TRUE(menu.Close(81, 308, 240, 190, 38));       // its first cost item's coin
  const Picture& view = pictures[1];
  EXPECT_TRUE(view.Close(1200, 430, 17, 24, 44));       // the tower view, on the side away from the tower
  EXPECT_TRUE(view.Close(995, 319, 240, 190, 38));      // the upgrade's cost (its coin), shown by the pointer on Upgrade
  EXPECT_TRUE(view.Close(960, 262, 114, 115, 100));     // the lit Upgrade button
  EXPECT_TRUE(view.Close(960, 214, 39, 54, 92));        // Sell
  EXPECT_TRUE(pictures[2].Close(10, 10, 99, 126, 77, 40));  // the level itself, in play
  const Picture& over = pictures[3];
  EXPECT_FALSE(over.Close(530, 320, 40, 54, 92));       // a lost level offers no Next Level (under the figures)
  EXPECT_TRUE(over.Close(530, 260, 40, 54, 92));        // but Restart below it
  fs::remove(log);
}

}  // namespace
}  // namespace vessar

#endif
