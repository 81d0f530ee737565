/*
 * Shows and hides the pause menu by opacity and position, while its object stays active. Show
 * brings it to the origin and fades it in; Hide fades it out and leaves the move off screen to
 * ParkRoutine. The handle park_ ties the two together, so that a pending move can be cancelled.
 */
#include "ui/UIPauseMenu.h"

#include "core/ManagerInstance.h"

#include "core/GameControl.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIMainControl.h"

namespace vessar {

void UIPauseMenu::DescribeFields(platform::FieldList<UIPauseMenu>& f) {
  f.Operation("OnResumeButton", &UIPauseMenu::OnResumeButton);
  f.Operation("OnRestartButton", &UIPauseMenu::OnRestartButton);
  f.Operation("OnOptionButton", &UIPauseMenu::OnOptionButton);
  f.Operation("OnMenuButton", &UIPauseMenu::OnMenuButton);
}

void UIPauseMenu::OnCreate() {
  ManagerInstance::Register(*this);
  canvasGroup = object().Get<platform::OpacityGroup>();
  if (!canvasGroup) canvasGroup = object().Add<platform::OpacityGroup>();
  canvasGroup->SetAlpha(0.0f);
  transform().SetLocalPosition({0.0f, kHiddenY, 0.0f});
}

void UIPauseMenu::OnDestroy() { ManagerInstance::Unregister(*this); }

void UIPauseMenu::Show() {
  if (!Instance()) return;
  // Shown again before the last hide parked it: the hide must not move it away now.
  Instance()->StopRoutine(Instance()->park_);
  Instance()->on_ = true;
  Instance()->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  UIMainControl::FadeIn(Instance()->canvasGroup.get());
}

void UIPauseMenu::Hide() {
  if (!Instance()) return;
  // IsOn turns false as soon as hiding begins, although the menu is still visible while it fades.
  Instance()->on_ = false;
  UIMainControl::FadeOut(Instance()->canvasGroup.get());
  // A second Hide cancels the first one's pending move, so at most one park routine is tracked in
  // park_.
  Instance()->StopRoutine(Instance()->park_);
  Instance()->park_ = Instance()->StartRoutine(Instance()->ParkRoutine());
}

bool UIPauseMenu::IsOn() { return Instance() && Instance()->on_; }

platform::Routine UIPauseMenu::ParkRoutine() {
  // The wait matches the default length of the fade-out started in Hide; a shorter one would pull
  // the menu away while it is still visible.
  co_await platform::Seconds(UIMainControl::kDefaultFade);
  transform().SetLocalPosition({kParked, kParked, 0.0f});
}

// Goes through the main control, which also clears the blur and resumes the game before it hides
// this menu.
void UIPauseMenu::OnResumeButton() { UIMainControl::ResumeGame(); }
void UIPauseMenu::OnRestartButton() { GameControl::RestartScene(); }
void UIPauseMenu::OnOptionButton() {}
void UIPauseMenu::OnMenuButton() { GameControl::LoadMainMenu(); }

}  // namespace vessar
