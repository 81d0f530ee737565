// The strategy camera in the desktop game, under a virtual X display: input logs pan the first
// level with the arrow keys and zoom it with the wheel, and the screenshots show the picture
// shifted and enlarged against one taken without input at the same logic frame.
#include <gtest/gtest.h>


#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#if defined(VESSAR_APP)

#include "WindowRun.h"

namespace vessar {
namespace {

namespace fs = std::filesystem;

using namespace window;

// Mean difference between `moved` and `base` seen through a map of moved's points to base's,
// over the near part of the level: below the interface's top bar and below the haze towards
// the horizon, which stays with the view rather than with the level.
template <class Map>
double Mismatch(const Picture& base, const Picture& moved, Map map) {
  double sum = 0.0;
  int count = 0;
  for (int y = 240; y < moved.height - 10; y += 6) {
    for (int x = 10; x < moved.width - 10; x += 6) {
      float bx = 0.0f, by = 0.0f;
      map(static_cast<float>(x), static_cast<float>(y), bx, by);
      const int a = moved.Grey(static_cast<float>(x), static_cast<float>(y)), b = base.Grey(bx, by);
      if (a < 0 || b < 0 || by < 240.0f) continue;
      sum += std::abs(a - b);
      ++count;
    }
  }
  return count > 1000 ? sum / count : std::numeric_limits<double>::max();
}

// The input logs: the window's size first, the pointer in the middle of the level, then the
// camera's input; every run ends at the same logic frame, where the screenshot is taken.
std::string Log(const std::string& events) {
  return "vessar-input 1\nscene Vessar_Demo_FixedPath\nseed 1\nframe 0 screen 1280 720\nframe 1 mouse 640 420\n" +
         events + "end 90\n";
}

class CameraWindowTest : public ::testing::Test {
 protected:
  // Plays `events` in the window and loads the picture of logic frame 60.
  bool Shot(const std::string& name, const std::string& events, Picture& picture) {
    const fs::path log = TempFile(name + ".log"), shot = TempFile(name + ".png");
    std::ofstream(log) << Log(events);
    const int status = RunCommand(InWindow("--replay '" + log.string() + "' --screenshot '" + shot.string() + "' --after 1 " + kAssets));
    const bool loaded = status == 0 && picture.Load(shot);
    if (std::getenv("VESSAR_KEEP_SHOTS") == nullptr) fs::remove(shot);
    fs::remove(log);
    return loaded;
  }
};

TEST_F(CameraWindowTest, ArrowKeysPanAndTheWheelZoomsThePicture) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed (scripts/deps installs it)";
  Picture base, panned, zoomed;
  ASSERT_TRUE(Shot("base", "", base));
  // Right arrow held for 45 frames: the rig goes 5 × 45/60 = 3.75 units east.
  ASSERT_TRUE(Shot("pan", "frame 5 key RightArrow down\nframe 50 key RightArrow up\n", panned));
  // Ten notches towards the screen: 5 units closer, nearly all of it eased in by frame 60.
  ASSERT_TRUE(Shot("zoom", "frame 5 scroll 10\n", zoomed));
  ASSERT_EQ(base.width, 1280);

  const auto identity = [](float x, float y, float& bx, float& by) { bx = x, by = y; };
  const double still = Mismatch(base, panned, identity);

  // The view went east, so the level slides west: the best horizontal shift is to the left.
  int bestShift = 0;
  double best = std::numeric_limits<double>::max();
  for (int dx = -200; dx <= 200; dx += 2) {
    const double m = Mismatch(base, panned, [dx](float x, float y, float& bx, float& by) { bx = x - dx, by = y; });
    if (m < best) best = m, bestShift = dx;
  }
  EXPECT_LT(bestShift, -40) << "the picture moved left";
  EXPECT_GT(bestShift, -120) << "by about 3.75 units at 20 pixels a unit";
  EXPECT_LT(best, still * 0.5) << "and nothing else changed";

  // Closer to the point looked at, the middle of the picture: everything grows away from it.
  double bestScale = 1.0;
  best = std::numeric_limits<double>::max();
  for (double s = 0.9; s <= 1.4; s += 0.01) {
    const double m = Mismatch(base, zoomed, [s](float x, float y, float& bx, float& by) {
      bx = 640.0f + (x - 640.0f) / static_cast<float>(s);
      by = 360.0f + (y - 360.0f) / static_cast<float>(s);
    });
    if (m < best) best = m, bestScale = s;
  }
  EXPECT_GT(bestScale, 1.05) << "the picture grew";
  EXPECT_LT(bestScale, 1.3);
  EXPECT_LT(best, Mismatch(base, zoomed, identity) * 0.8);
}

}  // namespace
}  // namespace vessar

#endif
