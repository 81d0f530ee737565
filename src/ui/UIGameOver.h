#pragma once
// The game-over screen: "Level Cleared!" or "Level Lost" as its title, the level's figures (life
// left, waves cleared, creeps killed, towers built, time played) in a label of their own under
// it, and next level, restart and main menu. Inactive until the main control shows it; it counts
// the level's figures from its creation on, while hidden.
#include <source_location>
#include <string>

#include "core/ManagerInstance.h"
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/Text.h"

namespace vessar {

class UnitCreep;
class UnitTower;

class UIGameOver final : public platform::Component {
  VESSAR_COMPONENT(UIGameOver)

 public:
  // What the level came to, as the screen shows it.
  struct Figures {
    int life = 0;
    int lifeCap = -1;  // 0 or less: no cap
    int wavesCleared = 0;
    int waveTotal = 0;  // 0 or less: endless waves
    int creepsKilled = 0;
    int towersBuilt = 0;
    float seconds = 0.0f;  // game time since the level started
  };

  platform::Ref<platform::Text> lbTitle;
  platform::Ref<platform::Text> lbFigures;
  platform::Ref<platform::SceneObject> buttonNext;
  platform::Ref<platform::OpacityGroup> canvasGroup;

  // The instance of the engine bound to this thread (core/ManagerInstance.h).
  static UIGameOver* Instance(std::source_location where = std::source_location::current()) {
    return ManagerInstance::Get<UIGameOver>(where);
  }

  static void DescribeFields(platform::FieldList<UIGameOver>& f);

  void OnCreate() override;
  void OnDestroy() override;

  static void Show(bool won);
  static void Hide();
  static bool IsOn();

  // One line each: "Life left: 12/20", "Waves: 7/10", "Creeps killed: 154", "Towers built: 9",
  // "Time: 4:05".
  static std::string FiguresText(const Figures& figures);
  // The figures of the level now.
  Figures CurrentFigures() const;

  void OnNextButton();
  void OnRestartButton();
  void OnMenuButton();

 private:
  // Subscribed from creation to destruction, not only while shown: the screen is inactive for
  // the whole level it sums up.
  void OnCreepDestroyed(UnitCreep* creep);
  void OnTowerConstructed(UnitTower* tower);
  void OnWaveCleared(int waveIndex);

  bool on_ = false;
  double startTime_ = 0.0;
  int creepsKilled_ = 0;
  int towersBuilt_ = 0;
  int wavesCleared_ = 0;
};

}  // namespace vessar
