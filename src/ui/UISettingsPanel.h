#pragma once
// The settings panel: effects and music volume, fullscreen, the damage numbers and the adverts.
// Each change is
// saved in the engine's key-value store at once and put into effect; the window's own switch
// (fullscreen) is handed to whoever owns the window through `fullscreenHandler`.
#include <functional>

#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/PlayerSettings.h"

namespace vessar {

class UISettingsPanel final : public platform::Component {
  VESSAR_COMPONENT(UISettingsPanel)

 public:
  platform::Ref<platform::Slider> effectsSlider;
  platform::Ref<platform::Slider> musicSlider;
  platform::Ref<platform::Text> effectsLabel;
  platform::Ref<platform::Text> musicLabel;
  platform::Ref<platform::Button> fullscreenButton;
  platform::Ref<platform::Button> damageNumbersButton;
  platform::Ref<platform::Button> advertsButton;
  platform::Ref<platform::Button> closeButton;
  platform::CodeHandler<void(bool)> fullscreenHandler;

  static void DescribeFields(platform::FieldList<UISettingsPanel>& f);

  void OnCreate() override;

  // Reads the saved settings into the widgets and shows the panel.
  void Show();
  void Hide();
  bool IsOn() const { return object().active(); }
  const PlayerSettings& settings() const { return settings_; }

  void OnEffectsVolume(float percent);
  void OnMusicVolume(float percent);
  void OnFullscreenButton();
  void OnDamageNumbersButton();
  void OnAdvertsButton();

 private:
  void Changed();
  void ShowValues();

  PlayerSettings settings_;
};

}  // namespace vessar
