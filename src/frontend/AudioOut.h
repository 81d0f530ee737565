#pragma once
// The sound device through SDL2_mixer: music plus kEffectChannels effect channels, and the
// engine's playing AudioSources on them. A machine without sound (or SDL_AUDIODRIVER=dummy in
// tests) still runs the game: a device that cannot open leaves the game silent with one warning.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Ref.h"

struct Mix_Chunk;

namespace vessar::platform {
class AudioSource;
class Engine;
struct AudioClip;
}  // namespace vessar::platform

namespace vessar::frontend {

class AudioOut {
 public:
  static constexpr int kEffectChannels = 10;
  static constexpr int kRate = 44100;

  AudioOut();
  ~AudioOut();
  AudioOut(const AudioOut&) = delete;
  AudioOut& operator=(const AudioOut&) = delete;

  bool open() const { return open_; }
  // Why the device did not open; "" when it did.
  const std::string& fault() const { return fault_; }

  // Renders the clips of every source in the scene (synthesised ones once, here, not when the
  // first shot fires), so that play never waits for a sound.
  void Prepare(const platform::Engine& engine);
  // Matches the channels to the sources playing now: new or restarted ones start, stopped or gone
  // ones halt, and every channel takes its source's effective volume.
  void Follow(const platform::Engine& engine);
  // Halts every channel and forgets the sources, before their engine goes.
  void Silence();
  // Sources on a channel now.
  int voices() const { return static_cast<int>(voices_.size()); }

 private:
  struct Chunk {
    std::vector<short> samples;  // interleaved stereo, for synthesised clips
    Mix_Chunk* chunk = nullptr;
  };
  struct Voice {
    platform::Ref<platform::AudioSource> source;
    const platform::AudioClip* clip = nullptr;
    int channel = -1;
    float lastTime = 0.0f;
  };
  Mix_Chunk* ChunkFor(const platform::AudioClip& clip);

  bool open_ = false;
  std::string fault_;
  std::map<const platform::AudioClip*, std::unique_ptr<Chunk>> chunks_;
  std::vector<Voice> voices_;
};

}  // namespace vessar::frontend
