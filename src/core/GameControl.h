#pragma once
// The level's referee: game state, the player's life, the end of the level and scene flow. It
// also brings the level's other managers up, in a fixed order, when it is created.
#include <source_location>
#include <string>

#include "core/ManagerInstance.h"
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace vessar {

class UnitTower;

enum class GameState { Play = 0, Pause = 1, Over = 2 };

class GameControl final : public platform::Component {
  VESSAR_COMPONENT(GameControl)

 public:
  bool gameStarted = false;
  GameState gameState = GameState::Play;
  float ffSpeed = 2.5f;
  bool fastforward = false;
  bool playerWon = false;
  int levelID = 1;
  bool capLife = false;
  int playerLifeCap = 0;
  int playerLife = 10;
  bool enableLifeGen = false;
  float lifeRegenRate = 0.1f;
  float sellTowerRefundRatio = 0.5f;
  bool resetTargetAfterShoot = true;
  std::string nextScene;
  std::string mainMenu;
  // Fixed physics step, seconds; a level may set 0.001 to 0.1.
  static constexpr float kDefaultTimeStep = 0.015f;
  float timeStep = kDefaultTimeStep;

  // The registered instance; none outside a level.
  // The instance of the engine bound to this thread (core/ManagerInstance.h).
  static GameControl* Instance(std::source_location where = std::source_location::current()) {
    return ManagerInstance::Get<GameControl>(where);
  }
  platform::Transform* thisT = nullptr;

  static void DescribeFields(platform::FieldList<GameControl>& f);

  void OnCreate() override;
  void OnFirstTick() override;
  void OnDestroy() override;

  // Class-wide queries; neutral values without an instance.
  static bool IsGameStarted();
  static GameState GetGameState();
  static bool IsGameOver();
  static bool IsGamePlaying();
  static bool IsGamePaused();
  static bool IsFastForwardOn();
  static bool HasPlayerWon();
  static int GetLevelID();
  static int GetPlayerLife();
  static bool ResetTargetAfterShoot();
  static float GetSellTowerRefundRatio();
  // -1 means no cap.
  static int GetPlayerLifeCap();

  // Class-wide commands; they do nothing without an instance.
  static void StartGame();
  static void FastForwardOn();
  static void FastForwardOff();
  static void FastForward(bool flag);
  static void PauseGame();
  static void ResumeGame();
  static void GainLife(int value);
  // A creep that reached its destination costs its life cost.
  static void OnCreepReachDestination(int lifeCost);
  static void GameOver(bool won);

  static void SelectTower(UnitTower* tower);
  static void ClearSelectedTower();
  static void TowerScanAngleChanged(UnitTower* tower);

  // Scene flow. Load and RestartScene work without an instance too (menus outside a level).
  static void Load(const std::string& levelName);
  static void LoadNextScene();
  static void LoadMainMenu();
  static void RestartScene();

 private:
  platform::Routine LifeRegenRoutine();
};

}  // namespace vessar

VESSAR_ENUM_NAMES(vessar::GameState, "Play", "Pause", "Over")
