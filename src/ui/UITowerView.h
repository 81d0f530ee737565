#pragma once
// The selected tower's panel: name, "lvl2", stats and description, up to two upgrade buttons, a
// sell button, the scan-direction slider of directional towers and the first-person button;
// hovering sell or upgrade shows the refund or the cost per resource. The sub-panel sits on the
// side of the screen away from the tower. It hides by fading out and then parking off screen;
// shown again before it parks, it stays.
#include <source_location>
#include <vector>

#include "core/ManagerInstance.h"
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "presentation/CameraFlingListener.h"

namespace vessar {

class UnitTower;

class UITowerView final : public platform::Component, public CameraFlingListener {
  VESSAR_COMPONENT(UITowerView)

 public:
  platform::Ref<platform::OpacityGroup> canvasGroup;
  platform::Ref<UnitTower> currentTower;
  platform::Ref<platform::RectTransform> towerPanelRectT;
  float towerPanelPosX = 0.0f;
  platform::Ref<platform::Text> lbTowerName;
  platform::Ref<platform::Text> lbTowerLevel;
  platform::Ref<platform::Text> lbTowerDesp1;
  platform::Ref<platform::Text> lbTowerDesp2;
  platform::Ref<platform::SceneObject> butUpgradeObj1;
  platform::Ref<platform::SceneObject> butUpgradeObj2;
  platform::Ref<platform::SceneObject> butSellObj;
  platform::Ref<platform::SceneObject> butFPSObj;
  platform::Ref<platform::OpacityGroup> butUpgrade1Canvas;
  platform::Ref<platform::OpacityGroup> butUpgrade2Canvas;
  platform::Ref<platform::SceneObject> directionControlObj;
  platform::Ref<platform::Slider> sliderDrection;
  platform::Ref<platform::SceneObject> rscPanelObj;
  std::vector<platform::Ref<platform::SceneObject>> rscItemList;

  static constexpr float kHiddenY = 9999.0f;

  // The instance of the engine bound to this thread (core/ManagerInstance.h).
  static UITowerView* Instance(std::source_location where = std::source_location::current()) {
    return ManagerInstance::Get<UITowerView>(where);
  }
  static UITowerView* GetInstance() { return Instance(); }

  static void DescribeFields(platform::FieldList<UITowerView>& f);

  void OnCreate() override;
  void OnDestroy() override;
  void OnActivate() override;
  void OnFirstTick() override;
  // After the frame, so that the main control has seen the view open when Escape closes it.
  void OnLateFrame() override;

  // An instance exists and it shows a tower.
  static bool IsOn();
  static void Show(UnitTower* tower);
  static void Hide();
  // The camera was flung (presentation/CameraFlingListener.h): the view closes.
  void OnCameraFling() override { Hide(); }

  void OnSellButton();
  void OnUpgradeButton(int index);
  void OnHoverSellButton();
  void OnExitSellButton();
  void OnHoverUpgradeButton(int index);
  void OnExitUpgradeButton();
  void OnFPSButton();
  void OnDirectionSlider();

 private:
  void RefreshDisplay();
  void OnTowerUpgrading(UnitTower* tower);
  void OnTowerGone(UnitTower* tower);
  void ShowCosts(const std::vector<int>& amounts);
  void SetUpgradeButton(platform::OpacityGroup* group, bool available);
  platform::Routine ParkRoutine();

  platform::RoutineHandle park_;
  bool shown_ = false;  // a tower was shown and no hide came since
};

}  // namespace vessar
