/*
 * Turns game events into sounds and keeps the music going. OnCreate claims the single manager
 * slot, starts the first track and builds the effect channels; OnActivate subscribes to the
 * events, whose handlers all end in Play. OnFrame notices when a track has ended and asks
 * NextTrack for another. Effects follow the listener's volume while the music source ignores it,
 * which is what keeps the two volume settings apart.
 */
#include "presentation/AudioManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/ManagerInstance.h"
#include "core/Vessar.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

namespace vessar {

using platform::AssetPath;
using platform::AudioSource;

void AudioManager::DescribeFields(platform::FieldList<AudioManager>& f) {
  f.Add("dontDestroyOnLoad", &AudioManager::dontDestroyOnLoad, "the manager and its music carry on into the next scene");
  f.Add("musicList", &AudioManager::musicList, "tracks of background music");
  f.Add("playMusic", &AudioManager::playMusic, "music plays");
  f.Add("shuffle", &AudioManager::shuffle, "tracks play in a random order rather than in list order");
  f.Add("currentTrackID", &AudioManager::currentTrackID, "the track playing now");
  f.Add("gameWonSound", &AudioManager::gameWonSound, "played when the level is won");
  f.Add("gameLostSound", &AudioManager::gameLostSound, "played when the level is lost");
  f.Add("lostLifeSound", &AudioManager::lostLifeSound, "played when a creep costs a life");
  f.Add("newWaveSound", &AudioManager::newWaveSound, "played when a wave starts");
  f.Add("waveClearedSound", &AudioManager::waveClearedSound, "played when a wave is cleared");
  f.Add("creepReachDestinationSound", &AudioManager::creepReachDestinationSound, "played when a creep reaches the base");
  f.Add("towerDestroyedSound", &AudioManager::towerDestroyedSound, "played when a tower is destroyed");
  f.Add("towerConstructedSound", &AudioManager::towerConstructedSound, "played when a tower is finished");
  f.Add("towerConstructingSound", &AudioManager::towerConstructingSound, "played when a tower starts building");
  f.Add("towerSoldSound", &AudioManager::towerSoldSound, "played when a tower is sold");
  f.Add("towerUpgradedSound", &AudioManager::towerUpgradedSound, "played when a tower is upgraded");
  f.Add("abilityActivatedSound", &AudioManager::abilityActivatedSound, "played when an ability fires");
  f.Add("energyFullSound", &AudioManager::energyFullSound, "played when the energy is full");
  f.Add("fpsModeSound", &AudioManager::fpsModeSound, "played when first-person mode starts");
  f.Add("fpsReloadSound", &AudioManager::fpsReloadSound, "played when a first-person weapon reloads");
  f.Add("fpsSwitchWeaponSound", &AudioManager::fpsSwitchWeaponSound, "played when the first-person weapon changes");
  f.Add("perkPurchasedSound", &AudioManager::perkPurchasedSound, "played when a perk is bought");
}

void AudioManager::OnCreate() {
  if (!ManagerInstance::Register(*this, ManagerInstance::SameEngine::KeepFirst)) {
    // The first manager stays, with its music. Only this component goes: the object it sits
    // on may carry other parts of the scene.
    duplicate_ = true;
    engine().Destroy(this);
    return;
  }
  // Only a root object is marked to be kept; under a parent the manager goes with its scene,
  // whatever the flag says.
  if (dontDestroyOnLoad && !object().transform().parent()) object().keepOnLoad = true;

  if (playMusic && !musicList.empty()) {
    musicSource = object().Add<AudioSource>();
    // A looping track would never stop, and OnFrame waits for the stop to move on.
    musicSource->loop = false;
    musicSource->volume = engine().State<Volumes>().musicVolume;
    // The listener's volume carries the effects setting, so without this the effects slider would
    // also change the music.
    musicSource->ignoreListenerVolume = true;
    const int count = static_cast<int>(musicList.size());
    // An authored index outside the list is pulled in: with 3 tracks, 7 becomes 2 and -1 becomes
    // 0.
    currentTrackID = shuffle ? RandomTrack() : std::clamp(currentTrackID, 0, count - 1);
    musicSource->clip = musicList[static_cast<std::size_t>(currentTrackID)];
    musicSource->Play();
    // The started track counts as played: when it ends the list moves on, not back to it.
    if (!shuffle) currentTrackID = (currentTrackID + 1) % count;
  }

  audioSourceList.clear();
  for (int i = 0; i < kChannels; ++i) {
    // Each channel is an object of its own under the manager, so the channels share its lifetime.
    // The names run from AudioSource1 to AudioSource10.
    platform::SceneObject* o = engine().CreateObject(fmt::format("AudioSource{}", i + 1), &transform());
    auto* source = o->Add<AudioSource>();
    source->playOnActivate = false;
    source->loop = false;
    audioSourceList.emplace_back(source);
  }
  // Volumes belong to the engine's state rather than to the manager, so a new manager takes up the
  // values the player set earlier.
  engine().audio().listenerVolume = engine().State<Volumes>().sfxVolume;
}

void AudioManager::OnDestroy() { ManagerInstance::Unregister(*this); }

void AudioManager::OnActivate() {
  // A rejected manager may still be activated before it is destroyed; subscribed, it would play
  // each event a second time. It has no music source either, so OnFrame leaves it alone.
  if (duplicate_) return;
  Listen(Vessar::onGameOverE(), &AudioManager::OnGameOver);
  Listen(Vessar::onLifeE(), &AudioManager::OnLife);
  Listen(Vessar::onNewWaveE(), &AudioManager::OnNewWave);
  Listen(Vessar::onWaveClearedE(), &AudioManager::OnWaveCleared);
  Listen(Vessar::onCreepDestinationE(), &AudioManager::OnCreepDestination);
  Listen(Vessar::onTowerDestroyedE(), &AudioManager::OnTowerDestroyed);
  Listen(Vessar::onTowerConstructingE(), &AudioManager::OnTowerConstructing);
  Listen(Vessar::onTowerConstructedE(), &AudioManager::OnTowerConstructed);
  Listen(Vessar::onTowerUpgradedE(), &AudioManager::OnTowerUpgraded);
  Listen(Vessar::onTowerSoldE(), &AudioManager::OnTowerSold);
  Listen(Vessar::onAbilityActivatedE(), &AudioManager::OnAbilityActivated);
  Listen(Vessar::onEnergyFullE(), &AudioManager::OnEnergyFull);
  Listen(Vessar::onFPSModeE(), &AudioManager::OnFPSMode);
  Listen(Vessar::onFPSReloadE(), &AudioManager::OnFPSReload);
  Listen(Vessar::onFPSSwitchWeaponE(), &AudioManager::OnFPSSwitchWeapon);
  Listen(Vessar::onPerkPurchasedE(), &AudioManager::OnPerkPurchased);
}

void AudioManager::OnFrame() {
  // Without music from OnCreate the source is empty and nothing is ever started here. The
  // empty-list test also protects NextTrack, which takes a remainder by the track count.
  if (!musicSource || musicSource->isPlaying() || musicList.empty()) return;
  NextTrack();
  musicSource->Play();
}

// In list order currentTrackID names the track to play next: with 3 tracks and an index of 2,
// track 2 is set and the index wraps to 0. Shuffled picks leave the index alone and may repeat the
// track just heard. The caller starts playback.
void AudioManager::NextTrack() {
  const int count = static_cast<int>(musicList.size());
  if (shuffle) {
    musicSource->clip = musicList[static_cast<std::size_t>(RandomTrack())];
    return;
  }
  currentTrackID = std::clamp(currentTrackID, 0, count - 1);
  musicSource->clip = musicList[static_cast<std::size_t>(currentTrackID)];
  currentTrackID = (currentTrackID + 1) % count;
}

// The list must not be empty; OnCreate and OnFrame both test that before they get here.
int AudioManager::RandomTrack() {
  // Music is presentation: it never draws from the stream that decides play.
  return engine().presentationRandom().RangeInt(0, static_cast<int>(musicList.size()));
}

void AudioManager::PlaySound(const AssetPath& clip) {
  if (Instance()) Instance()->Play(clip);
}

// Takes the first idle channel and falls back on the front one, whose sound is then replaced. An
// event with no clip set is silent and uses up no channel.
void AudioManager::Play(const AssetPath& clip) {
  if (clip.empty() || audioSourceList.empty()) return;
  AudioSource* channel = audioSourceList.front().get();
  for (const auto& source : audioSourceList)
    if (source && !source->isPlaying()) {
      channel = source.get();
      break;
    }
  // The front channel's reference may be empty; if no other channel is idle either, the sound is
  // dropped.
  if (!channel) return;
  channel->clip = clip;
  channel->Play();
}

void AudioManager::SetSFXVolume(float val) {
  // Stored first and applied second, so a volume set while no manager exists is still used by the
  // next one.
  volumes().sfxVolume = val;
  if (Instance()) Instance()->engine().audio().listenerVolume = val;
}

void AudioManager::SetMusicVolume(float val) {
  volumes().musicVolume = val;
  if (Instance() && Instance()->musicSource) Instance()->musicSource->volume = val;
}

}  // namespace vessar
