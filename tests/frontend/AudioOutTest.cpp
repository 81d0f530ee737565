/*
 * Plays, stops and deactivates two synthesised sources, calling Follow after each change so that
 * the voice count catches up, and compares it at several points with SDL_mixer's own channels.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL_mixer.h>

#include "frontend/AudioOut.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/Resources.h"

namespace vessar::frontend {
namespace {

using platform::AudioSource;

// The mixer follows the engine's sources on SDL's silent dummy device, as the window tests hear it.
TEST(AudioOutTest, ChannelsFollowTheSourcesThatPlay) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Five seconds of beep and a looped hum outlast the quick checks, so a voice that goes has been
  // stopped by the test.
  platform::Resources::SetMemoryFile("Audio/Beep", R"({"synth": {"duration": 5}})");
  platform::Resources::SetMemoryFile("Audio/Hum", R"({"synth": {"wave": "Saw", "duration": 0.5}})");
  platform::AudioClip::ClearCache();
  AudioOut audio;
  ASSERT_TRUE(audio.open()) << audio.fault();
  {
    platform::Engine engine;
    auto* beep = engine.CreateObject("Beep")->Add<AudioSource>();
    beep->clip.path = "Audio/Beep";
    auto* hum = engine.CreateObject("Hum")->Add<AudioSource>();
    hum->clip.path = "Audio/Hum";
    hum->loop = true;
    audio.Prepare(engine);
    audio.Follow(engine);
    EXPECT_EQ(audio.voices(), 0) << "nothing plays before it is played";

    beep->Play();
    hum->Play();
    engine.audio().listenerVolume = 0.5f;
    audio.Follow(engine);
    EXPECT_EQ(audio.voices(), 2);
    EXPECT_EQ(Mix_Playing(-1), 2);
    // A volume of -1 reads the channel without setting it. At listener volume 0.5 each gives half
    // of MIX_MAX_VOLUME, so the two add up to one whole.
    EXPECT_EQ(Mix_Volume(0, -1) + Mix_Volume(1, -1), MIX_MAX_VOLUME) << "each at half the listener volume";

    beep->Stop();
    audio.Follow(engine);
    EXPECT_EQ(audio.voices(), 1);
    // The hum is never stopped itself: switching off its object must be enough to free the voice.
    hum->object().SetActive(false);
    audio.Follow(engine);
    EXPECT_EQ(audio.voices(), 0);
    EXPECT_EQ(Mix_Playing(-1), 0);

    // A stopped source must be able to get a voice again.
    beep->Play();
    audio.Follow(engine);
    EXPECT_EQ(audio.voices(), 1);
    audio.Silence();  // before the engine and its sources go
  }
  EXPECT_EQ(audio.voices(), 0);
  platform::Resources::ClearMemoryFiles();
  platform::AudioClip::ClearCache();
}

}  // namespace
}  // namespace vessar::frontend
