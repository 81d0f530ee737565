/*
 * Shows the level's state and passes button presses on to the game's managers. Life, wave,
 * resources, fast-forward and the spawn button follow events, while the countdown is polled in
 * OnFrame. OnFirstTick calls some of the same handlers by hand to fill the display before any
 * event has come. The spawn button is taken away by moving it far off screen and brought back to
 * the position saved at the first tick, so that position must be read before any handler moves it.
 */
#include "ui/UIHUD.h"

#include "core/ManagerInstance.h"

#include <cmath>

#include <fmt/format.h>

#include "core/GameControl.h"
#include "core/GameSpeed.h"
#include "core/ResourceManager.h"
#include "core/Vessar.h"
#include "perks/PerkManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Transform.h"
#include "platform/ui/Image.h"
#include "ui/UI.h"
#include "ui/UIMainControl.h"
#include "ui/UIWavePreview.h"
#include "waves/SpawnManager.h"

namespace vessar {

// butSpawnDefaultPos is not described here, since OnFirstTick takes it from the button's place in
// the scene.
void UIHUD::DescribeFields(platform::FieldList<UIHUD>& f) {
  f.Add("txtLife", &UIHUD::txtLife, "label of the life count (\"12/20\")");
  f.Add("txtWave", &UIHUD::txtWave, "label of the wave count (\"3/10\")");
  f.Add("rscItemList", &UIHUD::rscItemList, "one label per resource kind");
  f.Add("txtTimer", &UIHUD::txtTimer, "label of the countdown to the next wave");
  f.Add("butSpawn", &UIHUD::butSpawn, "the next-wave button");
  f.Add("butFF", &UIHUD::butFF, "the fast-forward button");
  f.Add("butPerkMenuObj", &UIHUD::butPerkMenuObj, "the perk menu button");
  f.Add("butSpeed", &UIHUD::butSpeed, "the speed button (1×, 2×, 5×, 10×, 20×)");
  f.Add("showWavePreview", &UIHUD::showWavePreview, "show the next wave's creeps (an icon and a count per kind) under the top right buttons");
  f.Operation("OnSpawnButton", &UIHUD::OnSpawnButton);
  f.Operation("OnFFButton", &UIHUD::OnFFButton);
  f.Operation("OnPerkButton", &UIHUD::OnPerkButton);
  f.Operation("OnMenuButton", &UIHUD::OnMenuButton);
  f.Operation("OnSpeedButton", &UIHUD::OnSpeedButton);
}

std::string UIHUD::LifeText(int life, int cap) {
  return cap > 0 ? fmt::format("{}/{}", life, cap) : fmt::format("{}", life);
}

std::string UIHUD::WaveText(int waveID, int total) {
  return total > 0 ? fmt::format("{}/{}", waveID, total) : fmt::format("{}", waveID);
}

// Turns seconds into the countdown's text. The test is written as a negation so that NaN, which
// fails every comparison, also counts as no wave due.
std::string UIHUD::CountdownText(float t) {
  if (!(t > 0.0f)) return "";
  if (t < 60.0f) return fmt::format("Next Wave in {:.1f}s", t);
  // Whole minutes are cut down, so the label never promises more time than is left by rounding up:
  // 119 seconds read "1m" and 150 read "2m".
  return fmt::format("Next Wave in {:.0f}m", std::floor(t / 60.0f));
}

// Looks at direct children only. If several carry the name, the last one decides, even when it has
// no text and the result is null.
platform::Text* UIHUD::ChildText(platform::SceneObject* obj, const char* name) {
  if (!obj) return nullptr;
  platform::Text* found = nullptr;
  for (platform::Transform* child : obj->transform().children())
    if (child->object().name == name) found = child->object().Get<platform::Text>();
  return found;
}

void UIHUD::OnCreate() { ManagerInstance::Register(*this); }

void UIHUD::OnDestroy() { ManagerInstance::Unregister(*this); }

void UIHUD::OnActivate() {
  Listen(Vessar::onLifeE(), &UIHUD::OnLife);
  Listen(Vessar::onFastForwardE(), &UIHUD::OnFastForward);
  Listen(Vessar::onNewWaveE(), &UIHUD::OnNewWave);
  Listen(Vessar::onEnableSpawnE(), &UIHUD::OnEnableSpawn);
  Listen(Vessar::onResourceE(), &UIHUD::OnResourceChanged);
}

void UIHUD::OnFirstTick() {
  UI::BuildResourceItems(rscItemList);
  // The label and timerText_ have to start out equal: OnFrame writes only when the new string
  // differs from timerText_, and could otherwise leave the scene's placeholder text standing.
  if (txtTimer) txtTimer->SetText("");
  if (butSpawn) butSpawnDefaultPos = butSpawn->transform().localPosition();
  if (butPerkMenuObj) butPerkMenuObj->SetActive(PerkManager::IsOn());
  ShowSpeed();
  OnLife(0);
  // The order matters: OnNewWave moves the spawn button off screen and OnEnableSpawn brings it
  // back, so the level opens with the button in place. Wave 0 also leaves the button's authored
  // label alone.
  OnNewWave(0);
  OnEnableSpawn();
  if (showWavePreview) AttachWavePreview();
}

// Makes the preview at most once. If the template cannot be loaded, a warning is logged and the
// rest of the HUD works without it.
void UIHUD::AttachWavePreview() {
  if (wavePreview_) return;
  platform::SceneObject* preview = platform::Resources::LoadTemplate(engine(), UIWavePreview::kTemplate);
  if (!preview) {
    platform::Log::Warning(fmt::format("the HUD shows no wave preview: {} cannot be loaded", UIWavePreview::kTemplate));
    return;
  }
  wavePreview_ = engine().Instantiate(*preview, &transform());
}

void UIHUD::OnFrame() {
  if (!txtTimer) return;
  // The string is rebuilt each frame but changes far less often: at most every tenth of a second
  // below a minute, once a minute above. Comparing it first spares the label needless updates.
  std::string text = CountdownText(SpawnManager::GetTimeToNextSpawn());
  if (text != timerText_) {
    timerText_ = std::move(text);
    // Reads from timerText_ because text has just been moved from.
    txtTimer->SetText(timerText_);
  }
}

// The change is ignored and the current life read again, which is why OnFirstTick can call this
// with 0.
void UIHUD::OnLife(int /*change*/) {
  if (txtLife) txtLife->SetText(LifeText(GameControl::GetPlayerLife(), GameControl::GetPlayerLifeCap()));
}

void UIHUD::OnNewWave(int waveID) {
  if (txtWave) txtWave->SetText(WaveText(waveID, SpawnManager::GetTotalWaveCount()));
  if (!butSpawn) return;
  // Moved away rather than deactivated; OnEnableSpawn undoes this with the saved position.
  butSpawn->transform().SetLocalPosition({0.0f, kOffScreenY, 0.0f});
  if (waveID >= 1) SetSpawnLabel("Next Wave");
}

void UIHUD::OnEnableSpawn() {
  if (!butSpawn) return;
  butSpawn->transform().SetLocalPosition(butSpawnDefaultPos);
  // Activated as well as moved, in case the scene starts with the button inactive.
  butSpawn->SetActive(true);
}

// Takes the button away itself instead of relying on a wave event to do so, and sets the label it
// will carry when it returns.
void UIHUD::OnSpawnButton() {
  SpawnManager::Spawn();
  if (!butSpawn) return;
  butSpawn->transform().SetLocalPosition({0.0f, kOffScreenY, 0.0f});
  SetSpawnLabel("Next Wave");
}

void UIHUD::OnFFButton() { GameControl::FastForward(!GameControl::IsFastForwardOn()); }

// The speed label is refreshed before the check for butFF, as it must follow fast-forward even in
// a scene without that button.
void UIHUD::OnFastForward(bool on) {
  ShowSpeed();
  if (!butFF) return;
  for (platform::Transform* child : butFF->transform().children())
    if (child->object().name == "Image") child->object().SetActive(!on);
}

void UIHUD::OnPerkButton() { UIMainControl::OnPerkMenu(); }
void UIHUD::OnMenuButton() { UIMainControl::TogglePause(); }

void UIHUD::OnSpeedButton() {
  GameSpeed::Next();
  ShowSpeed();
}

void UIHUD::ShowSpeed() {
  // Fast-forward is on exactly while the time scale is its scale (a pause turns it off first).
  const float fastForward = GameControl::IsFastForwardOn() ? engine().time().timeScale : 1.0f;
  if (platform::Text* label = ChildText(butSpeed.get(), "Text")) label->SetText(GameSpeed::Label(fastForward));
}

// Rewrites every label from the current totals and ignores the changes passed in. The loop stops
// at the shorter list, so 3 items with 2 resources update only the first 2.
void UIHUD::OnResourceChanged(const std::vector<int>& /*changes*/) {
  const auto& resources = ResourceManager::GetResourceList();
  for (std::size_t i = 0; i < rscItemList.size() && i < resources.size(); ++i)
    if (platform::Text* label = ChildText(rscItemList[i].get(), "Text"))
      label->SetText(fmt::format("{}", resources[i].value));
}

void UIHUD::SetSpawnLabel(const char* text) {
  if (platform::Text* label = ChildText(butSpawn.get(), "Text")) label->SetText(text);
}

}  // namespace vessar
