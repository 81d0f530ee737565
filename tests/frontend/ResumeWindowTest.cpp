// A level left in play and resumed, in the window: Maze played from the menu by mouse for 21 s
// and stopped there (the log ends with the level in play), then the game started again on the
// same data folder offers to resume it, and Resume puts the level back as it was, paused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#if defined(VESSAR_APP) && defined(VESSAR_SIM)

#include "MazeByMouse.h"
#include "WindowRun.h"
#include "platform/KeyValueStore.h"

namespace vessar {
namespace {

namespace fs = std::filesystem;

using namespace window;

// From the menu into Maze, a cannon built, upgraded and sold, a pause, fast-forward and the
// speed button, a second cannon that stays; 1260 frames of the level (it starts at frame 11).
const std::string kPlayMaze = test::kMenuIntoMazeByMouse +
    "frame 700 mouse 1116 686\nframe 702 button 0 down\nframe 704 button 0 up\n"
    "frame 800 mouse 503 507\nframe 802 button 0 down\nframe 804 button 0 up\n"
    "frame 830 mouse 624 437\nframe 850 button 0 down\nframe 852 button 0 up\n"
    "end 1271\n";

// The offer's Resume button sits left of the middle, under the question.
const char* kClickResume =
    "vessar-input 1\nscene Vessar_Menu\nseed 1\n"
    "frame 0 screen 1280 720\n"
    "frame 5 mouse 540 275\nframe 10 button 0 down\nframe 12 button 0 up\n"
    "end 1400\n";

// The level's part of a report: its events from its load on, without the run's end and what the
// hand-over adds (the pause), and its summary figures.
nlohmann::json LevelEvents(const nlohmann::json& report) {
  nlohmann::json events = nlohmann::json::array();
  bool inLevel = false;
  for (const nlohmann::json& e : report["events"]) {
    if (e["kind"] == "scene") inLevel = e["text"] == "loaded Vessar_Demo_Maze";
    if (!inLevel || e["kind"] == "end") continue;
    const std::string text = e["text"];
    if (text.rfind("vessar: Vessar_Demo_Maze resumed", 0) == 0) continue;
    events.push_back(e);
  }
  return events;
}

TEST(ResumeWindowTest, ALevelLeftInPlayIsResumedWhereItWasOnTheNextStart) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed (scripts/deps installs it)";
  const fs::path data = TempFile("resume-data");
  fs::remove_all(data);
  const fs::path play = TempFile("play-maze.log"), click = TempFile("click-resume.log");
  std::ofstream(play) << kPlayMaze;
  std::ofstream(click) << kClickResume;
  const fs::path journal = data / "level-journal.log";

  std::string first;
  ASSERT_EQ(RunCommand(InWindow("--replay '" + play.string() + "' --journal --report json " + kAssets, data), first), 0);
  ASSERT_TRUE(fs::exists(journal));
  const nlohmann::json before = nlohmann::json::parse(first);
  ASSERT_EQ(before["summary"]["result"], "level still running");

  // The offer, as the player sees it on the next start.
  const fs::path offer = TempFile("offer.png");
  ASSERT_EQ(RunCommand(InWindow("--journal --screenshot '" + offer.string() + "' --after 0.5 " + kAssets, data)), 0);
  Picture picture;
  ASSERT_TRUE(picture.Load(offer));
  EXPECT_TRUE(picture.Close(500, 270, 0.16 * 255, 0.42 * 255, 0.28 * 255, 60));  // Resume, green, to the left
  EXPECT_TRUE(fs::exists(journal));  // asked, not answered: still there

  std::string second;
  ASSERT_EQ(RunCommand(InWindow("--replay '" + click.string() + "' --journal --report json " + kAssets, data), second), 0);
  const nlohmann::json after = nlohmann::json::parse(second);
  EXPECT_EQ(after["summary"]["scene"], "Vessar_Demo_Maze");
  for (const char* key : {"life", "resources", "result", "wavesStarted", "wavesCleared"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(after["summary"][key], before["summary"][key]);
  }
  // Handed over paused: one logic frame (the Escape's, at the time scale the player had) after
  // the journal's end, and the clock stood from then on.
  const double played = after["summary"]["gameSeconds"].get<double>() - before["summary"]["gameSeconds"].get<double>();
  EXPECT_GT(played, 0.0);
  EXPECT_LE(played, 2.5 / 60 + 1e-5);
  nlohmann::json resumed = LevelEvents(after);
  ASSERT_FALSE(resumed.empty());
  EXPECT_EQ(resumed.back()["text"], "_PauseGame");
  resumed.erase(resumed.size() - 1);
  EXPECT_EQ(resumed, LevelEvents(before));
  // The resumed level keeps its journal.
  EXPECT_TRUE(fs::exists(journal));
  for (const fs::path& p : {play, click, offer}) fs::remove(p);
  fs::remove_all(data);
}

// A journal written by another build is refused on the menu with OK alone, moved aside, and the
// saved progress is still there.
TEST(ResumeWindowTest, AJournalOfAnotherBuildIsRefusedAndMovedAside) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed (scripts/deps installs it)";
  const fs::path data = TempFile("refuse-data");
  fs::remove_all(data);
  fs::create_directories(data);
  const fs::path journal = data / "level-journal.log";
  std::ofstream(journal) << "vessar-input 1\nscene Vessar_Demo_Maze\nseed 1\nbuild vessar-0-0\n"
                            "clock 0 0 0 0 0.02 1 0 0 0 0\nrandom 0000000000000001 0000000000000002 "
                            "0000000000000003 0000000000000004 0000000000000005 0000000000000006 "
                            "0000000000000007 0000000000000008\nframe 0 screen 1280 720\nplayed 60\n";
  // A level cleared before: the progress that must still be there afterwards.
  platform::OpenStoreIn(data)->SetInt("Vessar_Level_Cleared_Vessar_Demo_FixedPath", 1);
  std::string out;
  const fs::path shot = TempFile("refused.png");
  const int code = RunCommand(InWindow("--journal --screenshot '" + shot.string() + "' --after 0.5 " + kAssets +
                                           " 2>'" + TempFile("refused.err").string() + "'",
                                       data),
                              out);
  ASSERT_EQ(code, 0);
  std::ifstream errIn(TempFile("refused.err"));
  const std::string err((std::istreambuf_iterator<char>(errIn)), std::istreambuf_iterator<char>());
  EXPECT_NE(err.find(journal.string() + ": the journal was written by another build of the game (vessar-0-0; this one is "
                                        "vessar-"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("it was moved to " + journal.string() + ".refused"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(journal));
  EXPECT_TRUE(fs::exists(journal.string() + ".refused"));
  EXPECT_EQ(platform::OpenStoreIn(data)->GetInt("Vessar_Level_Cleared_Vessar_Demo_FixedPath", 0), 1);
  Picture picture;
  ASSERT_TRUE(picture.Load(shot));
  EXPECT_FALSE(picture.Close(500, 270, 0.16 * 255, 0.42 * 255, 0.28 * 255, 30));  // no Resume
  EXPECT_TRUE(picture.Close(640, 270, 0.15 * 255, 0.22 * 255, 0.4 * 255, 40));  // OK, in the middle, blue
  fs::remove(shot);
  fs::remove(TempFile("refused.err"));
  fs::remove_all(data);
}

}  // namespace
}  // namespace vessar

#endif
