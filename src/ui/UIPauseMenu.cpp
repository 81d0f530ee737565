/*
 * Shows and hides the menu by moving it and fading its opacity group, while the buttons pass their
 * work on to the main control or the game control. The fades run on the main control; the move off
 * screen is a routine of this object, kept in park_ so that a later Show or Hide can cancel it.
 */
#include "ui/UIPauseMenu.h"

#include "core/ManagerInstance.h"

#include "core/GameControl.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIMainControl.h"

namespace vessar {

UIPauseMenu* UIPauseMenu::instance = nullptr;

void UIPauseMenu::DescribeFields(platform::FieldList<UIPauseMenu>& f) {
  f.Operation("OnResumeButton", &UIPauseMenu::OnResumeButton);
  f.Operation("OnRestartButton", &UIPauseMenu::OnRestartButton);
  f.Operation("OnOptionButton", &UIPauseMenu::OnOptionButton);
  f.Operation("OnMenuButton", &UIPauseMenu::OnMenuButton);
}

// The menu starts out hidden, both transparent and far off screen, until the first Show.
void UIPauseMenu::OnCreate() {
  ManagerInstance::Register(instance, *this);
  canvasGroup = object().Get<platform::OpacityGroup>();
  if (!canvasGroup) canvasGroup = object().Add<platform::OpacityGroup>();
  canvasGroup->SetAlpha(0.0f);
  transform().SetLocalPosition({0.0f, kHiddenY, 0.0f});
}

void UIPauseMenu::OnDestroy() { ManagerInstance::Unregister(instance, *this); }

void UIPauseMenu::Show() {
  if (!instance) return;
  // Shown again before the last hide parked it: the hide must not move it away now.
  instance->StopRoutine(instance->park_);
  instance->on_ = true;
  instance->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  UIMainControl::FadeIn(instance->canvasGroup.get());
}

void UIPauseMenu::Hide() {
  if (!instance) return;
  // IsOn turns false at once, although the panel stays in place until its fade has had time to
  // finish.
  instance->on_ = false;
  UIMainControl::FadeOut(instance->canvasGroup.get());
  // A second Hide restarts the wait, so at most one park is pending.
  instance->StopRoutine(instance->park_);
  instance->park_ = instance->StartRoutine(instance->ParkRoutine());
}

bool UIPauseMenu::IsOn() { return instance && instance->on_; }

platform::Routine UIPauseMenu::ParkRoutine() {
  // Waits as long as the default fade that Hide started; moving at once would cut the fade off.
  co_await platform::Seconds(UIMainControl::kDefaultFade);
  transform().SetLocalPosition({kParked, kParked, 0.0f});
}

void UIPauseMenu::OnResumeButton() { UIMainControl::ResumeGame(); }
void UIPauseMenu::OnRestartButton() { GameControl::RestartScene(); }
void UIPauseMenu::OnOptionButton() {}
void UIPauseMenu::OnMenuButton() { GameControl::LoadMainMenu(); }

}  // namespace vessar
