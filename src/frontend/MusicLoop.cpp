#include "frontend/MusicLoop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vessar::frontend {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kBars = 8;
constexpr int kBeatsPerBar = 4;

struct Score {
  double bpm;
  int chords[4][3];  // MIDI notes of the four chords, two bars each
  bool drums;
};

// Menu: C – Am – F – G, calm. Level: Am – F – C – G, quicker, with a beat.
const Score kMenu{76.0, {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}, false};
const Score kLevel{104.0, {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}}, true};

const Score& ScoreOf(MusicStyle style) { return style == MusicStyle::Menu ? kMenu : kLevel; }

double Frequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// The loop being rendered: notes are added at a time, wrapping past the end onto the start.
class Mix {
 public:
  Mix(std::size_t frames, int rate) : left_(frames, 0.0f), right_(frames, 0.0f), rate_(rate) {}

  // A voice of `seconds` starting at `start`, its value at each moment from `voice(t)`, panned
  // from -1 (left) to 1 (right).
  template <class Voice>
  void Add(double start, double seconds, float pan, Voice voice) {
    const auto first = static_cast<std::size_t>(std::llround(start * rate_));
    const auto count = static_cast<std::size_t>(seconds * rate_);
    const float l = std::sqrt(0.5f * (1.0f - pan)), r = std::sqrt(0.5f * (1.0f + pan));
    for (std::size_t i = 0; i < count; ++i) {
      const float v = voice(static_cast<double>(i) / rate_);
      const std::size_t at = (first + i) % left_.size();
      left_[at] += v * l;
      right_[at] += v * r;
    }
  }
  std::vector<short> Samples() const {
    float peak = 1e-6f;
    for (std::size_t i = 0; i < left_.size(); ++i) peak = std::max({peak, std::fabs(left_[i]), std::fabs(right_[i])});
    const float gain = std::min(1.0f, 0.8f / peak) * 32767.0f;
    std::vector<short> out(left_.size() * 2);
    for (std::size_t i = 0; i < left_.size(); ++i) {
      out[2 * i] = static_cast<short>(std::lround(left_[i] * gain));
      out[2 * i + 1] = static_cast<short>(std::lround(right_[i] * gain));
    }
    return out;
  }

 private:
  std::vector<float> left_, right_;
  int rate_;
};

float Tri(double phase) {
  const double x = phase - std::floor(phase);
  return static_cast<float>(1.0 - 4.0 * std::fabs(x - 0.5));
}

}  // namespace

double MusicLoopSeconds(MusicStyle style) { return kBars * kBeatsPerBar * 60.0 / ScoreOf(style).bpm; }

std::vector<short> RenderMusicLoop(MusicStyle style, int sampleRate) {
  const Score& score = ScoreOf(style);
  const double beat = 60.0 / score.bpm;
  const auto frames = static_cast<std::size_t>(std::llround(MusicLoopSeconds(style) * sampleRate));
  Mix mix(frames, sampleRate);
  std::uint32_t noise = 0x2545f491u;
  auto white = [&noise] {
    noise ^= noise << 13;
    noise ^= noise >> 17;
    noise ^= noise << 5;
    return static_cast<float>(noise) / 2147483648.0f - 1.0f;
  };

  for (int c = 0; c < 4; ++c) {
    const double start = c * 2 * kBeatsPerBar * beat, length = 2 * kBeatsPerBar * beat;
    const int* chord = score.chords[c];
    // Pad: each chord note on two slightly detuned triangles, one each side, swelling in and out.
    for (int n = 0; n < 3; ++n) {
      const double f = Frequency(chord[n]);
      for (const float side : {-0.6f, 0.6f}) {
        const double detune = side < 0.0f ? 0.997 : 1.003;
        mix.Add(start, length + 0.8, side, [=](double t) {
          const double swell = std::min(1.0, t / 0.5) * std::min(1.0, std::max(0.0, (length + 0.8 - t) / 0.9));
          return 0.05f * static_cast<float>(swell) * Tri(f * detune * t);
        });
      }
    }
    // Bass: the root two octaves down, on every beat in a level, on the first and third on the menu.
    const double root = Frequency(chord[0] - 24);
    const int step = score.drums ? 1 : 2;
    for (int b = 0; b < 2 * kBeatsPerBar; b += step) {
      mix.Add(start + b * beat, beat * step * 0.95, 0.0f, [=](double t) {
        const double env = std::exp(-t * 3.5) * std::min(1.0, t / 0.01);
        return static_cast<float>(env * (0.22 * std::sin(2 * kPi * root * t) + 0.07 * std::sin(4 * kPi * root * t)));
      });
    }
    // Arpeggio: the chord's notes going up over two octaves, eighths in a level, quarters on the menu.
    const int pattern[8] = {0, 1, 2, 3, 4, 3, 2, 1};
    const double note = score.drums ? beat * 0.5 : beat;
    const int notes = static_cast<int>(std::lround(length / note));
    for (int i = 0; i < notes; ++i) {
      const int k = pattern[i % 8];
      const double f = Frequency(chord[k % 3] + 12 * (k / 3) + 12);
      const float pan = (i % 2 == 0) ? -0.35f : 0.35f;
      mix.Add(start + i * note, 1.2, pan, [=](double t) {
        const double env = std::exp(-t * (score.drums ? 7.0 : 3.0)) * std::min(1.0, t / 0.004);
        // A soft bell: the note and a quieter octave over it.
        return static_cast<float>(env * (0.07 * std::sin(2 * kPi * f * t) + 0.025 * std::sin(4 * kPi * f * t)));
      });
    }
  }

  if (score.drums) {
    for (int b = 0; b < kBars * kBeatsPerBar; ++b) {
      const double at = b * beat;
      if (b % 2 == 0) {  // kick on one and three
        mix.Add(at, 0.35, 0.0f, [](double t) {
          const double phase = 2 * kPi * (45.0 * t + 12.0 * (1.0 - std::exp(-t * 30.0)));
          return static_cast<float>(0.4 * std::exp(-t * 9.0) * std::sin(phase));
        });
      } else {  // a soft snare on two and four
        std::vector<float> burst(static_cast<std::size_t>(0.25 * sampleRate));
        for (float& s : burst) s = white();
        mix.Add(at, 0.25, 0.1f, [burst, sampleRate](double t) {
          const auto i = std::min(burst.size() - 1, static_cast<std::size_t>(t * sampleRate));
          return static_cast<float>(std::exp(-t * 16.0) * (0.09 * burst[i] + 0.08 * std::sin(2 * kPi * 185.0 * t)));
        });
      }
      // Closed hats on the off-beats.
      std::vector<float> hat(static_cast<std::size_t>(0.06 * sampleRate));
      float previous = 0.0f;
      for (float& s : hat) {
        const float w = white();
        s = w - previous;  // the difference keeps only the hiss
        previous = w;
      }
      mix.Add(at + 0.5 * beat, 0.06, 0.3f, [hat, sampleRate](double t) {
        const auto i = std::min(hat.size() - 1, static_cast<std::size_t>(t * sampleRate));
        return static_cast<float>(0.035 * std::exp(-t * 70.0) * hat[i]);
      });
    }
  }
  return mix.Samples();
}

}  // namespace vessar::frontend
