// The desktop game's command line: it refuses what the headless runner refuses, before any
// window opens, and keeps what its help promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#ifdef VESSAR_APP

#include "WindowRun.h"

namespace vessar::window {
namespace {

// Runs the command with its stdout in `out` and its stderr in `err`; returns its exit status.
int RunForErrors(const std::string& command, std::string& out, std::string& err) {
  const fs::path file = TempFile("err");
  const int status = RunCommand(command + " 2>'" + file.string() + "'", out);
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  err = text.str();
  fs::remove(file);
  return status;
}

TEST(DesktopArgumentsTest, BadValuesAreRefusedAtStartInPlainWords) {
  const struct {
    const char* arguments;
    const char* message;
  } refused[] = {
      {"--seed -1", "--seed: a seed is a whole number from 0 to 18446744073709551615, not '-1'"},
      {"--seed 18446744073709551616", "--seed: a seed is a whole number from 0 to 18446744073709551615"},
      {"--seed 0x10", "--seed: a seed is a whole number from 0 to 18446744073709551615, not '0x10'"},
      {"--frames 0", "--frames: the number of pictures is a whole number from 1 up, not '0'"},
      {"--frames 2.5", "--frames: the number of pictures is a whole number from 1 up, not '2.5'"},
      {"--seconds nan", "--seconds: game seconds must be a number above 0, not 'nan'"},
      {"--speed 3", "--speed: 3 not in {1,2,5,10,20}"},
      {"--screenshot /nonexistent-folder/shot.png", "--screenshot: the folder '/nonexistent-folder' does not exist"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.arguments);
    std::string out, err;
    // No display is needed: nothing opens before the arguments are sound.
    EXPECT_EQ(RunForErrors(std::string("DISPLAY= '" VESSAR_APP "' ") + c.arguments, out, err), 2);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
  std::string help;
  ASSERT_EQ(RunCommand("'" VESSAR_APP "' --help", help), 0);
  EXPECT_NE(help.find("4 the input log of --record could not be written"), std::string::npos) << help;
}

// --seconds ends the program after that much game time; a machine without a sound device is
// told so in one line, not in the sound library's own.
TEST(DesktopArgumentsTest, SecondsEndsTheGameAndNoSoundIsOneLine) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed (scripts/deps installs it)";
  std::string out, err;
  ASSERT_EQ(RunForErrors("LIBGL_ALWAYS_SOFTWARE=1 timeout 120 xvfb-run -a -s '-screen 0 640x360x24' '" VESSAR_APP
                         "' --scene Vessar_Demo_FixedPath --seconds 1 --report json --window 640x360 " + kAssets,
                         out, err),
            0)
      << err;
  EXPECT_NE(out.find("\"end\": \"time limit\""), std::string::npos) << out;
  EXPECT_NE(out.find("\"frames\": 60"), std::string::npos) << out;
  EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
  if (err.find("vessar: no sound (") != std::string::npos) {
    // Only the game's own lines: the sound, the level's console line (its advert script's
    // farewell to the banner), and the frame-rate figure at the end.
    EXPECT_NE(err.find("BYE BANNER\n"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << err;
  }
}

// --speed is the speed the level starts at: every picture plays that many logic frames (real time
// may owe more than one each, never fewer).
TEST(DesktopArgumentsTest, SpeedSetsTheLogicFramesOfEveryPicture) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed (scripts/deps installs it)";
  for (const int speed : {1, 20}) {
    SCOPED_TRACE(speed);
    std::string out, err;
    ASSERT_EQ(RunForErrors("LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy timeout 120 xvfb-run -a -s '-screen 0 640x360x24' '" VESSAR_APP
                           "' --scene Vessar_Demo_FixedPath --frames 12 --speed " + std::to_string(speed) +
                           " --window 640x360 " + kAssets,
                           out, err),
              0)
        << err;
    const std::size_t at = err.find(" pictures in ");
    const std::size_t frames = err.find(" logic frames");
    ASSERT_NE(at, std::string::npos) << err;
    ASSERT_NE(frames, std::string::npos) << err;
    const int pictures = std::stoi(err.substr(err.rfind(' ', at - 1) + 1));
    const int logic = std::stoi(err.substr(err.rfind(' ', frames - 1) + 1));
    EXPECT_EQ(pictures, 12);
    EXPECT_GE(logic, speed * pictures);
    if (speed == 1) {
      EXPECT_LE(logic, 5 * pictures);  // real time owes at most five a picture
    }
  }
}

}  // namespace
}  // namespace vessar::window

#endif
