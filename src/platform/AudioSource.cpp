/*
 * Plays a clip by the clock alone: Play loads it and notes the real time, and isPlaying and time
 * work out the rest from that start and the clip's length. Nothing clears playing_ when a one-shot
 * clip runs out, so the elapsed time decides.
 */
#include "platform/AudioSource.h"

#include <cmath>

#include "platform/AudioClip.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace vessar::platform {

void AudioSource::DescribeFields(FieldList<AudioSource>& f) {
  f.Add("clip", &AudioSource::clip, "the sound played");
  f.Add("volume", &AudioSource::volume, "loudness from 0 to 1");
  f.Add("loop", &AudioSource::loop, "the clip starts again when it ends");
  f.Add("playOnActivate", &AudioSource::playOnActivate, "plays as soon as the object is activated");
  f.Add("ignoreListenerVolume", &AudioSource::ignoreListenerVolume, "not scaled by the listener volume (music, interface)");
}

void AudioSource::Play() {
  // Cleared first, so that a failed restart leaves the source stopped instead of carrying on with
  // the earlier clip.
  playing_ = false;
  if (clip.empty()) {
    Log::Error(fmt::format("AudioSource on '{}': no clip to play", object().name));
    return;
  }
  clip_ = AudioClip::Load(clip.path);
  if (!clip_) {
    Log::Error(fmt::format("AudioSource on '{}': clip '{}' cannot be played", object().name, clip.path));
    return;
  }
  playing_ = true;
  startedAt_ = engine().time().realTime;
}

void AudioSource::Stop() { playing_ = false; }

bool AudioSource::isPlaying() const {
  if (!playing_ || !clip_) return false;
  return loop || engine().time().realTime - startedAt_ < static_cast<double>(clip_->length);
}

float AudioSource::time() const {
  if (!isPlaying()) return 0.0f;
  const double t = engine().time().realTime - startedAt_;
  // 2.5 s into a looped 1 s clip gives 0.5. A zero length skips fmod, which would return NaN.
  return static_cast<float>(loop && clip_->length > 0.0f ? std::fmod(t, static_cast<double>(clip_->length)) : t);
}

float AudioSource::effectiveVolume() const {
  const float listener = ignoreListenerVolume ? 1.0f : engine().audio().listenerVolume;
  // Each factor is clamped before the product: volume 2 with listener 0.5 gives 0.5, not 1.
  return glm::clamp(volume, 0.0f, 1.0f) * glm::clamp(listener, 0.0f, 1.0f);
}

void AudioSource::OnActivate() {
  if (playOnActivate) Play();
}

void AudioSource::OnDeactivate() { Stop(); }

}  // namespace vessar::platform
