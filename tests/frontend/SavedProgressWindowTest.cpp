// The desktop game's saved progress and settings across runs, and its Quit: each run is a new
// process on the same data folder, as a player who quits and starts the game again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#if defined(VESSAR_APP) && defined(VESSAR_SIM)

#include "WindowRun.h"
#include "platform/KeyValueStore.h"
#include "ui/PlayerSettings.h"

namespace vessar {
namespace {

namespace fs = std::filesystem;

using namespace window;

// A fresh data folder of this test.
fs::path DataDir(const std::string& name) {
  const fs::path dir = TempFile(name);
  fs::remove_all(dir);
  return dir;
}

fs::path WriteLog(const std::string& name, const std::string& text) {
  const fs::path log = TempFile(name);
  std::ofstream(log) << text;
  return log;
}

// Pixels are engine screen points: x from the left, y from the bottom.
TEST(SavedProgressWindowTest, QuitOnTheMenuEndsTheGameWithExitCodeZero) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed (scripts/deps installs it)";
  struct Case {
    const char* name;
    const char* input;
  };
  const Case cases[] = {
      {"the Quit button", "frame 5 mouse 640 160\nframe 10 button 0 down\nframe 12 button 0 up\n"},
      {"Escape, then Quit", "frame 5 key Escape down\nframe 7 key Escape up\nframe 20 mouse 550 320\n"
                            "frame 30 button 0 down\nframe 32 button 0 up\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path log = WriteLog("quit.log", std::string("vessar-input 1\nscene Vessar_Menu\nseed 1\n"
                                                          "frame 0 screen 1280 720\n") +
                                                  c.input + "end 600\n");
    std::string out;
    ASSERT_EQ(RunCommand(InWindow("--replay '" + log.string() + "' --report json " + kAssets), out), 0);
    const nlohmann::json summary = nlohmann::json::parse(out)["summary"];
    EXPECT_EQ(summary["end"], "player quit");
    EXPECT_LT(summary["frames"].get<int>(), 600);
    fs::remove(log);
  }
}

// FixedPath cleared in the window (its build script played at 20x on the player's data folder),
// then the game started again on that folder marks it on the menu.
TEST(SavedProgressWindowTest, AClearedLevelIsMarkedOnTheMenuOfTheNextStart) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed (scripts/deps installs it)";
  const fs::path data = DataDir("cleared-data");
  std::string out;
  const fs::path before = TempFile("menu-before.png"), after = TempFile("menu-after.png");
  ASSERT_EQ(RunCommand(InWindow("--scene Vessar_Menu --screenshot '" + before.string() + "' --after 0.5 " + kAssets,
                                data)),
            0);
  ASSERT_EQ(RunCommand(InWindow("--scene Vessar_Demo_FixedPath --seed 4 --build '" + std::string(VESSAR_ASSETS) +
                                    "/Sim/Vessar_Demo_FixedPath.build' --speed 20 --seconds 210 --report text " +
                                    kAssets,
                                data),
                       out),
            0);
  ASSERT_NE(out.find("result: Level Cleared!"), std::string::npos) << out;
  ASSERT_EQ(RunCommand(InWindow("--scene Vessar_Menu --screenshot '" + after.string() + "' --after 0.5 " + kAssets,
                                data)),
            0);
  Picture first, second;
  ASSERT_TRUE(first.Load(before));
  ASSERT_TRUE(second.Load(after));
  EXPECT_TRUE(first.Close(500, 462, 38, 56, 102));   // Quillmere's button, blue before
  EXPECT_TRUE(second.Close(500, 462, 41, 107, 71));  // and green once cleared
  EXPECT_TRUE(second.Close(500, 390, 38, 56, 102));  // the next level is not
  fs::remove(before);
  fs::remove(after);
  fs::remove_all(data);
}

// A volume changed in Options is kept: the second start opens Options on the saved value.
TEST(SavedProgressWindowTest, AVolumeChangedInOptionsIsKeptForTheNextStart) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed (scripts/deps installs it)";
  const fs::path data = DataDir("options-data");
  const std::string openOptions =
      "vessar-input 1\nscene Vessar_Demo_FixedPath\nseed 1\nframe 0 screen 1280 720\n"
      "frame 30 key Escape down\nframe 32 key Escape up\n"
      "frame 50 mouse 640 325\nframe 60 button 0 down\nframe 62 button 0 up\n";
  // The effects slider at a fifth, Close (below the adverts switch), then Quit in the pause menu.
  const fs::path change = WriteLog("options-change.log", openOptions +
                                                             "frame 80 mouse 550 445\nframe 90 button 0 down\n"
                                                             "frame 92 button 0 up\n"
                                                             "frame 110 mouse 640 140\nframe 120 button 0 down\n"
                                                             "frame 122 button 0 up\n"
                                                             "frame 140 mouse 640 205\nframe 150 button 0 down\n"
                                                             "frame 152 button 0 up\nend 600\n");
  std::string out;
  ASSERT_EQ(RunCommand(InWindow("--replay '" + change.string() + "' --report json " + kAssets, data), out), 0);
  EXPECT_EQ(nlohmann::json::parse(out)["summary"]["end"], "player quit");
  std::string headless;  // the log replayed headless meets the same menus and ends the same way
  ASSERT_EQ(RunCommand(std::string("'") + VESSAR_SIM + "' --replay '" + change.string() + "' --report json " + kAssets,
                       headless),
            0);
  EXPECT_EQ(headless, out);
  {
    platform::SqliteKeyValueStore store(data / "store.db");
    EXPECT_EQ(store.GetInt(PlayerSettings::kEffectsVolumeKey, -1), 20);
    EXPECT_EQ(store.GetInt(PlayerSettings::kMusicVolumeKey, -1), 75);
  }

  const fs::path reopen = WriteLog("options-open.log", openOptions + "end 600\n");
  const fs::path shot = TempFile("options.png");
  ASSERT_EQ(RunCommand(InWindow("--replay '" + reopen.string() + "' --screenshot '" + shot.string() +
                                    "' --after 1.5 " + kAssets,
                                data)),
            0);
  Picture panel;
  ASSERT_TRUE(panel.Load(shot));
  EXPECT_TRUE(panel.Close(520, 445, 102, 179, 255));  // the effects fill up to a fifth
  EXPECT_TRUE(panel.Close(600, 445, 51, 51, 64));     // and the rest of its slider empty
  EXPECT_TRUE(panel.Close(600, 375, 102, 179, 255));  // the music fill at its default, three quarters
  fs::remove(change);
  fs::remove(reopen);
  fs::remove(shot);
  fs::remove_all(data);
}

}  // namespace
}  // namespace vessar

#endif
