#pragma once
// A sound channel on a scene object: one clip, played once or looped, at a volume scaled by the
// engine's listener volume unless it ignores it. Headless, a source is playing until the clip's
// length has passed in real (unscaled) time, so pausing the game does not cut its sounds short.
// Deactivating the object stops it.
#include "platform/AssetPath.h"
#include "platform/Component.h"
#include "platform/FieldRegistry.h"

namespace vessar::platform {

struct AudioClip;

class AudioSource final : public Component {
  VESSAR_COMPONENT(AudioSource)

 public:
  static void DescribeFields(FieldList<AudioSource>& f);

  AssetPath clip;  // a clip file (AudioClip)
  float volume = 1.0f;
  bool loop = false;
  bool playOnActivate = false;
  bool ignoreListenerVolume = false;

  // Starts the clip from its beginning (again, if it was playing). A missing or broken clip is
  // an error line and nothing plays.
  void Play();
  void Stop();
  bool isPlaying() const;
  // Seconds into the clip (wrapping when looped); 0 when stopped.
  float time() const;
  // The clip being played, or null.
  const AudioClip* playingClip() const { return playing_ ? clip_ : nullptr; }
  // What the mixer applies: volume × the listener volume (unless ignored), 0..1.
  float effectiveVolume() const;

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  const AudioClip* clip_ = nullptr;
  bool playing_ = false;
  double startedAt_ = 0.0;  // real time
};

}  // namespace vessar::platform
