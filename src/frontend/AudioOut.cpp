#include "frontend/AudioOut.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace vessar::frontend {

AudioOut::AudioOut() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    fault_ = SDL_GetError();
    return;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    fault_ = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_AllocateChannels(kEffectChannels);
  open_ = true;
}

AudioOut::~AudioOut() {
  if (!open_) return;
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace vessar::frontend
