// First-person mode in the desktop game, under a virtual X display, driven by an input log: a
// click on one of FixedPath's own cannons, its view's "Take Control", a turn of the mouse, the
// rifle held on Space, R, E to the hand cannon and again to the twin laser, Escape; the same
// game as vessar-sim plays from the same log, and pictures of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#if defined(VESSAR_APP) && defined(VESSAR_SIM)

#include "WindowRun.h"

namespace vessar {
namespace {

namespace fs = std::filesystem;

using namespace window;

// The west cannon stands at (351, 424) on the 1280x720 screen; its view puts "Take Control" at
// (1152, 214), on the side away from it.
const char* kTakeOver =
    "vessar-input 1\nscene Vessar_Demo_FixedPath\nseed 1\n"
    "frame 0 screen 1280 720\n"
    "frame 60 mouse 351 430\nframe 62 button 0 down\nframe 64 button 0 up\n"
    "frame 100 mouse 1152 214\nframe 102 button 0 down\nframe 104 button 0 up\n"
    "frame 200 mouse 1162 214\nframe 201 mouse 1172 210\nframe 202 mouse 1182 206\n"
    "frame 480 key Space down\nframe 560 key Space up\n"
    "frame 600 key R down\nframe 602 key R up\n"
    "frame 720 key E down\nframe 722 key E up\n"
    "frame 740 key Space down\nframe 742 key Space up\n"
    "frame 800 key E down\nframe 802 key E up\n"
    "frame 820 key Space down\nframe 835 key Space up\n"
    "frame 900 key Escape down\nframe 902 key Escape up\n"
    "end 1020\n";

std::vector<std::string> FPSEvents(const nlohmann::json& report) {
  std::vector<std::string> out;
  for (const auto& e : report["events"])
    if (e["kind"] == "fps" && e["event"] != "shot") out.push_back(e["text"].get<std::string>());
  return out;
}

TEST(FPSWindowTest, ATowerTakenOverFiresReloadsSwitchesAndIsLeftAsHeadless) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed (scripts/deps installs it)";
  const fs::path log = TempFile("fps.log");
  std::ofstream(log) << kTakeOver;
  std::string headless, windowed;
  ASSERT_EQ(RunCommand(std::string("'") + VESSAR_SIM + "' --replay '" + log.string() + "' --report json " + kAssets, headless), 0);
  ASSERT_EQ(RunCommand(InWindow("--replay '" + log.string() + "' --report json " + kAssets), windowed), 0);
  EXPECT_EQ(windowed, headless);
  const nlohmann::json report = nlohmann::json::parse(headless);
  EXPECT_EQ(FPSEvents(report), (std::vector<std::string>{
                                   "first-person mode on: Rifle 30/30",
                                   "reloading: Rifle 20/30",
                                   "reloaded: Rifle 30/30",
                                   "weapon: Hand Cannon 4/4",
                                   "weapon: Twin Laser 12/12",
                                   "first-person mode off: Twin Laser 11/12",
                               }));
  int shots = 0;
  for (const auto& e : report["events"]) shots += e["kind"] == "fps" && e["event"] == "shot" ? 1 : 0;
  EXPECT_EQ(shots, 10 + 1 + 1);  // ten rounds of the rifle held down, one shell, one pair of beams
  EXPECT_EQ(report["summary"]["logLines"]["warning"], 0);

  // Pictures of the same game: the rifle firing with its reticle spread, the reload, the twin
  // laser's beams, and the strategic view back after leaving.
  struct Shot {
    const char* name;
    double at;
  };
  const Shot shotsAt[] = {{"rifle.png", 8.6}, {"reload.png", 10.3}, {"laser.png", 13.75}, {"back.png", 16.5}};
  Picture pictures[4];
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(shotsAt[i].name);
    const fs::path file = TempFile(shotsAt[i].name);
    std::string out;
    ASSERT_EQ(RunCommand(InWindow("--replay '" + log.string() + "' --screenshot '" + file.string() + "' --after " +
                                  std::to_string(shotsAt[i].at) + " " + kAssets),
                         out),
              0);
    ASSERT_TRUE(pictures[i].Load(file));
    fs::remove(file);
  }
  const Picture& rifle = pictures[0];
  EXPECT_TRUE(rifle.Close(640, 360, 248, 250, 247));       // the reticle's dot
  EXPECT_TRUE(rifle.Close(1120, 40, 54, 55, 65));          // the weapon widget's panel
  EXPECT_TRUE(rifle.Close(1048, 52, 82, 92, 76));          // its rifle icon
  EXPECT_TRUE(rifle.Close(30, 30, 48, 64, 96));            // the Leave button
  const Picture& reload = pictures[1];
  EXPECT_FALSE(reload.Close(640, 360, 248, 250, 247));     // the reticle gives way to the reload
  EXPECT_TRUE(reload.Close(540, 266, 255, 199, 76));       // the fill's lit part
  const Picture& laser = pictures[2];
  EXPECT_TRUE(laser.Close(700, 280, 254, 67, 40, 40));     // a beam of the twin laser
  const Picture& back = pictures[3];
  EXPECT_FALSE(back.Close(30, 30, 48, 64, 96));            // no first-person panel
  EXPECT_FALSE(back.Close(1120, 40, 54, 55, 65));
  fs::remove(log);
}

}  // namespace
}  // namespace vessar

#endif
