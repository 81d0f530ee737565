// The build menu's pie: positions for 1, 2, 3 and 6 buttons around the build point.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ui/PieLayout.h"

namespace vessar::test {
namespace {

using platform::Vec3;

// Angle from straight down, counter-clockwise, in degrees 0..360.
float FromDown(const Vec3& offset) {
  // Swapping the arguments puts zero straight down and +x at 90: (1, 0) gives 90 and (0, 1) gives
  // 180. Offsets on the left come out negative, so (-1, 0) gives -90 and becomes 270.
  float a = std::atan2(offset.x, -offset.y) * 180.0f / 3.14159265f;
  return a < 0.0f ? a + 360.0f : a;
}

TEST(PieLayoutTest, OneAndTwoButtonsSitAboveAndBesideThePoint) {
  const Vec3 c(300.0f, 200.0f, 0.0f);
  std::vector<Vec3> out;
  PieLayout::Positions(c, 1, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], Vec3(300.0f, 250.0f, 0.0f));
  PieLayout::Positions(c, 2, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], Vec3(350.0f, 210.0f, 0.0f));
  EXPECT_EQ(out[1], Vec3(250.0f, 210.0f, 0.0f));
  // The vector still holds the two earlier positions, so a count of 0 has to clear it.
  PieLayout::Positions(c, 0, out);
  EXPECT_TRUE(out.empty());
}

TEST(PieLayoutTest, ThreeOrMoreFanOver240DegreesWithTheGapBelow) {
  struct Case {
    int count;
    float radius;
    std::vector<float> angles;
  };
  // The angles run from 60 to 300, so the step is 240 / (count - 1): 120 degrees for three buttons
  // and 48 for six.
  const Case cases[] = {{3, 52.5f, {60.0f, 180.0f, 300.0f}},
                        {6, 105.0f, {60.0f, 108.0f, 156.0f, 204.0f, 252.0f, 300.0f}}};
  const Vec3 c(10.0f, -4.0f, 0.0f);
  std::vector<Vec3> out;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.count);
    PieLayout::Positions(c, k.count, out);
    ASSERT_EQ(out.size(), k.angles.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
      const Vec3 d = out[i] - c;
      EXPECT_NEAR(std::hypot(d.x, d.y), k.radius, 1e-3f);
      EXPECT_NEAR(FromDown(d), k.angles[i], 1e-2f);
      EXPECT_FLOAT_EQ(d.z, 0.0f);
    }
  }
}

}  // namespace
}  // namespace vessar::test
