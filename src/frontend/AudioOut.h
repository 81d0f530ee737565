#pragma once
// The sound device through SDL2_mixer: music plus kEffectChannels effect channels, and the
// engine's playing AudioSources on them. A machine without sound (or SDL_AUDIODRIVER=dummy in
// tests) still runs the game: a device that cannot open leaves the game silent with one warning.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frontend/MusicLoop.h"
#include "frontend/SoundCue.h"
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
  // Below the game's channels: one for each of the front end's cues, then the music's.
  static constexpr int kCueChannels = static_cast<int>(SoundCue::Count);
  static constexpr int kMusicChannel = kCueChannels;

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
  // Plays each cue on its own channel (a cue again cuts its last one short) at `volume` (0..1).
  void PlayCues(const std::vector<SoundCue>& cues, float volume);
  // Keeps the loop of `style` playing at `volume` (0..1); another style takes its place.
  void PlayMusic(MusicStyle style, float volume);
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
  static std::unique_ptr<Chunk> MakeChunk(std::vector<short> samples);

  bool open_ = false;
  std::string fault_;
  std::map<const platform::AudioClip*, std::unique_ptr<Chunk>> chunks_;
  std::vector<Voice> voices_;
  std::unique_ptr<Chunk> cues_[kCueChannels];
  std::unique_ptr<Chunk> music_[2];
  int musicPlaying_ = -1;  // the style on the music channel
};

}  // namespace vessar::frontend
