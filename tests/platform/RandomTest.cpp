#include "platform/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <set>
#include <vector>

#include "platform/Engine.h"

namespace vessar::platform {
namespace {

TEST(RandomTest, SequenceIsPinnedForASeed) {
  // Reference values of xoshiro256** seeded through splitmix64, computed independently; a change
  // here means saved replays and seeded runs no longer reproduce.
  Random bits(42);
  EXPECT_EQ(bits.NextBits(), 0x15780b2e0c2ec716ULL);
  EXPECT_EQ(bits.NextBits(), 0x6104d9866d113a7eULL);
  EXPECT_EQ(bits.NextBits(), 0xae17533239e499a1ULL);
  EXPECT_EQ(bits.NextBits(), 0xecb8ad4703b360a1ULL);

  Random ints(7);
  std::vector<int> drawn;
  for (int i = 0; i < 8; ++i) drawn.push_back(ints.RangeInt(0, 100));
  EXPECT_EQ(drawn, (std::vector<int>{70, 27, 83, 98, 99, 87, 6, 10}));

  Random floats(7);
  EXPECT_FLOAT_EQ(floats.Value(), 0.70057647f);
  EXPECT_FLOAT_EQ(floats.Value(), 0.27875121f);
}

TEST(RandomTest, SameSeedSameDrawsAndReseedRestarts) {
  Random a(123);
  Random b(123);
  Random other(124);
  std::vector<float> first;
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const float x = a.Range(-5.0f, 5.0f);
    first.push_back(x);
    EXPECT_EQ(x, b.Range(-5.0f, 5.0f));
    EXPECT_EQ(a.RangeInt(0, 1000), b.RangeInt(0, 1000));
    differs = differs || other.Range(-5.0f, 5.0f) != x;
    other.RangeInt(0, 1000);
  }
  EXPECT_TRUE(differs);

  a.Reseed(123);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(a.Range(-5.0f, 5.0f), first[i]);
    a.RangeInt(0, 1000);
  }
}

// An engine's two streams: seeding restarts both, and they are not the same sequence, so a
// presentation draw never stands in for a play draw.
TEST(RandomTest, AnEngineSeedsItsPlayAndPresentationStreams) {
  Engine engine;
  engine.Seed(99);
  const float x = engine.random().Value();
  const int n = engine.random().RangeInt(0, 1 << 30);
  const float shown = engine.presentationRandom().Value();
  engine.presentationRandom().Value();  // more looks: the play stream does not move
  engine.Seed(99);
  EXPECT_EQ(engine.random().Value(), x);
  EXPECT_EQ(engine.random().RangeInt(0, 1 << 30), n);
  EXPECT_EQ(engine.presentationRandom().Value(), shown);
  Random local(99);
  EXPECT_EQ(local.Value(), x);
  Engine other;
  other.Seed(99);
  int same = 0;
  for (int i = 0; i < 8; ++i) same += other.random().NextBits() == other.presentationRandom().NextBits();
  EXPECT_EQ(same, 0);
}

TEST(RandomTest, UnitMappingReachesBothEnds) {
  EXPECT_EQ(Random::UnitFromBits(0), 0.0f);
  EXPECT_EQ(Random::UnitFromBits(UINT64_MAX), 1.0f);
  // Only the top 24 bits count: the low bits alone never lift the value off 0.
  EXPECT_EQ(Random::UnitFromBits((std::uint64_t{1} << 40) - 1), 0.0f);
  EXPECT_GT(Random::UnitFromBits(std::uint64_t{1} << 40), 0.0f);
  EXPECT_LT(Random::UnitFromBits(UINT64_MAX - (std::uint64_t{1} << 40)), 1.0f);
}

TEST(RandomTest, RangeMappingHitsEndsExactlyAndStaysInside) {
  struct Case {
    float a, b;
  };
  // Spans chosen so that a + (b - a) rounds away from b, plus ranges at the float limits.
  const Case cases[] = {{0.1f, 0.3f},     {-0.7f, 0.9f},         {1e-30f, 1e30f},
                        {-1e30f, 3.3f},    {-FLT_MAX, FLT_MAX},   {5.0f, 5.0f},
                        {3.0f, -2.0f},     {16777216.0f, 16777219.0f}};
  const float steps[] = {0.0f, 1e-7f, 0.25f, 0.5f, 0.999999f, 1.0f};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "a=" << c.a << " b=" << c.b);
    EXPECT_EQ(Random::MapToRange(c.a, c.b, 0.0f), c.a);
    EXPECT_EQ(Random::MapToRange(c.a, c.b, 1.0f), c.b);
    const float low = std::min(c.a, c.b);
    const float high = std::max(c.a, c.b);
    for (float t : steps) {
      const float v = Random::MapToRange(c.a, c.b, t);
      EXPECT_GE(v, low) << "t=" << t;
      EXPECT_LE(v, high) << "t=" << t;
    }
  }
}

TEST(RandomTest, FloatDrawsStayInsideClosedRange) {
  Random random(5);
  float seenLow = 2.0f;
  float seenHigh = -2.0f;
  for (int i = 0; i < 200000; ++i) {
    const float v = random.Range(-1.0f, 1.0f);
    ASSERT_GE(v, -1.0f);
    ASSERT_LE(v, 1.0f);
    seenLow = std::min(seenLow, v);
    seenHigh = std::max(seenHigh, v);
    const float u = random.Value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
    const float reversed = random.Range(4.0f, 2.0f);
    ASSERT_GE(reversed, 2.0f);
    ASSERT_LE(reversed, 4.0f);
  }
  // Covers the range rather than clustering.
  EXPECT_LT(seenLow, -0.999f);
  EXPECT_GT(seenHigh, 0.999f);
}

TEST(RandomTest, IntegerDrawsNeverReturnUpperBound) {
  struct Case {
    int a, b;
  };
  const Case cases[] = {{0, 1}, {0, 2}, {-3, 4}, {10, 13}, {INT_MIN, INT_MIN + 3},
                        {INT_MAX - 3, INT_MAX}};
  Random random(11);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "a=" << c.a << " b=" << c.b);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int v = random.RangeInt(c.a, c.b);
      ASSERT_GE(v, c.a);
      ASSERT_LT(v, c.b);
      seen.insert(v);
    }
    EXPECT_EQ(static_cast<long long>(seen.size()), static_cast<long long>(c.b) - c.a);
  }
  for (int i = 0; i < 2000; ++i) {
    const int v = random.RangeInt(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
  }
}

TEST(RandomTest, EmptyOrReversedIntegerRangeReturnsLowerBound) {
  Random random(3);
  EXPECT_EQ(random.RangeInt(4, 4), 4);
  EXPECT_EQ(random.RangeInt(9, 2), 9);
  EXPECT_EQ(random.RangeInt(INT_MAX, INT_MIN), INT_MAX);
}

// Range(1, 5) reads as seconds from 1 to 5 to one caller and as 1..4 to another; it must not build.
template <class A, class B>
concept DrawsWith = requires(Random r, A a, B b) { r.Range(a, b); };

TEST(RandomTest, IntegerAndFloatDrawsAreToldApartByName) {
  static_assert(!DrawsWith<int, int>);
  static_assert(!DrawsWith<int, float>);
  static_assert(!DrawsWith<float, long>);
  static_assert(DrawsWith<float, float>);
  static_assert(DrawsWith<double, float>);
  // A float draw over [1, 5] reaches past 4; an integer draw over [1, 5) never does.
  Random floats(8);
  Random ints(8);
  float highest = 0.0f;
  for (int i = 0; i < 1000; ++i) {
    highest = std::max(highest, floats.Range(1.0f, 5.0f));
    const int n = ints.RangeInt(1, 5);
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 4);
  }
  EXPECT_GT(highest, 4.9f);
}

TEST(RandomTest, IntegerDrawsSpreadEvenly) {
  Random random(2024);
  int counts[3] = {0, 0, 0};
  const int draws = 300000;
  for (int i = 0; i < draws; ++i) ++counts[random.RangeInt(0, 3)];
  for (int count : counts) EXPECT_NEAR(count, draws / 3, draws / 100);
}

}  // namespace
}  // namespace vessar::platform
