/*
 * Maps each cue to a fixed synthesiser recipe, built anew on every call. The values are
 * positional, so reordering the fields of platform::SynthSound would change every sound.
 */
#include "frontend/SoundCue.h"

namespace vessar::frontend {

platform::SynthSound CueSound(SoundCue cue) {
  using platform::Waveform;
  // With no default case, a value outside the enumerators returns this default-built sound.
  platform::SynthSound s;
  switch (cue) {
    case SoundCue::CannonShot:
      s = {Waveform::Sine, 150.0f, 42.0f, 0.24f, 0.9f, 0.002f, 0.07f, 0.35f, 0.12f, 1};
      break;
    case SoundCue::MissileShot:
      s = {Waveform::Noise, 440.0f, 0.0f, 0.42f, 0.32f, 0.09f, 0.1f, 0.6f, 0.2f, 7};
      break;
    case SoundCue::LaserShot:
      s = {Waveform::Saw, 1500.0f, 320.0f, 0.14f, 0.28f, 0.003f, 0.04f, 0.6f, 0.06f, 1};
      break;
    case SoundCue::PulseShot:
      s = {Waveform::Triangle, 190.0f, 80.0f, 0.28f, 0.55f, 0.01f, 0.08f, 0.5f, 0.12f, 1};
      break;
    case SoundCue::Hit:
      s = {Waveform::Triangle, 920.0f, 480.0f, 0.05f, 0.3f, 0.001f, 0.02f, 0.4f, 0.02f, 1};
      break;
    case SoundCue::Death:
      s = {Waveform::Square, 260.0f, 840.0f, 0.11f, 0.18f, 0.003f, 0.04f, 0.6f, 0.05f, 1};
      break;
    // Count is no sound of its own; sharing the click's case keeps the switch complete without a
    // default.
    case SoundCue::Click:
    case SoundCue::Count:
      s = {Waveform::Sine, 1250.0f, 1000.0f, 0.035f, 0.35f, 0.001f, 0.01f, 0.5f, 0.015f, 1};
      break;
  }
  return s;
}

}  // namespace vessar::frontend
