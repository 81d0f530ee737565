#pragma once
// Progress bars under towers being built, upgraded or sold: one bar per construction from a
// pool of 20 (one more clone when all are busy), 20 pixels below the tower, until the tower is
// gone or done. Over a point behind the camera the bar is hidden, not mirrored.
#include <source_location>
#include <vector>

#include "core/ManagerInstance.h"
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace vessar {

class UnitTower;

class UIBuildingOverlay final : public platform::Component {
  VESSAR_COMPONENT(UIBuildingOverlay)

 public:
  static constexpr int kPoolSize = 20;
  static constexpr float kHiddenY = 99999.0f;

  // The scene gives the first bar (its filled image, or its child "Fill"); the others are its
  // clones. A bar is idle while inactive.
  std::vector<platform::Ref<platform::SceneObject>> buildingBarList;

  // The instance of the engine bound to this thread (core/ManagerInstance.h).
  static UIBuildingOverlay* Instance(std::source_location where = std::source_location::current()) {
    return ManagerInstance::Get<UIBuildingOverlay>(where);
  }
  static UIBuildingOverlay* GetInstance() { return Instance(); }

  static void DescribeFields(platform::FieldList<UIBuildingOverlay>& f);

  void OnCreate() override;
  void OnDestroy() override;
  void OnActivate() override;

 private:
  void OnShowBar(UnitTower* tower);
  platform::SceneObject* AddBar();
  platform::Routine BarRoutine(platform::Ref<UnitTower> tower, platform::Ref<platform::SceneObject> bar);
};

}  // namespace vessar
