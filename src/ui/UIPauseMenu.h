#pragma once
// The pause menu: resume, restart, options and back to the main menu. Hidden it waits off
// screen at opacity 0; shown it sits at the origin, faded in.
#include <source_location>

#include "core/ManagerInstance.h"
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Ref.h"
#include "platform/ui/OpacityGroup.h"

namespace vessar {

class UIPauseMenu final : public platform::Component {
  VESSAR_COMPONENT(UIPauseMenu)

 public:
  static constexpr float kHiddenY = 99999.0f;
  static constexpr float kParked = -5000.0f;  // where a hidden menu goes after its fade

  // The instance of the engine bound to this thread (core/ManagerInstance.h).
  static UIPauseMenu* Instance(std::source_location where = std::source_location::current()) {
    return ManagerInstance::Get<UIPauseMenu>(where);
  }
  platform::Ref<platform::OpacityGroup> canvasGroup;

  static void DescribeFields(platform::FieldList<UIPauseMenu>& f);

  void OnCreate() override;
  void OnDestroy() override;

  static void Show();
  static void Hide();
  static bool IsOn();

  void OnResumeButton();
  void OnRestartButton();
  void OnOptionButton();
  void OnMenuButton();

 private:
  platform::Routine ParkRoutine();

  bool on_ = false;
  platform::RoutineHandle park_;
};

}  // namespace vessar
