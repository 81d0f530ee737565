#pragma once
// The game-over screen: "Level Cleared!" or "Level Lost", with next level, restart and main
// menu. Inactive until the main control shows it.
#include <source_location>

#include "core/ManagerInstance.h"
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/Text.h"

namespace vessar {

class UIGameOver final : public platform::Component {
  VESSAR_COMPONENT(UIGameOver)

 public:
  platform::Ref<platform::Text> lbTitle;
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

  void OnNextButton();
  void OnRestartButton();
  void OnMenuButton();

 private:
  bool on_ = false;
};

}  // namespace vessar
