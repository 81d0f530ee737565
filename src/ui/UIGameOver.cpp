/*
 * Runs the end-of-level screen through static calls on the one registered instance. Creation
 * leaves the object transparent and inactive; showing it sets the title and the next button, then
 * has the main control fade it in, and hiding it fades it out the same way. Both fades need a live
 * main control, which runs their routines and switches the object on and off. The buttons pass
 * straight to the game control.
 */
#include "ui/UIGameOver.h"

#include "core/ManagerInstance.h"

#include "core/GameControl.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIMainControl.h"

namespace vessar {

UIGameOver* UIGameOver::instance = nullptr;

void UIGameOver::DescribeFields(platform::FieldList<UIGameOver>& f) {
  f.Add("lbTitle", &UIGameOver::lbTitle, "the label that says whether the level was won or lost");
  f.Add("buttonNext", &UIGameOver::buttonNext, "the button to the next level (shown after a win)");
  f.Operation("OnNextButton", &UIGameOver::OnNextButton);
  f.Operation("OnRestartButton", &UIGameOver::OnRestartButton);
  f.Operation("OnMenuButton", &UIGameOver::OnMenuButton);
}

void UIGameOver::OnCreate() {
  ManagerInstance::Register(instance, *this);
  canvasGroup = object().Get<platform::OpacityGroup>();
  if (!canvasGroup) canvasGroup = object().Add<platform::OpacityGroup>();
  canvasGroup->SetAlpha(0.0f);
  if (auto* rect = object().Get<platform::RectTransform>()) rect->SetAnchoredPosition({0.0f, 0.0f});
  object().SetActive(false);
}

void UIGameOver::OnDestroy() { ManagerInstance::Unregister(instance, *this); }

void UIGameOver::Show(bool won) {
  if (!instance) return;
  instance->on_ = true;
  if (instance->lbTitle) instance->lbTitle->SetText(won ? "Level Cleared!" : "Level Lost");
  // After a loss the button shows only if the main control's setting asks for it, or if there is
  // no main control.
  if (instance->buttonNext) instance->buttonNext->SetActive(won || UIMainControl::AlwaysShowNextButton());
  UIMainControl::FadeIn(instance->canvasGroup.get(), UIMainControl::kDefaultFade, &instance->object());
}

void UIGameOver::Hide() {
  if (!instance) return;
  // The flag drops as the fade starts, so IsOn is already false while the screen is still fading.
  instance->on_ = false;
  UIMainControl::FadeOut(instance->canvasGroup.get(), UIMainControl::kDefaultFade, &instance->object());
}

bool UIGameOver::IsOn() { return instance && instance->on_; }

void UIGameOver::OnNextButton() { GameControl::LoadNextScene(); }
void UIGameOver::OnRestartButton() { GameControl::RestartScene(); }
void UIGameOver::OnMenuButton() { GameControl::LoadMainMenu(); }

}  // namespace vessar
