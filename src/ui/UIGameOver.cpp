/*
 * Keeps the tally of a level while the screen is hidden and turns it into text when the level
 * ends. Event handlers raise three counters from creation on; Show takes them together with life,
 * wave total and elapsed time through CurrentFigures, formats them with FiguresText and fades the
 * screen in. The static calls work on the registered instance and do nothing, or return false,
 * when there is none. The buttons pass straight on to GameControl.
 */
#include "ui/UIGameOver.h"

#include "core/ManagerInstance.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/GameControl.h"
#include "core/Vessar.h"
#include "platform/Engine.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIMainControl.h"
#include "waves/SpawnManager.h"

namespace vessar {

// canvasGroup is left out because OnCreate finds or adds it on the object itself.
void UIGameOver::DescribeFields(platform::FieldList<UIGameOver>& f) {
  f.Add("lbTitle", &UIGameOver::lbTitle, "the label that says whether the level was won or lost");
  f.Add("lbFigures", &UIGameOver::lbFigures, "the label of the level's figures, under the title");
  f.Add("buttonNext", &UIGameOver::buttonNext, "the button to the next level (shown after a win)");
  f.Operation("OnNextButton", &UIGameOver::OnNextButton);
  f.Operation("OnRestartButton", &UIGameOver::OnRestartButton);
  f.Operation("OnMenuButton", &UIGameOver::OnMenuButton);
}

void UIGameOver::OnCreate() {
  ManagerInstance::Register(*this);
  startTime_ = engine().time().time;
  // Subscribed directly to the events here, before the object is made inactive below, so that the
  // counters run during play and not just while the screen is visible.
  Vessar::onCreepDestroyedE().Subscribe(this, &UIGameOver::OnCreepDestroyed);
  Vessar::onTowerConstructedE().Subscribe(this, &UIGameOver::OnTowerConstructed);
  Vessar::onWaveClearedE().Subscribe(this, &UIGameOver::OnWaveCleared);
  canvasGroup = object().Get<platform::OpacityGroup>();
  if (!canvasGroup) canvasGroup = object().Add<platform::OpacityGroup>();
  // Fully transparent at first, so the first fade-in has no visible jump.
  canvasGroup->SetAlpha(0.0f);
  // Brings the panel to its anchor, wherever the scene has placed it.
  if (auto* rect = object().Get<platform::RectTransform>()) rect->SetAnchoredPosition({0.0f, 0.0f});
  object().SetActive(false);
}

void UIGameOver::OnDestroy() {
  // By handler, not token: a copy of this component made before its creation holds no token of its own.
  Vessar::onCreepDestroyedE().Unsubscribe(this, &UIGameOver::OnCreepDestroyed);
  Vessar::onTowerConstructedE().Unsubscribe(this, &UIGameOver::OnTowerConstructed);
  Vessar::onWaveClearedE().Unsubscribe(this, &UIGameOver::OnWaveCleared);
  ManagerInstance::Unregister(*this);
}

void UIGameOver::OnCreepDestroyed(UnitCreep* /*creep*/) { ++creepsKilled_; }
void UIGameOver::OnTowerConstructed(UnitTower* /*tower*/) { ++towersBuilt_; }
void UIGameOver::OnWaveCleared(int /*waveIndex*/) { ++wavesCleared_; }

UIGameOver::Figures UIGameOver::CurrentFigures() const {
  Figures f;
  f.life = GameControl::GetPlayerLife();
  f.lifeCap = GameControl::GetPlayerLifeCap();
  f.wavesCleared = wavesCleared_;
  f.waveTotal = SpawnManager::GetTotalWaveCount();
  f.creepsKilled = creepsKilled_;
  f.towersBuilt = towersBuilt_;
  // The difference is taken in double and only then narrowed, so a long-running clock does not
  // cost the result its precision.
  f.seconds = static_cast<float>(engine().time().time - startTime_);
  return f;
}

// Life and waves drop the "/total" part when the total is 0 or less: 12 with a cap of 20 gives
// "12/20", with a cap of -1 just "12".
std::string UIGameOver::FiguresText(const Figures& f) {
  const std::string life = f.lifeCap > 0 ? fmt::format("{}/{}", f.life, f.lifeCap) : fmt::format("{}", f.life);
  const std::string waves =
      f.waveTotal > 0 ? fmt::format("{}/{}", f.wavesCleared, f.waveTotal) : fmt::format("{}", f.wavesCleared);
  // Part seconds are cut, not rounded, and a negative time counts as 0. So 245.9 becomes 245 and
  // prints as "4:05". Minutes are not carried into hours: 3725 seconds print as "62:05".
  const long total = std::lround(std::floor(std::max(0.0f, f.seconds)));
  return fmt::format("Life left: {}\nWaves: {}\nCreeps killed: {}\nTowers built: {}\nTime: {}:{:02}", life, waves,
                     f.creepsKilled, f.towersBuilt, total / 60, total % 60);
}

// The figures are written once, at this call; events that arrive while the screen is up still
// raise the counters but do not change the label.
void UIGameOver::Show(bool won) {
  if (!Instance()) return;
  Instance()->on_ = true;
  if (Instance()->lbTitle) Instance()->lbTitle->SetText(won ? "Level Cleared!" : "Level Lost");
  if (Instance()->lbFigures) Instance()->lbFigures->SetText(FiguresText(Instance()->CurrentFigures()));
  // After a loss the button stays hidden unless the main control is set to show it regardless of
  // the result.
  if (Instance()->buttonNext) Instance()->buttonNext->SetActive(won || UIMainControl::AlwaysShowNextButton());
  UIMainControl::FadeIn(Instance()->canvasGroup.get(), UIMainControl::kDefaultFade, &Instance()->object());
}

// on_ falls at once, so IsOn is already false while the screen is still fading out.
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
