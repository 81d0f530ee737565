#pragma once
// The sound device through SDL2_mixer: music plus kEffectChannels effect channels. A machine
// without sound (or SDL_AUDIODRIVER=dummy in tests) still runs the game: a device that cannot
// open leaves the game silent with one warning.
#include <string>

namespace vessar::frontend {

class AudioOut {
 public:
  static constexpr int kEffectChannels = 10;

  AudioOut();
  ~AudioOut();
  AudioOut(const AudioOut&) = delete;
  AudioOut& operator=(const AudioOut&) = delete;

  bool open() const { return open_; }
  // Why the device did not open; "" when it did.
  const std::string& fault() const { return fault_; }

 private:
  bool open_ = false;
  std::string fault_;
};

}  // namespace vessar::frontend
