#pragma once
// The root of the level's interface: the one place where a tap on the world becomes a tower
// selection or a build menu, the pause, resume and perk-menu transitions with their blur, the
// delayed game-over screen, and the services the other panels share (real-time fades and waits,
// the interface scale factor, the level's interface switches). The class-wide operations act on
// the registered instance and are neutral without one.
#include <source_location>
#include <vector>

#include "core/ManagerInstance.h"
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/ScreenBlur.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/OpacityGroup.h"

namespace vessar {

class UIMainControl final : public platform::Component {
  VESSAR_COMPONENT(UIMainControl)

 public:
  bool perkMenuOnly = false;
  bool touchMode = false;
  bool usePieBuildMenu = false;
  bool enableHPOverlay = true;
  bool enableTextOverlay = true;
  bool alwaysShowNextButton = true;
  platform::Ref<platform::ScreenBlur> uiBlurEffect;
  bool autoCenterCamera = false;
  bool limitScale = true;
  std::vector<platform::Ref<platform::CanvasScaler>> scalerList;
  bool enableInput = true;

  static constexpr float kDefaultFade = 0.25f;

  // The instance of the engine bound to this thread (core/ManagerInstance.h).
  static UIMainControl* Instance(std::source_location where = std::source_location::current()) {
    return ManagerInstance::Get<UIMainControl>(where);
  }

  static void DescribeFields(platform::FieldList<UIMainControl>& f);

  void OnCreate() override;
  void OnDestroy() override;
  void OnActivate() override;
  void OnFirstTick() override;
  void OnFrame() override;

  static bool InTouchMode();
  static bool UsePieMenu();
  static bool EnableHPOverlay();
  static bool EnableTextOverlay();
  static bool AlwaysShowNextButton();
  // Screen pixels to interface units.
  static float GetScaleFactor();
  static void EnableInput();
  static void DisableInput();

  static void ClearSelectedTower();
  static void OnPerkMenu();
  static void ClosePerkMenu();
  static void TogglePause();
  static void PauseGame();
  static void ResumeGame();

  static platform::Routine WaitForRealSeconds(float time);
  // Real-time opacity fades, run on the main control so that they outlive the panel that asked.
  // A duration of 0 or less is instant; a new fade of a group stops the one running on it.
  static void FadeIn(platform::OpacityGroup* group, float duration = kDefaultFade,
                     platform::SceneObject* obj = nullptr);
  static void FadeOut(platform::OpacityGroup* group, float duration = kDefaultFade,
                      platform::SceneObject* obj = nullptr);
  // Stops a running fade of `group`, so that a panel shown again does not vanish.
  static void StopFade(platform::OpacityGroup* group);

  // Button bindings of the same two transitions.
  void OnTogglePauseButton() { TogglePause(); }
  void OnResumeButton() { ResumeGame(); }

  // A tap on the world at a screen point: select the tower there or open the build menu.
  void OnCursorDown(const platform::Vec3& cursorPos);

 private:
  struct Fade {
    platform::Ref<platform::OpacityGroup> group;
    platform::RoutineHandle routine;
  };

  void OnGameOver(bool won);
  void OnFPSMode(bool on);
  void StartFade(platform::OpacityGroup* group, float from, float to, float duration, platform::SceneObject* obj);
  void FadeBlur(float from, float to);
  platform::Routine FadeRoutine(platform::Ref<platform::OpacityGroup> group, float from, float to, float rate,
                                platform::Ref<platform::SceneObject> obj);
  platform::Routine ResumeRoutine();
  platform::Routine ClosePerkMenuRoutine();
  platform::Routine GameOverRoutine(bool won);

  std::vector<Fade> fades_;
};

}  // namespace vessar
