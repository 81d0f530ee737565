#pragma once
// The heads-up display: life ("12/20"), resources, the wave counter ("3/10"), the countdown to
// the next wave, the spawn and fast-forward buttons, and the perk-menu and pause buttons; where
// the level asks for it, the next wave's creeps by kind (UIWavePreview).
#include <source_location>
#include <string>
#include <vector>

#include "core/ManagerInstance.h"
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/ui/Text.h"

namespace vessar {

class UIHUD final : public platform::Component {
  VESSAR_COMPONENT(UIHUD)

 public:
  platform::Ref<platform::Text> txtLife;
  platform::Ref<platform::Text> txtWave;
  // One item per resource (child "Image" for the icon, "Text" for the value); the scene gives
  // the first, the others are cloned from it at start.
  std::vector<platform::Ref<platform::SceneObject>> rscItemList;
  platform::Ref<platform::Text> txtTimer;
  platform::Ref<platform::SceneObject> butSpawn;
  platform::Vec3 butSpawnDefaultPos{0.0f};
  platform::Ref<platform::SceneObject> butFF;
  platform::Ref<platform::SceneObject> butPerkMenuObj;
  // The speed control's button; its child "Text" shows the speed the player sees, the speed
  // control's multiple times fast-forward's time scale ("1×", "2.5×", "50×"). Optional.
  platform::Ref<platform::SceneObject> butSpeed;
  // The level's choice: show the next wave's creeps (kind icons and counts) under the top right
  // buttons. Off keeps the HUD as designed, and makes no object for the preview.
  bool showWavePreview = false;

  static constexpr float kOffScreenY = 99999.0f;

  // The instance of the engine bound to this thread (core/ManagerInstance.h).
  static UIHUD* Instance(std::source_location where = std::source_location::current()) {
    return ManagerInstance::Get<UIHUD>(where);
  }
  static UIHUD* GetInstance() { return Instance(); }

  static void DescribeFields(platform::FieldList<UIHUD>& f);

  void OnCreate() override;
  void OnDestroy() override;
  void OnActivate() override;
  void OnFirstTick() override;
  void OnFrame() override;

  // The displayed strings. A cap or total of 0 or less shows the bare number.
  static std::string LifeText(int life, int cap);
  static std::string WaveText(int waveID, int total);
  // "Next Wave in 12.5s" below a minute, "Next Wave in 2m" from one, "" when no wave is due.
  static std::string CountdownText(float secondsToNextSpawn);

  void OnSpawnButton();
  void OnFFButton();
  void OnPerkButton();
  void OnMenuButton();
  void OnSpeedButton();

 private:
  void OnLife(int change);
  void OnFastForward(bool on);
  void OnNewWave(int waveID);
  void OnEnableSpawn();
  void OnResourceChanged(const std::vector<int>& changes);
  void SetSpawnLabel(const char* text);
  void ShowSpeed();
  static platform::Text* ChildText(platform::SceneObject* obj, const char* name);
  void AttachWavePreview();

  platform::Ref<platform::SceneObject> wavePreview_;  // the preview's instance, while shown
  std::string timerText_;  // the countdown as last set, so an unchanged string is not set again
};

}  // namespace vessar
