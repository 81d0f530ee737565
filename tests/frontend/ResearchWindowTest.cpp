// Abilities and research in the desktop game: an air strike fired from its button on a spot the
// player picks kills the creeps there, in the window as headless; a perk bought on the research
// screen is kept when the game quits and in effect when it starts again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#if defined(VESSAR_APP) && defined(VESSAR_SIM)

#include "WindowRun.h"
#include "perks/PerkProgress.h"
#include "platform/KeyValueStore.h"

namespace vessar {
namespace {

namespace fs = std::filesystem;

using namespace window;

fs::path WriteLog(const std::string& name, const std::string& text) {
  const fs::path log = TempFile(name);
  std::ofstream(log) << text;
  return log;
}

// Pixels are engine screen points: x from the left, y from the bottom. The air strike's button
// is the first of the bar under the HUD; at 13 s the first wave crosses the north platform.
const std::string kStrike =
    "vessar-input 1\nscene Vessar_Demo_Maze\nseed 1\nframe 0 screen 1280 720\n"
    "frame 750 mouse 46 598\nframe 760 button 0 down\nframe 762 button 0 up\n"
    "frame 770 mouse 540 460\nframe 790 button 0 down\nframe 792 button 0 up\nend 900\n";

int KillsAt(const nlohmann::json& report, double from, double to) {
  int kills = 0;
  for (const nlohmann::json& e : report["events"])
    if (e["kind"] == "resource" && e["time"].get<double>() >= from && e["time"].get<double>() < to) ++kills;
  return kills;
}

// The mean of red less blue over a box of the picture (engine screen points).
double Warmth(const Picture& picture, int x0, int y0, int x1, int y1) {
  double sum = 0.0;
  int count = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x, ++count) sum += picture.At(x, y)[0] - picture.At(x, y)[2];
  return sum / count;
}

TEST(ResearchWindowTest, AnAirStrikeOnAChosenSpotKillsTheCreepsThere) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed (scripts/deps installs it)";
  const fs::path log = WriteLog("strike.log", kStrike);
  std::string windowed, headless;
  ASSERT_EQ(RunCommand(InWindow("--replay '" + log.string() + "' --report json " + kAssets), windowed), 0);
  ASSERT_EQ(RunCommand(std::string("'") + VESSAR_SIM + "' --replay '" + log.string() + "' --report json " + kAssets,
                       headless),
            0);
  EXPECT_EQ(windowed, headless);
  const nlohmann::json report = nlohmann::json::parse(windowed);
  // Nothing is built: the creeps the strike reaches are its own kills, half a second after it.
  EXPECT_EQ(KillsAt(report, 0.0, 13.5), 0);
  EXPECT_GE(KillsAt(report, 13.5, 14.0), 2);

  // While aiming, the orange marker lies on the platform under the pointer; without the
  // ability the same spot at the same moment is the platform's grey.
  const fs::path idle = WriteLog("idle.log", "vessar-input 1\nscene Vessar_Demo_Maze\nseed 1\nframe 0 screen 1280 720\n"
                                             "frame 770 mouse 540 460\nend 900\n");
  const fs::path aiming = TempFile("aiming.png"), plain = TempFile("plain.png");
  ASSERT_EQ(RunCommand(InWindow("--replay '" + log.string() + "' --screenshot '" + aiming.string() + "' --after 13.1 " +
                                kAssets)),
            0);
  ASSERT_EQ(RunCommand(InWindow("--replay '" + idle.string() + "' --screenshot '" + plain.string() + "' --after 13.1 " +
                                kAssets)),
            0);
  Picture with, without;
  ASSERT_TRUE(with.Load(aiming));
  ASSERT_TRUE(without.Load(plain));
  EXPECT_GT(Warmth(with, 555, 440, 575, 448), Warmth(without, 555, 440, 575, 448) + 10.0);
  for (const fs::path& f : {aiming, plain, log, idle}) fs::remove(f);
}

TEST(ResearchWindowTest, APerkBoughtOnTheResearchScreenIsInEffectAfterQuittingAndStartingAgain) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed (scripts/deps installs it)";
  const fs::path data = TempFile("research-data");
  fs::remove_all(data);
  // Energy Cells (fourth item), Purchase, Main Menu, then Quit on the menu.
  const fs::path log = WriteLog("research.log",
                                "vessar-input 1\nscene Vessar_Perks\nseed 1\nframe 0 screen 1280 720\n"
                                "frame 20 mouse 544 526\nframe 30 button 0 down\nframe 32 button 0 up\n"
                                "frame 40 mouse 910 147\nframe 50 button 0 down\nframe 52 button 0 up\n"
                                "frame 60 mouse 1019 607\nframe 70 button 0 down\nframe 72 button 0 up\n"
                                "frame 100 mouse 640 160\nframe 110 button 0 down\nframe 112 button 0 up\nend 600\n");
  std::string out;
  ASSERT_EQ(RunCommand(InWindow("--replay '" + log.string() + "' --report json " + kAssets, data), out), 0);
  EXPECT_EQ(nlohmann::json::parse(out)["summary"]["end"], "player quit");
  {
    platform::SqliteKeyValueStore store(data / "store.db");
    EXPECT_EQ(PerkProgress::Load(store), std::vector<int>{3});
  }
  // Started again: the level's energy bar is 30 of 150, a fifth full, not 30 of 100.
  const fs::path before = TempFile("energy-before.png"), after = TempFile("energy-after.png");
  const fs::path fresh = TempFile("research-fresh");
  fs::remove_all(fresh);
  ASSERT_EQ(RunCommand(InWindow("--scene Vessar_Demo_FixedPath --screenshot '" + before.string() + "' --after 0.2 " +
                                kAssets, fresh)),
            0);
  ASSERT_EQ(RunCommand(InWindow("--scene Vessar_Demo_FixedPath --screenshot '" + after.string() + "' --after 0.2 " +
                                kAssets, data)),
            0);
  Picture without, with;
  ASSERT_TRUE(without.Load(before));
  ASSERT_TRUE(with.Load(after));
  // The bar runs from x 16 to 256 at y 644; 30/100 fills it to 88, 30/150 to 64.
  const unsigned char* a = without.At(76, 644);
  const unsigned char* b = with.At(76, 644);
  EXPECT_GT(a[1], a[0] + 60) << "green without the perk";
  EXPECT_LT(b[1], b[0] + 40) << "empty with it";
  for (const fs::path& f : {before, after}) fs::remove(f);
  fs::remove_all(data);
  fs::remove_all(fresh);
  fs::remove(log);
}

}  // namespace
}  // namespace vessar

#endif
