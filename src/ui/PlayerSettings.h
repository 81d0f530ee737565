#pragma once
// The player's settings: effects and music volume, fullscreen, and the floating damage numbers.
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

  static constexpr const char* kEffectsVolumeKey = "Vessar_Settings_EffectsVolume";
  static constexpr const char* kMusicVolumeKey = "Vessar_Settings_MusicVolume";
  static constexpr const char* kFullscreenKey = "Vessar_Settings_Fullscreen";
  static constexpr const char* kDamageNumbersKey = "Vessar_Settings_DamageNumbers";

  // The saved settings; a missing or out-of-range entry reads as its default.
  static PlayerSettings Load(const platform::KeyValueStore& store);
  // All four in one transaction.
  void Save(platform::KeyValueStore& store) const;
  // The volumes to the audio manager, the damage numbers to the running level's interface.
  // Fullscreen belongs to the window, which its front end sets.
  void Apply() const;
};

}  // namespace vessar
