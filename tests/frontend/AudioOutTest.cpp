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
    // The game's sources take the channels above the front end's own cues and music.
    const int first = AudioOut::kMusicChannel + 1;
    EXPECT_EQ(Mix_Volume(first, -1) + Mix_Volume(first + 1, -1), MIX_MAX_VOLUME) << "each at half the listener volume";
    for (int channel = 0; channel < first; ++channel) EXPECT_EQ(Mix_Playing(channel), 0) << channel;

    beep->Stop();
    audio.Follow(engine);
    EXPECT_EQ(audio.voices(), 1);
    hum->object().SetActive(false);
    audio.Follow(engine);
    EXPECT_EQ(audio.voices(), 0);
    EXPECT_EQ(Mix_Playing(-1), 0);

    beep->Play();
    audio.Follow(engine);
    EXPECT_EQ(audio.voices(), 1);
    audio.Silence();  // before the engine and its sources go
  }
  EXPECT_EQ(audio.voices(), 0);
  platform::Resources::ClearMemoryFiles();
  platform::AudioClip::ClearCache();
}

// The front end's own sounds: each cue on its channel at the effects volume, the music looping
// on its own at the music volume, the menu's loop giving way to a level's.
TEST(AudioOutTest, CuesAndMusicPlayOnTheirOwnChannels) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioOut audio;
  ASSERT_TRUE(audio.open()) << audio.fault();
  audio.PlayCues({SoundCue::Hit, SoundCue::Click}, 0.5f);
  EXPECT_EQ(Mix_Playing(static_cast<int>(SoundCue::Hit)), 1);
  EXPECT_EQ(Mix_Playing(static_cast<int>(SoundCue::Click)), 1);
  EXPECT_EQ(Mix_Playing(static_cast<int>(SoundCue::CannonShot)), 0);
  EXPECT_EQ(Mix_Volume(static_cast<int>(SoundCue::Hit), -1), MIX_MAX_VOLUME / 2);
  audio.PlayMusic(MusicStyle::Menu, 1.0f);
  EXPECT_EQ(Mix_Playing(AudioOut::kMusicChannel), 1);
  const Mix_Chunk* menu = Mix_GetChunk(AudioOut::kMusicChannel);
  audio.PlayMusic(MusicStyle::Menu, 0.5f);
  EXPECT_EQ(Mix_GetChunk(AudioOut::kMusicChannel), menu) << "the loop goes on, only quieter";
  audio.PlayMusic(MusicStyle::Level, 0.5f);
  EXPECT_NE(Mix_GetChunk(AudioOut::kMusicChannel), menu);
  EXPECT_LT(Mix_Volume(AudioOut::kMusicChannel, -1), MIX_MAX_VOLUME / 2);
  audio.Silence();
  EXPECT_EQ(Mix_Playing(-1), 0);
}

}  // namespace
}  // namespace vessar::frontend
