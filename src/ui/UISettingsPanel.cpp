/*
 * Holds one copy of the player's settings in `settings_` and keeps it in step with the widgets and
 * the engine's store. OnCreate wires the widgets to the handlers and fills them from the store. A
 * handler changes one value in the copy and then calls Changed, which saves, applies and redraws.
 * Show reads the store again, so the copy from the last time the panel was open is dropped.
 */
#include "ui/UISettingsPanel.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

namespace vessar {
namespace {

// Looks only at the button's direct children, and the name must be exactly "Text". A null button,
// or one without such a child, is left as it is.
void SetButtonText(platform::Button* button, const std::string& text) {
  if (!button) return;
  for (platform::Transform* child : button->transform().children())
    if (child->object().name == "Text")
      if (auto* label = child->object().Get<platform::Text>()) label->SetText(text);
}

const char* OnOff(bool on) { return on ? "On" : "Off"; }

}  // namespace

void UISettingsPanel::DescribeFields(platform::FieldList<UISettingsPanel>& f) {
  f.Add("effectsSlider", &UISettingsPanel::effectsSlider, "slider for the effects volume, 0 to 100");
  f.Add("musicSlider", &UISettingsPanel::musicSlider, "slider for the music volume, 0 to 100");
  f.Add("effectsLabel", &UISettingsPanel::effectsLabel, "label that shows the effects volume");
  f.Add("musicLabel", &UISettingsPanel::musicLabel, "label that shows the music volume");
  f.Add("fullscreenButton", &UISettingsPanel::fullscreenButton, "button that turns fullscreen on and off");
  f.Add("damageNumbersButton", &UISettingsPanel::damageNumbersButton, "button that turns the damage numbers on and off");
  f.Add("advertsButton", &UISettingsPanel::advertsButton, "button that turns the adverts on and off");
  f.Add("closeButton", &UISettingsPanel::closeButton, "button that closes the panel");
  f.Operation("Show", &UISettingsPanel::Show);
  f.Operation("Hide", &UISettingsPanel::Hide);
  f.Operation("OnFullscreenButton", &UISettingsPanel::OnFullscreenButton);
  f.Operation("OnDamageNumbersButton", &UISettingsPanel::OnDamageNumbersButton);
  f.Operation("OnAdvertsButton", &UISettingsPanel::OnAdvertsButton);
}

// The handlers capture a bare `this`, so they must not run once the panel is gone. Any widget may
// be left unset in the scene. Loading fills the widgets but does not call Apply; that happens in
// Changed.
void UISettingsPanel::OnCreate() {
  if (effectsSlider) effectsSlider->changeHandler = [this](float v) { OnEffectsVolume(v); };
  if (musicSlider) musicSlider->changeHandler = [this](float v) { OnMusicVolume(v); };
  if (fullscreenButton) fullscreenButton->clickHandler = [this] { OnFullscreenButton(); };
  if (damageNumbersButton) damageNumbersButton->clickHandler = [this] { OnDamageNumbersButton(); };
  if (advertsButton) advertsButton->clickHandler = [this] { OnAdvertsButton(); };
  if (closeButton) closeButton->clickHandler = [this] { Hide(); };
  settings_ = PlayerSettings::Load(engine().store());
  ShowValues();
}

void UISettingsPanel::Show() {
  settings_ = PlayerSettings::Load(engine().store());
  ShowValues();
  object().SetActive(true);
}

void UISettingsPanel::Hide() { object().SetActive(false); }

void UISettingsPanel::OnEffectsVolume(float percent) {
  // The slider reports fractions but the setting is whole: 62.5 is stored as 63, and ShowValues
  // then puts the slider on 63 too.
  settings_.effectsVolume = static_cast<int>(std::lround(percent));
  Changed();
}

void UISettingsPanel::OnMusicVolume(float percent) {
  settings_.musicVolume = static_cast<int>(std::lround(percent));
  Changed();
}

void UISettingsPanel::OnFullscreenButton() {
  settings_.fullscreen = !settings_.fullscreen;
  Changed();
  // Called last, so the owner of the window gets the new state after it has been saved. With no
  // handler set, the choice is still stored and shown.
  if (fullscreenHandler.call) fullscreenHandler.call(settings_.fullscreen);
}

void UISettingsPanel::OnDamageNumbersButton() {
  settings_.damageNumbers = !settings_.damageNumbers;
  Changed();
}

// Off, the adverts asked for from now on fail to load; a banner on screen stays until its scene ends.
void UISettingsPanel::OnAdvertsButton() {
  settings_.adverts = !settings_.adverts;
  Changed();
}

void UISettingsPanel::Changed() {
  settings_.Save(engine().store());
  settings_.Apply();
  ShowValues();
}

void UISettingsPanel::ShowValues() {
  // Shows the copy, not the store, so `settings_` must be up to date before this runs.
  if (effectsSlider) effectsSlider->SetValue(static_cast<float>(settings_.effectsVolume));
  if (musicSlider) musicSlider->SetValue(static_cast<float>(settings_.musicVolume));
  if (effectsLabel) effectsLabel->SetText(fmt::format("Effects volume: {}", settings_.effectsVolume));
  if (musicLabel) musicLabel->SetText(fmt::format("Music volume: {}", settings_.musicVolume));
  SetButtonText(fullscreenButton.get(), fmt::format("Fullscreen: {}", OnOff(settings_.fullscreen)));
  SetButtonText(damageNumbersButton.get(), fmt::format("Damage numbers: {}", OnOff(settings_.damageNumbers)));
  SetButtonText(advertsButton.get(), fmt::format("Adverts: {}", OnOff(settings_.adverts)));
}

}  // namespace vessar
