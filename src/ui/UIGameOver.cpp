#include "ui/UIGameOver.h"

#include "core/ManagerInstance.h"

#include "core/GameControl.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIMainControl.h"

namespace vessar {

void UIGameOver::DescribeFields(platform::FieldList<UIGameOver>& f) {
  f.Add("lbTitle", &UIGameOver::lbTitle, "the label that says whether the level was won or lost");
  f.Add("buttonNext", &UIGameOver::buttonNext, "the button to the next level (shown after a win)");
  f.Operation("OnNextButton", &UIGameOver::OnNextButton);
  f.Operation("OnRestartButton", &UIGameOver::OnRestartButton);
  f.Operation("OnMenuButton", &UIGameOver::OnMenuButton);
}

void UIGameOver::OnCreate() {
  ManagerInstance::Register(*this);
  canvasGroup = object().Get<platform::OpacityGroup>();
  if (!canvasGroup) canvasGroup = object().Add<platform::OpacityGroup>();
  canvasGroup->SetAlpha(0.0f);
  if (auto* rect = object().Get<platform::RectTransform>()) rect->SetAnchoredPosition({0.0f, 0.0f});
  object().SetActive(false);
}

void UIGameOver::OnDestroy() { ManagerInstance::Unregister(*this); }

void UIGameOver::Show(bool won) {
  if (!Instance()) return;
  Instance()->on_ = true;
  if (Instance()->lbTitle) Instance()->lbTitle->SetText(won ? "Level Cleared!" : "Level Lost");
  if (Instance()->buttonNext) Instance()->buttonNext->SetActive(won || UIMainControl::AlwaysShowNextButton());
  UIMainControl::FadeIn(Instance()->canvasGroup.get(), UIMainControl::kDefaultFade, &Instance()->object());
}

void UIGameOver::Hide() {
  if (!Instance()) return;
  Instance()->on_ = false;
  UIMainControl::FadeOut(Instance()->canvasGroup.get(), UIMainControl::kDefaultFade, &Instance()->object());
}

bool UIGameOver::IsOn() { return Instance() && Instance()->on_; }

void UIGameOver::OnNextButton() { GameControl::LoadNextScene(); }
void UIGameOver::OnRestartButton() { GameControl::RestartScene(); }
void UIGameOver::OnMenuButton() { GameControl::LoadMainMenu(); }

}  // namespace vessar
