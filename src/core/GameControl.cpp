/*
 * Runs a level's life, state and time scale from creation to its end. OnCreate registers the
 * single instance, sets the fixed step and runs the bring-up steps; the first tick runs the later
 * steps, caps the starting life and starts regeneration. The static functions act on the
 * registered instance, and most do nothing or give a neutral value without one. Life changes are
 * announced through Vessar, and the first GameOver fixes the result. Scene changes put time scale
 * and game speed back to 1, since both belong to the engine and outlive the level.
 */
#include "core/GameControl.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "core/GameContext.h"
#include "core/GameSpeed.h"
#include "core/LevelBringUp.h"
#include "core/LevelProgress.h"
#include "core/ManagerInstance.h"
#include "core/PerkBonuses.h"
#include "core/ResourceManager.h"
#include "core/TowerSelectionView.h"
#include "core/Vessar.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Resources.h"
#include "platform/SceneLoader.h"
#include "platform/SceneManager.h"

namespace vessar {
namespace {

// Absorbs the float error of authored rates. A rate of 0.7 is stored as about 0.69999999, so ten
// seconds add up to about 6.9999999, and the seventh life still comes at the tenth second.
constexpr double kWholeTolerance = 1e-6;

// The fixed steps a level may ask for, in seconds.
constexpr float kMinTimeStep = 0.001f;
constexpr float kMaxTimeStep = 0.1f;

}  // namespace

void GameControl::DescribeFields(platform::FieldList<GameControl>& f) {
  f.Add("gameStarted", &GameControl::gameStarted, "set when the first wave spawns");
  f.Add("gameState", &GameControl::gameState, "Play, Pause or Over; set by the game");
  f.Add("ffSpeed", &GameControl::ffSpeed, "time scale while fast-forward is on").Above(0);
  f.Add("fastforward", &GameControl::fastforward, "fast-forward is on; set by the game");
  f.Add("playerWon", &GameControl::playerWon, "result of the level; set by the game");
  f.Add("levelID", &GameControl::levelID, "number of this level; perks compare it with their least level");
  f.Add("capLife", &GameControl::capLife, "life is limited by playerLifeCap");
  f.Add("playerLifeCap", &GameControl::playerLifeCap, "base life cap (perks add to it)");
  f.Add("playerLife", &GameControl::playerLife, "starting life").Above(0);
  f.Add("enableLifeGen", &GameControl::enableLifeGen, "life regenerates over time");
  f.Add("lifeRegenRate", &GameControl::lifeRegenRate, "life regenerated per second").AtLeast(0);
  f.Add("sellTowerRefundRatio", &GameControl::sellTowerRefundRatio, "share of a tower's value refunded on sale").AtLeast(0);
  f.Add("resetTargetAfterShoot", &GameControl::resetTargetAfterShoot, "towers pick a new target after every shot");
  f.Add("nextScene", &GameControl::nextScene, "scene loaded after this level (LoadNextScene)").SceneName("loading the next scene will fail and the level stays");
  f.Add("mainMenu", &GameControl::mainMenu, "scene of the main menu (LoadMainMenu)").SceneName("loading the main menu will fail and the level stays");
  // No range rule is attached here: OnCreate does the check and replaces a refused value.
  f.Add("timeStep", &GameControl::timeStep, "fixed physics step in seconds, 0.001-0.1; anything else is refused with a warning");
}

void GameControl::OnCreate() {
  platform::Engine& e = engine();
  // A level of another engine still runs: this one does not come up beside it.
  if (!ManagerInstance::Register(*this)) return;
  // A step of 0 or less never runs a fixed step (creeps never move) and a tiny one never ends a
  // frame: refused, with the level's author told which field.
  if (!(timeStep >= kMinTimeStep && timeStep <= kMaxTimeStep)) {
    // A NaN step also ends up here, because both comparisons are false for it and the condition is
    // negated.
    const std::string& scene = platform::SceneManager::LoadedSceneName();
    const std::string where = scene.empty() ? "object '" + object().name + "'"
                                            : platform::Resources::FileLabel(platform::SceneLoader::ResourceName(scene));
    platform::Log::Warning(fmt::format("{}: GameControl timeStep {} is outside {} to {} seconds; the default {} is used",
                                       where, timeStep, kMinTimeStep, kMaxTimeStep, kDefaultTimeStep));
    timeStep = kDefaultTimeStep;
  }
  // Set only after the check above, so the engine never receives a refused step from here.
  e.time().fixedStep = timeStep;
  thisT = &transform();

  LevelBringUp::Run(e);
  // The time scale is the engine's, so a value left from before this level, such as the 0 of a
  // pause, must not carry over.
  e.time().timeScale = 1.0f;
}

void GameControl::OnFirstTick() {
  LevelBringUp::Run(engine(), LevelBringUp::When::FirstTick);
  const int shootLayer = Vessar::GetLayerShootObject();
  // Objects on the shoot layer pass through one another; their collisions with other layers are
  // not touched.
  engine().physics().SetLayersCollide(shootLayer, shootLayer, false);
  // The capLife test is needed because GetPlayerLifeCap returns -1 for "no cap", and taking the
  // minimum with that would set life to -1. With a cap of 20, a perk bonus of 5 and a starting
  // life of 30, the level starts at 25.
  if (capLife) playerLife = std::min(playerLife, GetPlayerLifeCap());
  if (enableLifeGen) StartRoutine(LifeRegenRoutine());
}

void GameControl::OnDestroy() { ManagerInstance::Unregister(*this); }

bool GameControl::IsGameStarted() { return Instance() && Instance()->gameStarted; }
// Without a game control this reports Play, while IsGamePlaying reports false: the predicates also
// require that a level exists.
GameState GameControl::GetGameState() { return Instance() ? Instance()->gameState : GameState::Play; }
bool GameControl::IsGameOver() { return Instance() && Instance()->gameState == GameState::Over; }
bool GameControl::IsGamePlaying() { return Instance() && Instance()->gameState == GameState::Play; }
bool GameControl::IsGamePaused() { return Instance() && Instance()->gameState == GameState::Pause; }
bool GameControl::IsFastForwardOn() { return Instance() && Instance()->fastforward; }
bool GameControl::HasPlayerWon() { return Instance() && Instance()->playerWon; }
int GameControl::GetLevelID() { return Instance() ? Instance()->levelID : 0; }
int GameControl::GetPlayerLife() { return Instance() ? Instance()->playerLife : 0; }
bool GameControl::ResetTargetAfterShoot() { return Instance() && Instance()->resetTargetAfterShoot; }
float GameControl::GetSellTowerRefundRatio() { return Instance() ? Instance()->sellTowerRefundRatio : 0.0f; }

int GameControl::GetPlayerLifeCap() {
  GameControl* control = Instance();
  // -1 stands for "no cap", so callers test capLife before they use the result as a limit.
  if (!control || !control->capLife) return -1;
  const PerkBonuses* perks = PerkBonuses::Of(control->engine());
  return control->playerLifeCap + (perks ? perks->LifeCapBonus() : 0);
}

void GameControl::StartGame() {
  if (Instance()) Instance()->gameStarted = true;
}

void GameControl::FastForwardOn() { FastForward(true); }
void GameControl::FastForwardOff() { FastForward(false); }

void GameControl::FastForward(bool flag) {
  if (!Instance()) return;
  // Scale and flag are set before the notification, so code called by it already reads the new
  // state from IsFastForwardOn.
  Instance()->engine().time().timeScale = flag ? Instance()->ffSpeed : 1.0f;
  Instance()->fastforward = flag;
  Vessar::OnFastForward(flag);
}

void GameControl::PauseGame() {
  // An ended level stays ended: menus that pause and resume (the perk menu) must not reopen it.
  if (!Instance() || Instance()->gameState == GameState::Over) return;
  // This has to come before the scale is set to 0, because switching fast-forward off writes a
  // scale of 1. It also means that a resumed game continues at normal speed.
  FastForward(false);
  Instance()->gameState = GameState::Pause;
  Instance()->engine().time().timeScale = 0.0f;
}

void GameControl::ResumeGame() {
  if (!Instance() || Instance()->gameState == GameState::Over) return;
  Instance()->gameState = GameState::Play;
  Instance()->engine().time().timeScale = 1.0f;
}

void GameControl::GainLife(int value) {
  if (!Instance()) return;
  Instance()->playerLife += value;
  // With life 18, a cap of 20 and a gain of 5, life becomes 23 and is then cut to 20. This happens
  // before OnLife, so code called from there reads the final total.
  if (Instance()->capLife) Instance()->playerLife = std::min(Instance()->playerLife, GetPlayerLifeCap());
  Vessar::OnLife(value);
}

void GameControl::OnCreepReachDestination(int lifeCost) {
  if (!Instance()) return;
  // Life stops at 0: with 3 left and a cost of 5 it becomes 0, not -2, and the level is lost.
  Instance()->playerLife = std::max(0, Instance()->playerLife - lifeCost);
  Vessar::OnLife(-lifeCost);
  if (Instance()->playerLife <= 0) GameOver(false);
}

void GameControl::GameOver(bool won) {
  // The first result stands. Further creeps that arrive at zero life call this again and change
  // neither the result nor the record.
  if (!Instance() || Instance()->gameState == GameState::Over) return;
  Instance()->playerWon = won;
  // Runs while the state is not yet Over, unlike the record and the notification below, which come
  // after the change.
  ResourceManager::OnGameOver(won);
  Instance()->gameState = GameState::Over;
  LevelProgress::Record(Instance()->engine().store(), platform::SceneManager::LoadedSceneName(), won,
                        Instance()->playerLife);
  Vessar::OnGameOver(won);
}

void GameControl::SelectTower(UnitTower* tower) {
  // Outside a level too: the marker control may be there without a game control.
  GameContext* context = GameContext::Bound();
  if (TowerSelectionView* view = context ? context->Instance<TowerSelectionView>() : nullptr) view->ShowSelectedTower(tower);
}

// Null is passed on to the view as "no tower selected".
void GameControl::ClearSelectedTower() { SelectTower(nullptr); }

void GameControl::TowerScanAngleChanged(UnitTower* tower) {
  GameContext* context = GameContext::Bound();
  if (TowerSelectionView* view = context ? context->Instance<TowerSelectionView>() : nullptr)
    view->SelectedScanAngleChanged(tower);
}

void GameControl::Load(const std::string& levelName) {
  // Checked before anything is changed, so a level whose next scene is left blank logs a warning
  // and carries on at its present speed.
  if (levelName.empty()) {
    platform::Log::Warning("Trying to load unspecificed scene");
    return;
  }
  platform::Engine* e = platform::Engine::Bound();
  if (!e) return;
  e->time().timeScale = 1.0f;
  GameSpeed::Set(1);  // the next level starts at 1x, as its time scale does
  platform::SceneManager::Load(levelName);
}

void GameControl::LoadNextScene() {
  if (Instance()) Load(Instance()->nextScene);
}

void GameControl::LoadMainMenu() {
  if (Instance()) Load(Instance()->mainMenu);
}

void GameControl::RestartScene() {
  // Called before the engine check and before the reload, while the current scene is still the
  // loaded one.
  ResourceManager::OnRestartLevel();
  platform::Engine* e = platform::Engine::Bound();
  if (!e) return;
  e->time().timeScale = 1.0f;
  GameSpeed::Set(1);
  platform::SceneManager::Load(platform::SceneManager::LoadedSceneName());
}

// Adds up the rate once a second and hands out whole lives, carrying the fraction over. At a rate
// of 2.5 the first second gives 2 lives and keeps 0.5; the second reaches 3.0 and gives 3.
platform::Routine GameControl::LifeRegenRoutine() {
  // Rates are floats such as 0.4 or 0.7 that the player reads as decimals: accumulate in double
  // and accept a hair below 1, so that 0.4 gives a life at exactly 3, 5 and 8 seconds.
  double accumulator = 0.0;
  while (true) {
    co_await platform::Seconds(1.0f);
    // Looked up anew each second, so a regeneration perk gained during the level counts from the
    // next step on.
    const PerkBonuses* perks = PerkBonuses::Of(engine());
    accumulator += static_cast<double>(lifeRegenRate) + static_cast<double>(perks ? perks->LifeRegenBonus() : 0.0f);
    int count = 0;
    while (accumulator >= 1.0 - kWholeTolerance) {
      accumulator -= 1.0;
      ++count;
    }
    // All lives of one second go into a single GainLife call, which applies the cap and sends one
    // notification; a second without a whole life sends none.
    if (count > 0) GainLife(count);
  }
}

}  // namespace vessar
