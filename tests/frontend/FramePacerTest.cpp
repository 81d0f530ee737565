/*
 * Feeds a fresh FramePacer a series of picture intervals and checks how many game frames it owes
 * for each, and that less than one frame of debt remains.
 */
#include <gtest/gtest.h>

#include "frontend/FramePacer.h"

namespace vessar::frontend {
namespace {

TEST(FramePacerTest, PlaysWholeFramesAsRealTimeOwesThemAndForgivesAStall) {
  struct Case {
    const char* what;
    std::vector<double> pictures;  // real seconds before each picture
    std::vector<int> owed;
  };
  const double f = FramePacer::kFrameLength;
  const Case cases[] = {
      {"in step", {f, f, f}, {1, 1, 1}},
      {"twice as fast", {f / 2, f / 2, f / 2, f / 2}, {0, 1, 0, 1}},
      {"half as fast", {2 * f, 2 * f}, {2, 2}},
      {"a stall plays at most the cap, then goes on in step", {2.0, f}, {FramePacer::kMaxFramesPerPicture, 1}},
      {"time running backwards owes nothing", {-1.0, f}, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FramePacer pacer;
    // The tiny stretch keeps rounding from leaving a sum such as f / 2 + f / 2 just short of a
    // whole frame.
    for (std::size_t i = 0; i < c.pictures.size(); ++i) EXPECT_EQ(pacer.Owed(c.pictures[i] * 1.000001), c.owed[i]) << i;
    EXPECT_LT(pacer.debt(), f);
  }
}

}  // namespace
}  // namespace vessar::frontend
