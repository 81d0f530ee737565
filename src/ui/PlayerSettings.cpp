/*
 * Reads the player's settings from the key-value store, writes them back and puts them into
 * effect. Load checks each entry by itself, so one bad value does not spoil the others. Saving
 * does not apply anything; callers do both.
 */
#include "ui/PlayerSettings.h"

#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/LocalAdverts.h"
#include "presentation/AudioManager.h"
#include "ui/UIMainControl.h"

namespace vessar {
namespace {

// A value out of range is replaced, not clamped: 130 with a fallback of 75 gives 75, while 0 and
// 100 are kept.
int Percent(const platform::KeyValueStore& store, const char* key, int fallback) {
  const int value = store.GetInt(key, fallback);
  return value >= 0 && value <= 100 ? value : fallback;
}

// Only 0 and 1 are accepted; a stored 2 reads as the fallback.
bool Flag(const platform::KeyValueStore& store, const char* key, bool fallback) {
  const int value = store.GetInt(key, fallback ? 1 : 0);
  return value == 0 || value == 1 ? value == 1 : fallback;
}

}  // namespace

PlayerSettings PlayerSettings::Load(const platform::KeyValueStore& store) {
  const PlayerSettings defaults;
  PlayerSettings s;
  s.effectsVolume = Percent(store, kEffectsVolumeKey, defaults.effectsVolume);
  s.musicVolume = Percent(store, kMusicVolumeKey, defaults.musicVolume);
  s.fullscreen = Flag(store, kFullscreenKey, defaults.fullscreen);
  s.damageNumbers = Flag(store, kDamageNumbersKey, defaults.damageNumbers);
  s.adverts = Flag(store, kAdvertsKey, defaults.adverts);
  return s;
}

void PlayerSettings::Save(platform::KeyValueStore& store) const {
  store.SetInts({{kEffectsVolumeKey, effectsVolume},
                 {kMusicVolumeKey, musicVolume},
                 {kFullscreenKey, fullscreen ? 1 : 0},
                 {kDamageNumbersKey, damageNumbers ? 1 : 0},
                 {kAdvertsKey, adverts ? 1 : 0}});
}

void PlayerSettings::Apply() const {
  // Percent becomes a fraction here, so 75 is passed as 0.75.
  AudioManager::SetSFXVolume(static_cast<float>(effectsVolume) / 100.0f);
  AudioManager::SetMusicVolume(static_cast<float>(musicVolume) / 100.0f);
  // Without a main control, as outside a level, the damage numbers are skipped and the rest still
  // applies.
  if (UIMainControl* control = UIMainControl::Instance()) control->enableTextOverlay = damageNumbers;
  // Only the local advert service has this switch; another service is left as it is.
  if (platform::Engine* engine = platform::Engine::Bound())
    if (auto* local = dynamic_cast<platform::LocalAdverts*>(&engine->adverts())) local->settings().enabled = adverts;
}

}  // namespace vessar
