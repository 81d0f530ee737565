// The music loops: their length, a level's and the menu's apart, loud enough but never clipped,
// the same samples on every render, and a join from the last sample to the first without a click.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "frontend/MusicLoop.h"
#include "frontend/SoundCue.h"

namespace vessar::frontend {
namespace {

constexpr int kRate = 22050;  // half the device's rate: the same music, half the work

TEST(MusicLoopTest, EachLoopIsEightBarsLoudUnclippedAndJoinsWithoutAClick) {
  for (const MusicStyle style : {MusicStyle::Menu, MusicStyle::Level}) {
    SCOPED_TRACE(style == MusicStyle::Menu ? "menu" : "level");
    const std::vector<short> samples = RenderMusicLoop(style, kRate);
    ASSERT_EQ(samples.size(), 2 * static_cast<std::size_t>(std::llround(MusicLoopSeconds(style) * kRate)));
    double energy = 0.0;
    int peak = 0;
    for (const short s : samples) {
      energy += static_cast<double>(s) * s;
      peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    const double rms = std::sqrt(energy / static_cast<double>(samples.size()));
    EXPECT_GT(rms, 1500.0) << "heard, not a whisper";
    EXPECT_LE(peak, 26300) << "normalised below full scale";
    // The last frame runs into the first as any two neighbours do.
    const std::size_t last = samples.size() - 2;
    for (int channel = 0; channel < 2; ++channel) {
      int widest = 0;
      for (std::size_t i = channel; i + 2 < samples.size(); i += 2)
        widest = std::max(widest, std::abs(samples[i + 2] - samples[i]));
      EXPECT_LE(std::abs(samples[static_cast<std::size_t>(channel)] - samples[last + channel]), widest);
    }
  }
  EXPECT_NE(MusicLoopSeconds(MusicStyle::Menu), MusicLoopSeconds(MusicStyle::Level));
  EXPECT_EQ(RenderMusicLoop(MusicStyle::Level, kRate), RenderMusicLoop(MusicStyle::Level, kRate));
}

TEST(SoundCueTest, EveryCueIsAShortSoundOfItsOwn) {
  std::vector<std::vector<float>> heard;
  for (int i = 0; i < static_cast<int>(SoundCue::Count); ++i) {
    SCOPED_TRACE(i);
    const platform::SynthSound sound = CueSound(static_cast<SoundCue>(i));
    EXPECT_GT(sound.duration, 0.0f);
    EXPECT_LE(sound.duration, 0.5f) << "a shot or a click, not a tune";
    const std::vector<float> samples = sound.Render(kRate);
    float peak = 0.0f;
    for (const float s : samples) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.1f);
    for (const std::vector<float>& other : heard) EXPECT_NE(samples, other);
    heard.push_back(samples);
  }
}

}  // namespace
}  // namespace vessar::frontend
