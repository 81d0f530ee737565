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
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
    fault_ = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_AllocateChannels(kEffectChannels);
  open_ = true;
}

AudioOut::~AudioOut() {
  voices_.clear();
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [clip, chunk] : chunks_)
    if (chunk->chunk) Mix_FreeChunk(chunk->chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* AudioOut::ChunkFor(const platform::AudioClip& clip) {
  auto found = chunks_.find(&clip);
  if (found != chunks_.end()) return found->second->chunk;
  auto chunk = std::make_unique<Chunk>();
  if (clip.synthesised) {
    const std::vector<float> mono = clip.synth.Render(kRate);
    chunk->samples.resize(mono.size() * 2);
    for (std::size_t i = 0; i < mono.size(); ++i) {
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
  chunks_.emplace(&clip, std::move(chunk));
  return result;
}

void AudioOut::Prepare(const platform::Engine& engine) {
  if (!open_) return;
  for (const platform::AudioSource* source : engine.All<platform::AudioSource>(true))
    if (!source->clip.empty())
      if (const platform::AudioClip* clip = platform::AudioClip::Load(source->clip.path)) ChunkFor(*clip);
}

void AudioOut::Silence() {
  if (open_) Mix_HaltChannel(-1);
  voices_.clear();
}

void AudioOut::Follow(const platform::Engine& engine) {
  if (!open_) return;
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
      if (restarted && voice->channel >= 0) {
        Mix_HaltChannel(voice->channel);
        voice->channel = -1;
      }
      if (!restarted) {
        voice->lastTime = time;
        if (voice->channel >= 0)
          Mix_Volume(voice->channel, static_cast<int>(std::lround(source->effectiveVolume() * MIX_MAX_VOLUME)));
        continue;
      }
    } else {
      voices_.push_back({platform::Ref<platform::AudioSource>(source), clip, -1, time});
      heard.push_back(true);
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
    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

}  // namespace vessar::frontend
