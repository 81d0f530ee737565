/*
 * Plays sound through SDL_mixer on a fixed layout: a reserved channel for each cue, one for music,
 * then the effect channels. Follow compares voices_ with the engine's playing sources on each call
 * and starts, adjusts or halts channels to match. Clips, cues and music loops become chunks on
 * first use and are kept until the destructor frees them. Without an open device the playing calls
 * return at once.
 */
#include "frontend/AudioOut.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>

#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace vessar::frontend {

namespace {

void Quiet(const char*, int, const char*, int, const char*, ...) {}

// The sound library that SDL loads for ALSA prints every step of a failed open to stderr (eight
// lines on a machine without a sound card); the device's fault is said once, by the game. Its
// messages go nowhere before SDL opens it; the library stays loaded so that this holds.
void QuietenAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;  // no ALSA here: nothing will print
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&Quiet);
}

}  // namespace

AudioOut::AudioOut() {
  QuietenAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    fault_ = SDL_GetError();
    return;
  }
  // Signed 16-bit stereo is also the layout of the samples built below, which Mix_QuickLoad_RAW
  // takes without converting. A buffer of 1024 frames at 44100 Hz lasts about 23 ms.
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
    fault_ = Mix_GetError();
    // Undone here because the destructor returns early while open_ is false.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // The game's sources take any free channel above the front end's own.
  Mix_AllocateChannels(kCueChannels + 1 + kEffectChannels);
  // Reserved channels are passed over when Mix_PlayChannel is asked for any free one (-1), so
  // effects cannot take a cue's or the music's channel.
  Mix_ReserveChannels(kCueChannels + 1);
  open_ = true;
}

AudioOut::~AudioOut() {
  voices_.clear();
  if (!open_) return;
  // Playback stops before the chunks are freed, and they are freed before the mixer closes. For
  // chunks made from samples, Mix_FreeChunk leaves the sample memory alone; it goes with the
  // Chunk's vector.
  Mix_HaltChannel(-1);
  for (auto& [clip, chunk] : chunks_)
    if (chunk->chunk) Mix_FreeChunk(chunk->chunk);
  for (auto& chunk : cues_)
    if (chunk && chunk->chunk) Mix_FreeChunk(chunk->chunk);
  for (auto& chunk : music_)
    if (chunk && chunk->chunk) Mix_FreeChunk(chunk->chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Chunks are cached by the clip's address, so a clip has to stay where it is while this object
// uses it. The result is null for an empty or unreadable sound.
Mix_Chunk* AudioOut::ChunkFor(const platform::AudioClip& clip) {
  auto found = chunks_.find(&clip);
  if (found != chunks_.end()) return found->second->chunk;
  auto chunk = std::make_unique<Chunk>();
  if (clip.synthesised) {
    const std::vector<float> mono = clip.synth.Render(kRate);
    chunk->samples.resize(mono.size() * 2);
    for (std::size_t i = 0; i < mono.size(); ++i) {
      // Clamping first keeps the product within a short: 1.2 becomes 32767 and 0.5 becomes 16384.
      // Both ears get the same sample.
      const auto s = static_cast<short>(std::lround(std::clamp(mono[i], -1.0f, 1.0f) * 32767.0f));
      chunk->samples[i * 2] = chunk->samples[i * 2 + 1] = s;
    }
    if (!chunk->samples.empty())
      chunk->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(chunk->samples.data()),
                                       static_cast<Uint32>(chunk->samples.size() * sizeof(short)));
  } else {
    const std::string file = platform::Resources::Root() + "/" + clip.sound.path;
    chunk->chunk = Mix_LoadWAV(file.c_str());
    if (!chunk->chunk) platform::Log::Error(file + ": cannot play the sound (" + Mix_GetError() + ")");
  }
  Mix_Chunk* result = chunk->chunk;
  // A failed load is stored too, as a null chunk, so its error is logged once and the file is not
  // tried again.
  chunks_.emplace(&clip, std::move(chunk));
  return result;
}

std::unique_ptr<AudioOut::Chunk> AudioOut::MakeChunk(std::vector<short> samples) {
  auto chunk = std::make_unique<Chunk>();
  // The samples move in before the mixer gets their address: it plays straight from this vector,
  // which must not change or go away while the chunk is in use.
  chunk->samples = std::move(samples);
  if (!chunk->samples.empty())
    chunk->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(chunk->samples.data()),
                                     static_cast<Uint32>(chunk->samples.size() * sizeof(short)));
  return chunk;
}

void AudioOut::PlayCues(const std::vector<SoundCue>& cues, float volume) {
  if (!open_ || cues.empty()) return;
  for (const SoundCue cue : cues) {
    // The cue's value serves as both its channel and its index in cues_.
    const int channel = static_cast<int>(cue);
    if (!cues_[channel]) {
      std::vector<short> stereo;
      for (const float s : CueSound(cue).Render(kRate)) {
        const auto v = static_cast<short>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        stereo.insert(stereo.end(), {v, v});
      }
      cues_[channel] = MakeChunk(std::move(stereo));
    }
    if (!cues_[channel]->chunk) continue;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    Mix_PlayChannel(channel, cues_[channel]->chunk, 0);
  }
}

void AudioOut::PlayMusic(MusicStyle style, float volume) {
  if (!open_) return;
  const int which = static_cast<int>(style);
  if (!music_[which]) music_[which] = MakeChunk(RenderMusicLoop(style, kRate));
  // Set before the early return, so a new volume also reaches a loop that is already playing.
  // Music is held to 0.6 of the asked volume: 0.5 gives 0.5 * 0.6 * 128, rounded to 38.
  Mix_Volume(kMusicChannel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 0.6f * MIX_MAX_VOLUME)));
  if (musicPlaying_ == which && Mix_Playing(kMusicChannel)) return;
  musicPlaying_ = which;
  // Loops without end (-1) and fades in over 600 ms, replacing whatever the channel played.
  if (music_[which]->chunk) Mix_FadeInChannel(kMusicChannel, music_[which]->chunk, -1, 600);
}

void AudioOut::Prepare(const platform::Engine& engine) {
  if (!open_) return;
  // The returned chunks are not needed here; filling the cache is the purpose.
  for (const platform::AudioSource* source : engine.All<platform::AudioSource>(true))
    if (!source->clip.empty())
      if (const platform::AudioClip* clip = platform::AudioClip::Load(source->clip.path)) ChunkFor(*clip);
}

void AudioOut::Silence() {
  if (open_) Mix_HaltChannel(-1);
  voices_.clear();
  // Forgetting the style lets the next PlayMusic start its loop afresh.
  musicPlaying_ = -1;
}

void AudioOut::Follow(const platform::Engine& engine) {
  if (!open_) return;
  // Runs parallel to voices_: an entry left false at the end marks a voice whose source no longer
  // plays.
  std::vector<bool> heard(voices_.size(), false);
  for (platform::AudioSource* source : engine.All<platform::AudioSource>()) {
    const platform::AudioClip* clip = source->playingClip();
    if (!clip) continue;
    const auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source.get() == source; });
    const float time = source->time();
    Voice* voice = nullptr;
    if (it != voices_.end()) {
      voice = &*it;
      heard[static_cast<std::size_t>(it - voices_.begin())] = true;
      // Played again from the start (its clock went back while it does not loop) or another clip.
      const bool restarted = voice->clip != clip || (!source->loop && time + 1e-3f < voice->lastTime);
      // With lastTime at 0.80, a clock of 0.10 is a restart, while 0.7995 falls within the margin
      // and is not.
      if (restarted && voice->channel >= 0) {
        Mix_HaltChannel(voice->channel);
        voice->channel = -1;
      }
      // A voice that found no channel stays at -1 and is not retried while its source plays on; a
      // late start would begin the sound from its beginning, out of step.
      if (!restarted) {
        voice->lastTime = time;
        if (voice->channel >= 0)
          Mix_Volume(voice->channel, static_cast<int>(std::lround(source->effectiveVolume() * MIX_MAX_VOLUME)));
        continue;
      }
    } else {
      voices_.push_back({platform::Ref<platform::AudioSource>(source), clip, -1, time});
      heard.push_back(true);
      // Taken after push_back, which may move the voices.
      voice = &voices_.back();
    }
    voice->clip = clip;
    voice->lastTime = time;
    Mix_Chunk* chunk = ChunkFor(*clip);
    // All channels busy: the sound is skipped rather than cutting another short.
    voice->channel = chunk ? Mix_PlayChannel(-1, chunk, source->loop ? -1 : 0) : -1;
    if (voice->channel >= 0)
      Mix_Volume(voice->channel, static_cast<int>(std::lround(source->effectiveVolume() * MIX_MAX_VOLUME)));
  }
  // Sources that stopped, went inactive or are gone free their channels.
  for (std::size_t i = voices_.size(); i-- > 0;) {
    if (heard[i]) continue;
    if (voices_[i].channel >= 0) Mix_HaltChannel(voices_[i].channel);
    // Going from the back keeps the indexes still to be visited in line with heard.
    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

}  // namespace vessar::frontend
