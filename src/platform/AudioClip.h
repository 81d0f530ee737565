#pragma once
// A sound as content: a clip file in the resource folder either names a recorded sound
// ({"sound": "Sounds/Boom.wav"}, its length read from the WAV header or given as "length") or
// describes one to synthesise ({"synth": {"wave": "Square", "frequency": 440, ...}}), so the
// game has sounds without shipping recordings. Headless runs need only the length.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AssetPath.h"
#include "platform/FieldRegistry.h"

namespace vessar::platform {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

// A tone, sweep or noise burst under an attack-decay-sustain-release envelope, all in seconds
// inside `duration` (the release is its last part).
struct SynthSound {
  Waveform wave = Waveform::Sine;
  float frequency = 440.0f;    // Hz at the start
  float endFrequency = 0.0f;   // Hz at the end for a sweep; 0 holds the start frequency
  float duration = 0.2f;
  float volume = 0.8f;         // peak, 0..1
  float attack = 0.005f;
  float decay = 0.05f;
  float sustain = 0.7f;        // level after the decay, a fraction of the peak
  float release = 0.05f;
  int seed = 1;                // noise: the same seed gives the same burst

  static void DescribeFields(FieldList<SynthSound>& f);
  // Mono samples in [-1, 1]; the same values on every run.
  std::vector<float> Render(int sampleRate) const;
  // The envelope's level at time t (0 outside the sound).
  float Envelope(float t) const;
};

struct AudioClip {
  std::string name;   // the resource it was loaded from
  AssetPath sound;    // a recorded sound file; empty for a synthesised clip
  bool synthesised = false;
  SynthSound synth;
  float length = 0.0f;  // seconds

  // The clip file `name` (e.g. "Audio/Shot"), read once and kept; null when it has faults (they
  // are logged once, as "file: /pointer: message").
  static const AudioClip* Load(std::string_view name);
  // Forgets the kept clips, for tests that change the resource folder.
  static void ClearCache();
};

// Length in seconds of a PCM WAV file's data, or a negative value when it is not one.
double WavLength(const std::string& path);

}  // namespace vessar::platform

VESSAR_ENUM_NAMES(vessar::platform::Waveform, "Sine", "Square", "Triangle", "Saw", "Noise")
