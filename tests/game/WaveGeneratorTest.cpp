// The procedural wave generator: values that grow with the wave number, and waves whose counts,
// kinds, delays, paths, durations and rewards follow its rules for any seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "LevelFixture.h"
#include "platform/Log.h"
#include "waves/WaveGenerator.h"

namespace vessar::test {
namespace {

// Makes a variable that gives `value` at any wave. Growth and deviation are zeroed, and the floor
// is set to the value itself, so a small one such as 0.5f is not lifted by whatever floor a new
// variable starts with.
ProceduralVariable Fixed(float value) {
  ProceduralVariable v(value, value);
  v.incMultiplier = 0.0f;
  v.devMultiplier = 0.0f;
  v.minValue = value;
  return v;
}

// One row of the table below. Rows are initialised by position, so the order of the members
// matters: five settings, then the wave number asked for, then the value expected.
struct VariableCase {
  float start, inc, dev, min, max;
  int wave;
  float expected;
};

class ProceduralVariableTest : public testing::TestWithParam<VariableCase> {};

TEST_P(ProceduralVariableTest, GrowsLinearlyAndClamps) {
  const VariableCase& c = GetParam();
  ProceduralVariable v;
  v.startValue = c.start;
  v.incMultiplier = c.inc;
  v.devMultiplier = c.dev;
  v.minValue = c.min;
  v.maxValue = c.max;
  // The deviation is 0 in all rows, so the draw cannot change the result and no seed is needed for
  // an exact comparison.
  platform::Random random;
  EXPECT_FLOAT_EQ(v.GetValueAtWave(c.wave, random), c.expected);
}

// The second row would be 5 + 1 * 100 = 105 and is capped at 50; the third would be -10 + 1 * 2 =
// -8 and is raised to 1.
INSTANTIATE_TEST_SUITE_P(
    Values, ProceduralVariableTest,
    testing::Values(VariableCase{5, 1, 0, 1, 50, 1, 6}, VariableCase{5, 1, 0, 1, 50, 100, 50},
                    VariableCase{-10, 1, 0, 1, 50, 2, 1},  // below the floor
                    VariableCase{3, 0, 0, 10, 5, 1, 10},   // min above max: low values give min,
                    VariableCase{12, 0, 0, 10, 5, 1, 5}));  // all others give max

TEST(ProceduralVariableDeviationTest, StaysWithinTheDeviationAndReachesBothSides) {
  platform::Random random(5);
  const ProceduralVariable v;  // start 5, growth 1, deviation 0.2
  float low = 100.0f, high = 0.0f;
  for (int i = 0; i < 2000; ++i) {
    const float value = v.GetValueAtWave(1, random);
    low = std::min(low, value);
    high = std::max(high, value);
  }
  // At wave 1 the base is 5 + 1 = 6, and a deviation of 0.2 allows 6 * 0.8 = 4.8 up to 6 * 1.2 =
  // 7.2. The small margin is for float rounding.
  EXPECT_GE(low, 4.8f - 1e-5f);
  EXPECT_LE(high, 7.2f + 1e-5f);
  // A variable that ignored its deviation would give 6 each time and pass the two checks above, so
  // the draws must also come within 0.2 of each end.
  EXPECT_LT(low, 5.0f);
  EXPECT_GT(high, 7.0f);
}

// Starts each test with one path and one kind of creep. `pathB` and `late` are built but left out
// of the generator; the tests that need a second path or kind add them.
class WaveGeneratorTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    MakeLevel();
    pathA = MakePath(100.0f, 0.0f);
    pathB = MakePath(100.0f, 10.0f);
    basic = MakeCreepTemplate();
    late = MakeCreepTemplate();
    generator.pathList = {pathA};
    ProceduralUnitSetting kind;
    kind.unit = basic;
    generator.unitSettingList = {kind};
  }

  PathTD* pathA = nullptr;
  PathTD* pathB = nullptr;
  platform::SceneObject* basic = nullptr;
  platform::SceneObject* late = nullptr;
  WaveGenerator generator;
};

TEST_F(WaveGeneratorTest, CountsAlwaysAddUpAndEverySubWaveHasACreep) {
  generator.unitCount.devMultiplier = 0.0f;  // total = min(50, 5 + wave number)
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    engine.Seed(seed);
    for (int waveID = 0; waveID < 60; ++waveID) {
      const std::optional<Wave> wave = generator.Generate(waveID, engine.random());
      ASSERT_TRUE(wave);
      // waveID counts from 0 and the wave number from 1: waveID 0 gives 6 creeps, waveID 44 gives
      // 50, and later waves stay at 50.
      const int total = std::min(50, 5 + waveID + 1);
      int sum = 0;
      for (const SubWave& sub : wave->subWaveList) {
        EXPECT_GE(sub.count, 1);
        EXPECT_EQ(sub.unit.get(), basic);
        sum += sub.count;
      }
      ASSERT_EQ(sum, total) << "seed " << seed << " wave " << waveID;
      EXPECT_LE(static_cast<int>(wave->subWaveList.size()), 4);
      EXPECT_EQ(wave->waveID, waveID);
    }
  }
}

TEST_F(WaveGeneratorTest, NeverMoreSubWavesThanCreeps) {
  generator.unitCount = Fixed(3.0f);
  // Four sub-waves asked for with three creeps must become three, or one of them would have
  // nothing to spawn.
  for (float subWaves : {1.0f, 2.0f, 3.0f, 4.0f}) {
    generator.subWaveCount = Fixed(subWaves);
    const std::optional<Wave> wave = generator.Generate(0, engine.random());
    ASSERT_TRUE(wave);
    EXPECT_EQ(static_cast<int>(wave->subWaveList.size()), std::min(3, static_cast<int>(subWaves)));
    for (const SubWave& sub : wave->subWaveList) EXPECT_GE(sub.count, 1);
  }
}

TEST_F(WaveGeneratorTest, DelaysGrowWithTheSubWaveIndexUnlessTheSubWavesAreAlike) {
  generator.subWaveCount = Fixed(4.0f);
  generator.unitCount = Fixed(20.0f);
  for (int i = 0; i < 50; ++i) {
    const Wave wave = *generator.Generate(i, engine.random());
    ASSERT_EQ(wave.subWaveList.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
      // Sub-wave k waits between k and 3k: the first starts at once, the last of the four after 3
      // to 9.
      EXPECT_GE(wave.subWaveList[k].delay, static_cast<float>(k));
      EXPECT_LE(wave.subWaveList[k].delay, 3.0f * static_cast<float>(k));
      EXPECT_GE(wave.subWaveList[k].interval, 0.25f);
    }
  }

  generator.similarSubWave = true;
  generator.subWaveCount = Fixed(3.0f);
  generator.unitCount = Fixed(10.0f);
  const Wave alike = *generator.Generate(0, engine.random());
  ASSERT_EQ(alike.subWaveList.size(), 3u);
  for (const SubWave& sub : alike.subWaveList) {
    EXPECT_EQ(sub.count, 3);  // 10 / 3 rounded down; the remainder is not spawned
    EXPECT_EQ(sub.delay, 0.0f);
    EXPECT_EQ(sub.overrideHP, alike.subWaveList[0].overrideHP);
  }
}

TEST_F(WaveGeneratorTest, AKindAppearsFromItsMinimumWaveUnlessNoOtherIsAvailable) {
  ProceduralUnitSetting lateKind;
  lateKind.unit = late;
  lateKind.minWave = 5;
  generator.unitSettingList.push_back(lateKind);
  generator.subWaveCount = Fixed(4.0f);
  // The check inside the loop also passes if the late kind does not turn up at all, so its
  // appearance is recorded and asserted afterwards.
  bool lateSeen = false;
  for (int waveID = 0; waveID < 30; ++waveID) {
    const Wave wave = *generator.Generate(waveID, engine.random());
    for (const SubWave& sub : wave.subWaveList) {
      if (sub.unit.get() != late) continue;
      EXPECT_GE(waveID + 1, 5);
      lateSeen = true;
    }
  }
  EXPECT_TRUE(lateSeen);

  generator.unitSettingList[0].enabled = false;  // only the late kind is left
  // Wave number 1 is below the late kind's minimum of 5, yet the kind is used because no other is
  // enabled.
  const Wave first = *generator.Generate(0, engine.random());
  for (const SubWave& sub : first.subWaveList) EXPECT_EQ(sub.unit.get(), late);
}

TEST_F(WaveGeneratorTest, UtiliseAllPathSpreadsSubWavesOverThePaths) {
  generator.pathList = {pathA, pathB};
  generator.subWaveCount = Fixed(2.0f);
  // Picking a path for each sub-wave independently would often give both the same one, so fifty
  // seeds are enough to show it.
  for (std::uint64_t seed = 1; seed <= 50; ++seed) {
    engine.Seed(seed);
    const Wave wave = *generator.Generate(3, engine.random());
    ASSERT_EQ(wave.subWaveList.size(), 2u);
    EXPECT_NE(wave.subWaveList[0].path.get(), wave.subWaveList[1].path.get());
  }
}

TEST_F(WaveGeneratorTest, DurationCoversSpawningAndTheWalkAndRewardsAreTruncated) {
  generator.subWaveCount = Fixed(1.0f);
  generator.unitCount = Fixed(5.0f);
  generator.unitSettingList[0].speed = Fixed(2.0f);
  generator.unitSettingList[0].interval = Fixed(1.5f);
  generator.rscSettingList = {Fixed(12.9f), Fixed(0.5f)};
  for (int i = 0; i < 50; ++i) {
    const Wave wave = *generator.Generate(i, engine.random());
    const float spawn = 1.5f * 4.0f;  // five creeps 1.5 s apart
    EXPECT_FLOAT_EQ(wave.CalculateSpawnDuration(), spawn);
    // The 100-unit path at speed 2 takes 50 s; the wave lasts 0.5 to 0.8 of that longer.
    EXPECT_GE(wave.duration, spawn + 25.0f - 1e-3f);
    // With 6 s of spawning and 25 to 40 s for the walk, the duration lies between 31 and 46 s.
    EXPECT_LE(wave.duration, spawn + 40.0f + 1e-3f);
    EXPECT_EQ(wave.rscGainList, (std::vector<int>{12, 0}));
    EXPECT_EQ(wave.lifeGain, 0);
    EXPECT_EQ(wave.scoreGain, 100);
  }
}

TEST_F(WaveGeneratorTest, InitFitsTheRewardsToTheResourcesAndDropsMissingPaths) {
  generator.rscSettingList = {Fixed(1), Fixed(2), Fixed(3)};
  generator.pathList = {pathA, nullptr, pathB};
  generator.Init();
  EXPECT_EQ(generator.rscSettingList.size(), 2u);
  // The surplus third reward is cut from the end, so the second resource keeps its own entry.
  EXPECT_EQ(generator.rscSettingList[1].startValue, 2.0f);
  EXPECT_EQ(generator.pathList.size(), 2u);

  // Too short a list is filled up instead, with entries whose start and maximum are both 0.
  generator.rscSettingList.clear();
  generator.Init();
  ASSERT_EQ(generator.rscSettingList.size(), 2u);
  EXPECT_EQ(generator.rscSettingList[0].startValue, 0.0f);
  EXPECT_EQ(generator.rscSettingList[0].maxValue, 0.0f);
}

TEST_F(WaveGeneratorTest, WithoutAPathThereIsNoWave) {
  generator.pathList.clear();
  platform::LogCapture log;
  EXPECT_FALSE(generator.Generate(0, engine.random()));
  EXPECT_TRUE(log.Contains("no path at all"));
}

TEST_F(WaveGeneratorTest, SameSeedSameWaves) {
  // Reseeds the engine, generates ten waves and flattens their durations, counts, delays and hit
  // points into one list, so that two runs can be compared with a single equality.
  auto describe = [&](std::uint64_t seed) {
    engine.Seed(seed);
    std::vector<float> out;
    for (int w = 0; w < 10; ++w) {
      const Wave wave = *generator.Generate(w, engine.random());
      out.push_back(wave.duration);
      for (const SubWave& sub : wave.subWaveList) out.insert(out.end(), {float(sub.count), sub.delay, sub.overrideHP});
    }
    return out;
  };
  EXPECT_EQ(describe(9), describe(9));
  // Without this line a generator that took no notice of the seed would pass the test.
  EXPECT_NE(describe(9), describe(10));
}

}  // namespace
}  // namespace vessar::test
