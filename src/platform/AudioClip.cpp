/*
 * Turns a clip file into a kept clip with a known length, and turns a described sound into
 * samples. Load looks in a shared map first. On a miss it reads the JSON, checks it, and works out
 * the length from "length", the synth's duration or the WAV header, in that order. The result goes
 * into the map, as null when the file has faults. Load and ClearCache hold one lock throughout
 * because they share the map. Render and Envelope read only the sound's own fields and need no
 * lock.
 */
#include "platform/AudioClip.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <memory>
#include <tuple>
#include <utility>

#include "platform/ContentReader.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace vessar::platform {
namespace {

// Kept clips by resource folder and clip name. A look-up compares views of the two, so playing
// a kept clip builds no key string.
using ClipKey = std::pair<std::string, std::string>;
// Only views, so the strings behind them must outlive the look-up. Keys stored in the map own
// their text as ClipKey.
struct ClipKeyView {
  std::string_view root, name;
};
// The is_transparent member lets the map's find take a ClipKeyView as it is; without it, each
// look-up would first have to build a ClipKey.
struct ClipKeyLess {
  using is_transparent = void;
  static ClipKeyView View(const ClipKey& k) { return {k.first, k.second}; }
  static ClipKeyView View(const ClipKeyView& k) { return k; }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    const ClipKeyView x = View(a), y = View(b);
    return std::tie(x.root, x.name) < std::tie(y.root, y.name);
  }
};

// Shared by every engine on purpose: a clip is the same sound wherever it plays, and never
// changes once loaded. Engines on other threads load too: the lock covers a whole load.
std::mutex& CacheLock() {
  // Built on first use, which the language makes thread-safe, so loading does not depend on the
  // order in which globals are initialised.
  static std::mutex lock;
  return lock;
}

// Touch the map only while holding CacheLock. Clips sit behind unique_ptr, so their addresses stay
// the same as entries are added. A null entry records a clip that had faults.
std::map<ClipKey, std::unique_ptr<AudioClip>, ClipKeyLess>& Cache() {
  static std::map<ClipKey, std::unique_ptr<AudioClip>, ClipKeyLess> cache;
  return cache;
}

std::uint32_t ReadU32(const unsigned char* p) {
  // WAV numbers are little-endian whatever the host is. Each byte is widened before its shift,
  // since a high byte shifted by 24 would not fit an int. For example, 44 AC 00 00 in hex reads as
  // 44100.
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t ReadU16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

}  // namespace

void SynthSound::DescribeFields(FieldList<SynthSound>& f) {
  f.Add("wave", &SynthSound::wave, "the tone's shape, or noise");
  f.Add("frequency", &SynthSound::frequency, "pitch at the start in hertz");
  f.Add("endFrequency", &SynthSound::endFrequency, "pitch at the end (a sweep)");
  f.Add("duration", &SynthSound::duration, "length in seconds");
  f.Add("volume", &SynthSound::volume, "loudness from 0 to 1");
  f.Add("attack", &SynthSound::attack, "seconds to rise to full loudness");
  f.Add("decay", &SynthSound::decay, "seconds to fall to the sustain level");
  f.Add("sustain", &SynthSound::sustain, "loudness held, as a fraction of full");
  f.Add("release", &SynthSound::release, "seconds to fade out at the end");
  f.Add("seed", &SynthSound::seed, "seed of the noise, so a sound is the same every run");
}

// With the default fields, t = 0.03 is halfway through the decay: 1 - 0.3 * 0.5 = 0.85, times the
// volume 0.8 gives 0.68.
float SynthSound::Envelope(float t) const {
  if (t < 0.0f || t >= duration) return 0.0f;
  const float releaseStart = duration - release;
  float level;
  // An attack or decay of 0 never reaches its division, because its branch then covers no time.
  if (t < attack) {
    level = t / attack;
  } else if (t < attack + decay) {
    level = 1.0f - (1.0f - sustain) * (t - attack) / decay;
  } else {
    level = sustain;
  }
  // The release scales whatever level the earlier stages gave, so a release that overlaps the
  // attack or decay still fades to 0 at the end without a jump.
  if (release > 0.0f && t > releaseStart) level *= (duration - t) / release;
  return glm::clamp(level, 0.0f, 1.0f) * volume;
}

std::vector<float> SynthSound::Render(int sampleRate) const {
  std::vector<float> samples;
  // Written as a negated comparison so that a NaN duration also gives no samples.
  if (sampleRate <= 0 || !(duration > 0.0f)) return samples;
  // Rounds up so that a last partial sample is kept: 0.25 s at 22050 Hz is 5512.5, so 5513
  // samples.
  const auto count = static_cast<std::size_t>(std::ceil(duration * static_cast<float>(sampleRate)));
  samples.resize(count);
  // The added 1 gives seed 0 a starting state of 1; a state of zero would stay zero through the
  // shifts and exclusive-ors below.
  std::uint32_t noise = static_cast<std::uint32_t>(seed) * 2654435761u + 1u;
  double phase = 0.0;  // cycles
  const float end = endFrequency > 0.0f ? endFrequency : frequency;
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
    const float f = frequency + (end - frequency) * (t / duration);
    // Adds up the phase step by step instead of computing frequency times t, so a sweep changes
    // pitch without jumps in the wave. Double precision keeps the rounding error small over many
    // samples.
    phase += static_cast<double>(f) / sampleRate;
    const float x = static_cast<float>(phase - std::floor(phase));
    float v = 0.0f;
    switch (wave) {
      case Waveform::Sine: v = std::sin(2.0f * kPi * x); break;
      case Waveform::Square: v = x < 0.5f ? 1.0f : -1.0f; break;
      // Runs from -1 at x = 0 up to 1 at x = 0.5 and back down.
      case Waveform::Triangle: v = 1.0f - 4.0f * std::abs(x - 0.5f); break;
      case Waveform::Saw: v = 2.0f * x - 1.0f; break;
      case Waveform::Noise:
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        // Maps the 32-bit state onto -1 to 1 by dividing by half its range.
        v = static_cast<float>(noise) / 2147483648.0f - 1.0f;
        break;
    }
    samples[i] = v * Envelope(t);
  }
  return samples;
}

// Walks the chunks until "data" and divides its size by the byte rate from "fmt ": 88200 bytes at
// 44100 bytes a second last 2 seconds. A "data" chunk that comes before "fmt " gives -1, as the
// rate is still 0.
double WavLength(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return -1.0;
  unsigned char header[12];
  if (!in.read(reinterpret_cast<char*>(header), 12) || std::memcmp(header, "RIFF", 4) != 0 ||
      std::memcmp(header + 8, "WAVE", 4) != 0)
    return -1.0;
  std::uint32_t byteRate = 0;
  while (in) {
    unsigned char chunk[8];
    if (!in.read(reinterpret_cast<char*>(chunk), 8)) break;
    const std::uint32_t size = ReadU32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return -1.0;
      byteRate = ReadU32(fmt + 8);
      (void)ReadU16(fmt);
      // Skips what is left of the chunk, plus the pad byte that follows an odd size. A size of 18
      // skips 2 more bytes.
      in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      return byteRate > 0 ? static_cast<double>(size) / byteRate : -1.0;
    } else {
      in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
    }
  }
  return -1.0;
}

const AudioClip* AudioClip::Load(std::string_view name) {
  std::lock_guard guard(CacheLock());
  auto& cache = Cache();
  // A kept null is returned here too, so a faulty clip is neither read nor logged again until
  // ClearCache.
  if (auto it = cache.find(ClipKeyView{Resources::Root(), name}); it != cache.end()) return it->second.get();

  ContentReader reader(nullptr, Resources::FileLabel(name));
  auto clip = std::make_unique<AudioClip>();
  clip->name = std::string(name);
  if (std::optional<Json> json = Resources::Open(name, reader)) {
    if (!json->is_object()) {
      reader.Error("", "expected a clip object {\"sound\": ...} or {\"synth\": ...}, found " + JsonTypeName(*json));
    } else {
      // Negative means that the file gave no length.
      float length = -1.0f;
      // Faults are collected rather than returned at once, so one load can report several mistakes
      // in a file.
      for (auto it = json->begin(); it != json->end(); ++it) {
        const std::string pointer = JsonPointerAppend("", it.key());
        if (it.key() == "sound") {
          ReadJson(it.value(), clip->sound, reader, pointer);
        } else if (it.key() == "length") {
          ReadJson(it.value(), length, reader, pointer);
          if (!(length > 0.0f)) reader.Error(pointer, "a clip's length is above 0 seconds");
        } else if (it.key() == "synth") {
          clip->synthesised = true;
          ReadJson(it.value(), clip->synth, reader, pointer);
        } else {
          reader.Error(pointer, "unknown field '" + it.key() + "' of a clip (sound, length, synth)");
        }
      }
      if (clip->synthesised && !clip->sound.empty()) {
        reader.Error("", "a clip is either a \"sound\" file or a \"synth\", not both");
      } else if (clip->synthesised) {
        const SynthSound& s = clip->synth;
        if (!(s.duration > 0.0f)) reader.Error("/synth/duration", "the sound's duration is above 0 seconds");
        if (!(s.frequency > 0.0f)) reader.Error("/synth/frequency", "the frequency is above 0 Hz");
        if (s.endFrequency < 0.0f) reader.Error("/synth/endFrequency", "the end frequency is 0 (none) or above");
        if (s.attack < 0.0f || s.decay < 0.0f || s.release < 0.0f)
          reader.Error("/synth", "attack, decay and release are 0 seconds or more");
        // A given length wins over the synth's duration.
        clip->length = length > 0.0f ? length : s.duration;
      } else if (clip->sound.empty()) {
        reader.Error("", "a clip names a \"sound\" file or describes a \"synth\"");
      } else if (length > 0.0f) {
        // A given length also spares opening the recording, so its format does not matter here.
        clip->length = length;
      } else if (std::string why = Resources::CheckName(clip->sound.path); !why.empty()) {
        reader.Error("/sound", why);
      } else {
        const double wav = WavLength(Resources::Root() + "/" + clip->sound.path);
        if (wav > 0.0) {
          clip->length = static_cast<float>(wav);
        } else {
          reader.Error("/sound", "cannot read the length of '" + clip->sound.path +
                                     "' (not a PCM WAV file in the resource folder): give \"length\"");
        }
      }
    }
  }
  if (reader.HasFaults()) {
    reader.LogFaults();
    clip.reset();
  }
  // The lock has been held since the look-up, so no other thread can have added this key
  // meanwhile.
  return cache.emplace(ClipKey{Resources::Root(), std::string(name)}, std::move(clip)).first->second.get();
}

// Destroys the clips, so pointers that Load returned earlier must not be used afterwards.
void AudioClip::ClearCache() {
  std::lock_guard guard(CacheLock());
  Cache().clear();
}

}  // namespace vessar::platform
