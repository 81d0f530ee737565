// The event sounds and music: the shipped synthesised clips, channel reuse, which events sound,
// one manager at a time, and the order of the music tracks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/Vessar.h"
#include "game/GameComponents.h"
#include "platform/AudioClip.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Resources.h"
#include "platform/ui/RectTransform.h"
#include "presentation/AudioManager.h"

namespace vessar::test {
namespace {

#ifdef VESSAR_ASSETS

// One frame at 60 frames a second, the step these tests pass to Frame and RunFor.
constexpr float kFrame = 1.0f / 60.0f;

// A new engine comes with each test, but the clip cache and the resource root are reached through
// static calls, so SetUp puts them into a known state first.
class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::RegisterEngineComponents();
    RegisterGameComponents();
    platform::Resources::SetRoot(VESSAR_ASSETS);
    // Clips loaded under an earlier test are dropped after the root is set, so the pointer
    // comparisons below are between clips loaded within one test.
    platform::AudioClip::ClearCache();
  }
  // Adds a manager to the given object, or to a new one when it is null, and sets four event clips
  // before a frame has run. The other event sounds keep their defaults, which the silent
  // wave-cleared case relies on.
  AudioManager* MakeManager(platform::SceneObject* o = nullptr) {
    if (!o) o = engine.CreateObject("AudioManager");
    AudioManager* m = o->Add<AudioManager>();
    m->newWaveSound = {"Audio/NewWave"};
    m->lostLifeSound = {"Audio/LostLife"};
    m->fpsModeSound = {"Audio/FPSMode"};
    m->fpsReloadSound = {"Audio/FPSReload"};
    return m;
  }
  int Playing(AudioManager* m) {
    int n = 0;
    for (const auto& s : m->audioSourceList) n += s->isPlaying() ? 1 : 0;
    return n;
  }
  platform::Engine engine;
};

// Every sound the game's events use is a synthesised clip that loads and has a length.
TEST_F(AudioManagerTest, EveryShippedEventSoundLoads) {
  const char* names[] = {"GameWon", "GameLost", "LostLife", "NewWave", "WaveCleared", "CreepReachDestination",
                         "TowerDestroyed", "TowerConstructed", "TowerConstructing", "TowerSold", "TowerUpgraded",
                         "AbilityActivated", "EnergyFull", "FPSMode", "FPSReload", "FPSSwitchWeapon", "PerkPurchased"};
  for (const char* n : names) {
    SCOPED_TRACE(n);
    const platform::AudioClip* clip = platform::AudioClip::Load(std::string("Audio/") + n);
    // The next checks dereference the clip, so a failed load has to stop the test here.
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->synthesised);
    EXPECT_GT(clip->length, 0.05f);
  }
}

TEST_F(AudioManagerTest, EleventhSoundInOneFrameRestartsChannelZero) {
  AudioManager* m = MakeManager();
  engine.Frame(kFrame);
  ASSERT_EQ(m->audioSourceList.size(), 10u);
  // Object names count from 1, so index 9 is AudioSource10.
  EXPECT_EQ(m->audioSourceList[9]->object().name, "AudioSource10");
  // No frame runs between these calls, so no clip can end and give its channel back: ten sounds
  // take ten channels.
  for (int i = 0; i < 10; ++i) AudioManager::PlaySound({"Audio/NewWave"});
  EXPECT_EQ(Playing(m), 10);
  AudioManager::PlaySound({"Audio/GameWon"});
  EXPECT_EQ(m->audioSourceList[0]->playingClip(), platform::AudioClip::Load("Audio/GameWon"));
  // Channel 1 still holds its old clip, so the eleventh sound replaced one channel and left its
  // neighbour alone.
  EXPECT_EQ(m->audioSourceList[1]->playingClip(), platform::AudioClip::Load("Audio/NewWave"));
}

TEST_F(AudioManagerTest, OnlyLossesAndReloadStartsSound) {
  AudioManager* m = MakeManager();
  engine.Frame(kFrame);
  struct Case {
    const char* what;
    void (*publish)();
    bool sounds;
  };
  // For lives and reloading the published value decides: +2 lives is silent, -1 sounds. Leaving
  // first-person mode sounds although it publishes false.
  const Case cases[] = {{"life gained", [] { Vessar::OnLife(2); }, false},
                        {"life lost", [] { Vessar::OnLife(-1); }, true},
                        {"reload ends", [] { Vessar::onFPSReloadE().Publish(false); }, false},
                        {"reload starts", [] { Vessar::onFPSReloadE().Publish(true); }, true},
                        {"fps mode left", [] { Vessar::onFPSModeE().Publish(false); }, true},
                        {"wave cleared, no clip", [] { Vessar::OnWaveCleared(0); }, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.RunFor(1.0, kFrame);  // every channel done
    // Starting from zero makes the count after publish this case's own sound.
    ASSERT_EQ(Playing(m), 0);
    c.publish();
    EXPECT_EQ(Playing(m), c.sounds ? 1 : 0);
  }
}

// A second manager leaves, but only itself: the object it was put on keeps its other parts.
TEST_F(AudioManagerTest, SecondManagerRemovesOnlyItsOwnComponent) {
  AudioManager* first = MakeManager();
  engine.Frame(kFrame);
  platform::SceneObject* other = engine.CreateObject("Panel");
  other->Add<platform::RectTransform>();
  MakeManager(other);
  // The second manager finds the first one in place during this frame and takes itself off.
  engine.Frame(kFrame);
  EXPECT_EQ(AudioManager::Instance(), first);
  EXPECT_EQ(other->Get<AudioManager>(), nullptr);
  EXPECT_NE(other->Get<platform::RectTransform>(), nullptr);
  EXPECT_TRUE(other->active());
}

TEST_F(AudioManagerTest, OrderedMusicMovesOnAfterTheFirstTrack) {
  platform::SceneObject* t = engine.CreateTemplate("AudioManager");
  // The tracks are set on a template so that the copy already has them when it comes up; the music
  // is checked straight after Instantiate, with no frame between.
  t->Add<AudioManager>()->musicList = {{"Audio/TowerSold"}, {"Audio/GameWon"}};
  auto* m = engine.Instantiate(*t)->Get<AudioManager>();
  ASSERT_TRUE(m->musicSource);
  EXPECT_EQ(m->musicSource->playingClip(), platform::AudioClip::Load("Audio/TowerSold"));
  // The effects volume is the listener volume, so music has to ignore it to keep a level of its
  // own.
  EXPECT_TRUE(m->musicSource->ignoreListenerVolume);
  engine.RunFor(0.3, kFrame);  // the first track (0.15 s) has ended
  EXPECT_EQ(m->musicSource->playingClip(), platform::AudioClip::Load("Audio/GameWon"));
}

TEST_F(AudioManagerTest, EffectAndMusicVolumesAreSeparate) {
  platform::SceneObject* t = engine.CreateTemplate("AudioManager");
  t->Add<AudioManager>()->musicList = {{"Audio/GameWon"}};
  auto* m = engine.Instantiate(*t)->Get<AudioManager>();
  AudioManager::SetSFXVolume(0.2f);
  EXPECT_FLOAT_EQ(engine.audio().listenerVolume, 0.2f);
  // Music scaled by the listener would give 0.75 * 0.2 = 0.15 here.
  EXPECT_FLOAT_EQ(m->musicSource->effectiveVolume(), 0.75f);
  AudioManager::SetMusicVolume(0.5f);
  EXPECT_FLOAT_EQ(m->musicSource->effectiveVolume(), 0.5f);
  EXPECT_FLOAT_EQ(engine.audio().listenerVolume, 0.2f);
  // Both volumes are set through static calls, so they are put back to 0.75 for the tests that
  // follow.
  AudioManager::SetSFXVolume(0.75f);
  AudioManager::SetMusicVolume(0.75f);
}

#endif

}  // namespace
}  // namespace vessar::test
