#pragma once
// The player's settings: effects and music volume, fullscreen, the floating damage numbers and
// whether adverts show.
// Kept in the engine's key-value store and put into effect on the level that is running.
namespace vessar::platform {
class KeyValueStore;
}

namespace vessar {

struct PlayerSettings {
  int effectsVolume = 75;  // percent
  int musicVolume = 75;    // percent
  bool fullscreen = false;
  bool damageNumbers = true;
  bool adverts = true;  // off: the advert service loads nothing, so the scenes show their backdrops

  static constexpr const char* kEffectsVolumeKey = "Vessar_Settings_EffectsVolume";
  static constexpr const char* kMusicVolumeKey = "Vessar_Settings_MusicVolume";
  static constexpr const char* kFullscreenKey = "Vessar_Settings_Fullscreen";
  static constexpr const char* kDamageNumbersKey = "Vessar_Settings_DamageNumbers";
  static constexpr const char* kAdvertsKey = "Vessar_Settings_Adverts";

  // The saved settings; a missing or out-of-range entry reads as its default.
  static PlayerSettings Load(const platform::KeyValueStore& store);
  // All of them in one transaction.
  void Save(platform::KeyValueStore& store) const;
  // The volumes to the audio manager, the damage numbers to the running level's interface, the
  // advert switch to the engine's local advert service (a load asked for later fails with its
  // message). Fullscreen belongs to the window, which its front end sets.
  void Apply() const;
};

}  // namespace vessar
