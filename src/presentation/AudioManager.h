#pragma once
// The game's event sounds and music: one clip per kind of hub event, played on the first free of
// 10 effect channels (channel 0 is cut off when all are busy), and a list of music tracks in
// order or shuffled. Volumes are shared by every scene of the run. One manager at a time: a second
// one removes itself (its component only, never the object it was put on).
#include <array>
#include <source_location>
#include <vector>

#include "core/ManagerInstance.h"
#include "platform/AssetPath.h"
#include "platform/AudioSource.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/FieldList.h"
#include "platform/Ref.h"

namespace vessar {

class Ability;
class Perk;
class Unit;
class UnitCreep;
class UnitTower;

class AudioManager final : public platform::Component {
  VESSAR_COMPONENT(AudioManager)

 public:
  static constexpr int kChannels = 10;

  bool dontDestroyOnLoad = true;
  std::vector<platform::Ref<platform::AudioSource>> audioSourceList;
  std::vector<platform::AssetPath> musicList;
  bool playMusic = true;
  bool shuffle = false;
  int currentTrackID = 0;
  platform::Ref<platform::AudioSource> musicSource;

  platform::AssetPath gameWonSound, gameLostSound, lostLifeSound, newWaveSound, waveClearedSound,
      creepReachDestinationSound, towerDestroyedSound, towerConstructedSound, towerConstructingSound,
      towerSoldSound, towerUpgradedSound, abilityActivatedSound, energyFullSound, fpsModeSound, fpsReloadSound,
      fpsSwitchWeaponSound, perkPurchasedSound;

  // The player's volumes, per engine (Engine::BoundState: the defaults without an engine).
  struct Volumes {
    float musicVolume = 0.75f;
    float sfxVolume = 0.75f;
  };
  static Volumes& volumes(std::source_location where = std::source_location::current()) {
    return platform::Engine::BoundState<Volumes>(where);
  }

  // The instance of the engine bound to this thread (core/ManagerInstance.h).
  static AudioManager* Instance(std::source_location where = std::source_location::current()) {
    return ManagerInstance::Get<AudioManager>(where);
  }

  static void DescribeFields(platform::FieldList<AudioManager>& f);

  void OnCreate() override;
  void OnDestroy() override;
  void OnActivate() override;
  void OnFrame() override;

  // Plays a clip on a free effect channel; nothing without a manager or without a clip.
  static void PlaySound(const platform::AssetPath& clip);
  static void SetSFXVolume(float val);
  static void SetMusicVolume(float val);
  static float GetMusicVolume() { return volumes().musicVolume; }
  static float GetSFXVolume() { return volumes().sfxVolume; }

 private:
  void Play(const platform::AssetPath& clip);
  void NextTrack();
  int RandomTrack();

  void OnGameOver(bool won) { Play(won ? gameWonSound : gameLostSound); }
  void OnLife(int change) {
    if (change < 0) Play(lostLifeSound);
  }
  void OnNewWave(int) { Play(newWaveSound); }
  void OnWaveCleared(int) { Play(waveClearedSound); }
  void OnCreepDestination(UnitCreep*) { Play(creepReachDestinationSound); }
  void OnTowerDestroyed(UnitTower*) { Play(towerDestroyedSound); }
  void OnTowerConstructing(UnitTower*) { Play(towerConstructingSound); }
  void OnTowerConstructed(UnitTower*) { Play(towerConstructedSound); }
  void OnTowerUpgraded(UnitTower*) { Play(towerUpgradedSound); }
  void OnTowerSold(UnitTower*) { Play(towerSoldSound); }
  void OnAbilityActivated(Ability*) { Play(abilityActivatedSound); }
  void OnEnergyFull() { Play(energyFullSound); }
  void OnFPSMode(bool) { Play(fpsModeSound); }
  void OnFPSReload(bool reloading) {
    if (reloading) Play(fpsReloadSound);
  }
  void OnFPSSwitchWeapon() { Play(fpsSwitchWeaponSound); }
  void OnPerkPurchased(Perk*) { Play(perkPurchasedSound); }

  bool duplicate_ = false;
};

}  // namespace vessar
