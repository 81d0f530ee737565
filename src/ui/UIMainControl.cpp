/*
 * Turns input and game events into interface state. Each frame Escape is dealt with first, then a
 * press that lies over no panel goes to OnCursorDown, which either selects a tower or offers a
 * build menu. The pause, perk-menu and game-over transitions pair a change of the blur with calls
 * to GameControl and to the panel concerned, and those that need a wait run as routines on this
 * component. Other panels borrow its fades, and the running ones are kept in fades_ so that a
 * later fade of the same group can cancel the earlier one.
 */
#include "ui/UIMainControl.h"

#include "core/ManagerInstance.h"

#include <algorithm>

#include "abilities/AbilityManager.h"
#include "core/GameControl.h"
#include "core/Vessar.h"
#include "fps/FPSControl.h"
#include "paths/BuildManager.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/ui/Ui.h"
#include "presentation/CameraControl.h"
#include "ui/UIAbilityButton.h"
#include "ui/UIBuildButton.h"
#include "ui/UIFPS.h"
#include "ui/UIGameOver.h"
#include "ui/UIHUD.h"
#include "ui/UIPauseMenu.h"
#include "ui/UIPerkMenu.h"
#include "ui/UITowerView.h"
#include "units/UnitTower.h"

namespace vessar {

using platform::Key;
using platform::OpacityGroup;
using platform::Ref;
using platform::Routine;
using platform::SceneObject;
using platform::Vec3;

void UIMainControl::DescribeFields(platform::FieldList<UIMainControl>& f) {
  f.Add("perkMenuOnly", &UIMainControl::perkMenuOnly, "the scene is only the perk menu");
  f.Add("touchMode", &UIMainControl::touchMode, "a first tap selects and a second one confirms");
  f.Add("usePieBuildMenu", &UIMainControl::usePieBuildMenu, "build buttons open in a circle around the tile");
  f.Add("enableHPOverlay", &UIMainControl::enableHPOverlay, "health bars show over units");
  f.Add("enableTextOverlay", &UIMainControl::enableTextOverlay, "floating combat numbers show");
  f.Add("alwaysShowNextButton", &UIMainControl::alwaysShowNextButton, "the next-wave button shows even when the wave may not be skipped");
  f.Add("uiBlurEffect", &UIMainControl::uiBlurEffect, "the picture blurs behind menus");
  f.Add("autoCenterCamera", &UIMainControl::autoCenterCamera, "after a selection the camera rig moves over the selected tower or build point");
  f.Add("limitScale", &UIMainControl::limitScale, "the interface scale factor is kept at most 1");
  f.Add("scalerList", &UIMainControl::scalerList, "canvas scalers whose factor the interface uses");
  f.Add("enableInput", &UIMainControl::enableInput, "taps and clicks reach the world");
  // The exposed name is separate from the method it runs: "TogglePause" calls OnTogglePauseButton
  // and "ResumeGame" calls OnResumeButton. Renaming a method here does not rename the operation.
  f.Operation("TogglePause", &UIMainControl::OnTogglePauseButton);
  f.Operation("ResumeGame", &UIMainControl::OnResumeButton);
}

// Instance() finds this object through the registration made here, so the static operations that
// check it do nothing before this call and after OnDestroy.
void UIMainControl::OnCreate() { ManagerInstance::Register(*this); }

void UIMainControl::OnDestroy() { ManagerInstance::Unregister(*this); }

void UIMainControl::OnActivate() {
  Listen(Vessar::onGameOverE(), &UIMainControl::OnGameOver);
  Listen(Vessar::onFPSModeE(), &UIMainControl::OnFPSMode);
}

void UIMainControl::OnFirstTick() {
  if (limitScale) {
    // Shrink on screens narrower than the reference, never grow on wider ones.
    const float width = static_cast<float>(engine().screen().width);
    for (const Ref<platform::CanvasScaler>& scaler : scalerList) {
      if (!scaler) continue;
      // With a reference width of 1920, a screen 1280 wide gets ScaleWithScreenSize and one 2560
      // wide gets ConstantPixelSize. GetScaleFactor reads the mode chosen here, so its result can
      // change once this tick has run.
      scaler->mode = scaler->referenceResolution.x > width ? platform::ScaleMode::ScaleWithScreenSize
                                                           : platform::ScaleMode::ConstantPixelSize;
    }
  }
  if (perkMenuOnly) {
    // A research screen: nothing of the level's play shows behind the menu.
    if (UIHUD* hud = UIHUD::Instance()) hud->object().SetActive(false);
    if (UIBuildButton* build = UIBuildButton::Instance()) build->object().SetActive(false);
    if (UIAbilityButton* abilities = UIAbilityButton::Instance()) abilities->object().SetActive(false);
    if (UITowerView* view = UITowerView::Instance()) view->object().SetActive(false);
    // This comes before OnPerkMenu so that the menu already has its perk-only buttons when it is
    // shown.
    UIPerkMenu::DisableCloseButton();
    OnPerkMenu();
  }
}

void UIMainControl::OnFrame() {
  platform::Input& input = engine().input();
  if (input.KeyPressed(Key::Escape)) {
    // While something is being dragged, Escape ends the whole frame's handling here: no pause, and
    // no pick in the world either.
    if (BuildManager::UseDragNDrop() && BuildManager::InDragNDrop()) return;
    // With one of these open, Escape is not a request to pause. The perk menu, for one, reads the
    // same key in its own OnFrame and closes itself.
    const bool panelOpen =
        UITowerView::IsOn() || AbilityManager::IsSelectingTarget() || UIPerkMenu::IsOn() || UIFPS::IsOn() ||
        FPSControl::IsInFPSMode() || FPSControl::IsLerping();
    if (!panelOpen) TogglePause();
  }
  if (!enableInput) return;
  // The press that confirms an ability's target is the ability's, not a pick in the world.
  if (AbilityManager::IsSelectingTarget()) return;
  if (input.touchCount() > 1) return;  // gestures with more fingers belong to the camera
  // Both the first finger and the mouse are tested: a tap on a panel is no tap on the world.
  const platform::Ui& ui = engine().ui();
  if (input.touchCount() == 1 && ui.IsPointerOverUI(input.GetTouch(0).fingerId)) return;
  if (ui.IsPointerOverUI(platform::Ui::kMouse)) return;
  // A finger counts only in the frame it lands, so holding or dragging it does not select again
  // and again. With no new touch, the left mouse button decides.
  const bool touchDown = input.touchCount() == 1 && input.GetTouch(0).phase == platform::TouchPhase::Began;
  if (!touchDown && !input.ButtonPressed(platform::Input::kMouseLeft)) return;
  const Vec3 cursor = touchDown ? Vec3(input.GetTouch(0).position.x, input.GetTouch(0).position.y, 0.0f)
                                : input.pointerPosition();
  OnCursorDown(cursor);
}

void UIMainControl::OnCursorDown(const Vec3& cursorPos) {
  // The tower is looked up before the build point, so a press that hits a tower does not open the
  // build menu. A miss gives null, and passing that to SelectTower clears the previous selection.
  UnitTower* tower = UnitTower::Select(cursorPos);
  GameControl::SelectTower(tower);
  if (tower) {
    // Under drag and drop the build buttons are not tied to a tapped tile, so selecting a tower
    // leaves them in place.
    if (!BuildManager::UseDragNDrop()) UIBuildButton::Hide();
    if (autoCenterCamera) CameraControl::SetPosition(tower->transform().position());
    UITowerView::Show(tower);
    return;
  }
  UITowerView::Hide();
  if (BuildManager::UseDragNDrop()) return;
  const BuildInfo info = BuildManager::CheckBuildPoint(cursorPos, -1);
  // The menu receives the build info whatever its status is; the status check below governs the
  // camera alone.
  UIBuildButton::Show(info);
  // Only a point that can take a tower draws the camera; a refused tap leaves the view alone.
  if (info.status == TileStatus::Available && autoCenterCamera) CameraControl::SetPosition(info.position);
}

bool UIMainControl::InTouchMode() { return Instance() && Instance()->touchMode; }
bool UIMainControl::UsePieMenu() { return Instance() && Instance()->usePieBuildMenu; }
bool UIMainControl::EnableHPOverlay() { return Instance() && Instance()->enableHPOverlay; }
bool UIMainControl::EnableTextOverlay() { return Instance() && Instance()->enableTextOverlay; }
// The one switch that reads true without an instance, in line with the field's default; the four
// above read false.
bool UIMainControl::AlwaysShowNextButton() { return !Instance() || Instance()->alwaysShowNextButton; }

// Uses the first scaler in the list as the measure for the whole interface, and gives 1 when there
// is none. Multiplying a screen distance by the result gives interface units.
float UIMainControl::GetScaleFactor() {
  if (!Instance() || Instance()->scalerList.empty() || !Instance()->scalerList.front()) return 1.0f;
  const platform::CanvasScaler& scaler = *Instance()->scalerList.front();
  switch (scaler.mode) {
    case platform::ScaleMode::ScaleWithScreenSize:
      // A reference width of 1920 on a screen 960 wide gives 2, so 100 pixels span 200 units. The
      // max keeps a reported width of 0 from dividing by zero.
      return scaler.referenceResolution.x / static_cast<float>(std::max(1, Instance()->engine().screen().width));
    case platform::ScaleMode::ConstantPixelSize:
      // A scale factor of 2 gives 0.5, so 100 pixels span 50 units. A factor of zero or less
      // cannot be inverted and counts as 1.
      return scaler.scaleFactor > 0.0f ? 1.0f / scaler.scaleFactor : 1.0f;
    default:
      return 1.0f;
  }
}

void UIMainControl::EnableInput() {
  if (Instance()) Instance()->enableInput = true;
}
void UIMainControl::DisableInput() {
  if (Instance()) Instance()->enableInput = false;
}

// Clears both halves of a selection, the one GameControl holds and the view that displays it.
// Dropping one of them would leave a view without a selection, or the reverse.
void UIMainControl::ClearSelectedTower() {
  GameControl::SelectTower(nullptr);
  UITowerView::Hide();
}

// Acts only when the game reports that it is playing or paused; in any other state the call has no
// effect.
void UIMainControl::TogglePause() {
  if (GameControl::IsGamePlaying()) {
    PauseGame();
  } else if (GameControl::IsGamePaused()) {
    ResumeGame();
  }
}

void UIMainControl::PauseGame() {
  // An ended level keeps its game-over screen: no pause menu over it.
  if (!Instance() || GameControl::IsGameOver()) return;
  platform::Log::Info("_PauseGame");
  Instance()->FadeBlur(0.0f, platform::ScreenBlur::kMaxSize);
  GameControl::PauseGame();
  UIPauseMenu::Show();
}

void UIMainControl::ResumeGame() {
  if (!Instance() || GameControl::IsGameOver()) return;
  // The static call only starts the routine. It runs on the main control, so it does not depend on
  // the pause menu that it hides.
  Instance()->StartRoutine(Instance()->ResumeRoutine());
}

Routine UIMainControl::ResumeRoutine() {
  platform::Log::Info("_ResumeGame");
  FadeBlur(platform::ScreenBlur::kMaxSize, 0.0f);
  GameControl::ResumeGame();
  UIPauseMenu::Hide();
  co_await WaitForRealSeconds(0.25f);
}

void UIMainControl::OnPerkMenu() {
  // After the end of the level the perk menu neither pauses nor revives it.
  if (!Instance() || GameControl::IsGameOver()) return;
  UITowerView::Hide();
  Instance()->FadeBlur(0.0f, platform::ScreenBlur::kMaxSize);
  GameControl::PauseGame();
  UIPerkMenu::Show();
  // Set after the pause, so that time stands still whatever scale PauseGame left. The menu still
  // fades in, because the fades advance on realDelta.
  Instance()->engine().time().timeScale = 0.0f;
}

void UIMainControl::ClosePerkMenu() {
  if (!Instance() || GameControl::IsGameOver()) return;
  Instance()->StartRoutine(Instance()->ClosePerkMenuRoutine());
}

Routine UIMainControl::ClosePerkMenuRoutine() {
  FadeBlur(platform::ScreenBlur::kMaxSize, 0.0f);
  GameControl::ResumeGame();
  UIPerkMenu::Hide();
  // This wait has to be in real time: the perk menu set the time scale to 0, and a wait on scaled
  // time would not end.
  co_await WaitForRealSeconds(0.25f);
  // The level can end during the quarter second above, after ClosePerkMenu made its own check. In
  // that case the time scale is left alone.
  if (!GameControl::IsGameOver()) engine().time().timeScale = 1.0f;
}

void UIMainControl::OnGameOver(bool won) { StartRoutine(GameOverRoutine(won)); }

Routine UIMainControl::GameOverRoutine(bool won) {
  // Counted in real time, so the result screen arrives even if the time scale is 0 when the level
  // ends.
  co_await WaitForRealSeconds(0.1f);
  // The level's result stands alone: a tower view or build menu left open would sit behind it.
  ClearSelectedTower();
  if (!BuildManager::UseDragNDrop()) UIBuildButton::Hide();
  FadeBlur(0.0f, platform::ScreenBlur::kMaxSize);
  UIGameOver::Show(won);
}

void UIMainControl::OnFPSMode(bool on) {
  if (on) {
    UIBuildButton::Hide();
    UIAbilityButton::Hide();
    UIFPS::Show();
  } else {
    // The drag-and-drop bar comes back too: it is shown with no build point.
    UIBuildButton::Show();
    UIAbilityButton::Show();
    UIFPS::Hide();
  }
}

Routine UIMainControl::WaitForRealSeconds(float time) { co_await platform::RealSeconds(time); }

void UIMainControl::FadeIn(OpacityGroup* group, float duration, SceneObject* obj) {
  if (Instance()) Instance()->StartFade(group, 0.0f, 1.0f, duration, obj);
}

void UIMainControl::FadeOut(OpacityGroup* group, float duration, SceneObject* obj) {
  if (Instance()) Instance()->StartFade(group, 1.0f, 0.0f, duration, obj);
}

// Removes the entry for the group and, in the same pass, entries whose group is gone or whose
// routine has finished, which keeps fades_ from growing. A stopped fade does not reach its last
// step, so a cancelled fade-out no longer deactivates its object. The opacity stays where the fade
// left it.
void UIMainControl::StopFade(OpacityGroup* group) {
  if (!Instance()) return;
  auto& fades = Instance()->fades_;
  for (auto it = fades.begin(); it != fades.end();) {
    if (it->group.get() == group || !it->group || !it->routine.IsRunning()) {
      if (it->group.get() == group) Instance()->StopRoutine(it->routine);
      // erase returns the entry after the removed one, so the iterator advances only in the other
      // branch.
      it = fades.erase(it);
    } else {
      ++it;
    }
  }
}

// Shared by FadeIn and FadeOut. The target decides what happens to obj: a target above 0 activates
// it before the fade, a target of 0 deactivates it afterwards. Without a group there is nothing to
// fade, and obj is switched at once.
void UIMainControl::StartFade(OpacityGroup* group, float from, float to, float duration, SceneObject* obj) {
  if (!group) {
    if (obj) obj->SetActive(to > 0.0f);
    return;
  }
  // The old fade must stop first, or two routines would write the opacity of the same group each
  // frame and the older one could hide obj at its end.
  StopFade(group);
  if (to > 0.0f && obj) obj->SetActive(true);
  // Written as a negation so that a NaN duration is caught too. It also protects the division
  // below from a zero.
  if (!(duration > 0.0f)) {
    // No duration is no fade: the end value at once.
    group->SetAlpha(to);
    if (to <= 0.0f && obj) obj->SetActive(false);
    return;
  }
  // The rate is progress per real second: a duration of 0.25 gives 4, so a frame of 0.05 seconds
  // advances the fade by 0.2 and it takes about five such frames.
  const platform::RoutineHandle h = StartRoutine(FadeRoutine(group, from, to, 1.0f / duration, obj));
  if (h.IsRunning()) fades_.push_back({group, h});
}

// The references are taken by value because the routine outlives the call that started it. The
// group can be destroyed between two frames, so it is tested again after each wait.
Routine UIMainControl::FadeRoutine(Ref<OpacityGroup> group, float from, float to, float rate, Ref<SceneObject> obj) {
  float progress = 0.0f;
  while (progress < 1.0f) {
    if (!group) co_return;
    group->SetAlpha(from + (to - from) * progress);
    co_await platform::NextFrame();
    progress += engine().time().realDelta * rate;
  }
  // The last step usually carries progress past 1 and leaves the loop before that value is
  // applied, so the exact end value is set here.
  if (group) group->SetAlpha(to);
  if (to <= 0.0f && obj) obj->SetActive(false);
}

void UIMainControl::FadeBlur(float from, float to) {
  // The camera control fades both blurs: the interface's own and the main camera's.
  CameraControl::FadeBlur(uiBlurEffect.get(), from, to);
  // The direction of the fade decides the switch: from 0 to the maximum turns the blur on, the way
  // back turns it off.
  if (to > from) {
    CameraControl::TurnBlurOn();
  } else {
    CameraControl::TurnBlurOff();
  }
}

}  // namespace vessar
