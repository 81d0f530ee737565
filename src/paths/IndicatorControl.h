#pragma once
// The markers of building and selection: the tile under the mouse pointer (cursor marker), the
// chosen build tile (green where a tower may go, red otherwise; it also rings the selected tower)
// and the selected tower's attack range, a circle or, for a tower with a scan direction, a cone.
// The four marker templates are authored in the level; the class-wide operations do nothing
// without an instance or without the marker they would move.
#include <source_location>
#include <vector>

#include "core/ManagerInstance.h"
#include "core/TowerSelectionView.h"
#include "paths/BuildInfo.h"
#include "platform/Component.h"
#include "platform/FieldRegistry.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Renderer.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

namespace vessar {

class UnitTower;

class IndicatorControl final : public platform::Component, public TowerSelectionView {
  VESSAR_COMPONENT(IndicatorControl)

 public:
  // The build-tile marker's colours: a tower may be built here, or not.
  static platform::Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
  static platform::Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  // The cursor marker over a blocked tile.
  static platform::Color Blocked() { return {1.0f, 0.15f, 0.1f, 0.55f}; }

  // Authored templates; Init replaces each with its instance.
  platform::Ref<platform::Transform> indicatorSelected;   // build-tile marker
  platform::Ref<platform::Transform> indicatorCursor;     // cursor marker
  platform::Ref<platform::Transform> rangeIndicator;      // circle, one unit across at scale 1
  platform::Ref<platform::Transform> rangeIndicatorCone;  // cone, same convention, opening along +z

  platform::Ref<platform::SceneObject> indicatorSelectedObj;
  platform::Ref<platform::SceneObject> indicatorCursorObj;
  platform::Ref<platform::SceneObject> rangeIndicatorObj;
  platform::Ref<platform::SceneObject> rangeIndicatorConeObj;
  // The build-tile marker's first child draws it: its "_Color" is the marker colour.
  platform::Ref<platform::Renderer> indicatorSelectedRenderer;

  platform::Ref<UnitTower> currentTower;  // the tower whose range is shown
  platform::Ref<platform::Transform> thisT;  // the markers' resting parent
  bool inDragNDropPhase = false;

  // The instance of the engine bound to this thread (core/ManagerInstance.h).
  static IndicatorControl* Instance(std::source_location where = std::source_location::current()) {
    return ManagerInstance::Get<IndicatorControl>(where);
  }

  static void DescribeFields(platform::FieldList<IndicatorControl>& f);

  void OnCreate() override;
  void OnDestroy() override;
  // The cursor marker follows the mouse pointer every frame.
  void OnFrame() override;

  // Registers the instance and makes the markers from their templates, hidden; called as the
  // level comes up, after the build manager's initialisation.
  void Init();

  // A blocked tile (a tower there would cut a creep route) tints the marker red.
  static void SetIndicatorCursor(const platform::Vec3& pos, const platform::Quat& rot, bool blocked = false);
  static void ClearIndicatorCursor();
  static void SetBuildTileIndicator(const BuildInfo& buildInfo);
  static void ClearBuildTileIndicator();
  // A drag-and-drop placement starts or ends: the cursor marker stays put meanwhile.
  static void SetDragNDropPhase(bool flag);
  static bool InDragNDropPhase() { return Instance() && Instance()->inDragNDropPhase; }

  static void ShowTowerRangeIndicator(UnitTower* tower);
  static void ClearRangeIndicator();
  static void TowerScanAngleChanged(UnitTower* tower);
  // A tower leaves play: the range display goes with it when it is the tower shown.
  static void TowerRemoved(UnitTower* tower);
  static UnitTower* GetCurrentTower();

  // The selected tower's range marker, as the game control and the towers ask for it through
  // the game context (core/TowerSelectionView.h).
  void ShowSelectedTower(UnitTower* tower) override;
  void SelectedScanAngleChanged(UnitTower* tower) override { TowerScanAngleChanged(tower); }
  void TowerLeftPlay(UnitTower* tower) override { TowerRemoved(tower); }

 private:
  platform::SceneObject* MakeMarker(platform::Ref<platform::Transform>& source, const char* name, bool tileSized,
                                    float g);
  void ParkRangeMarkers();
  // Shows a range marker as authored: a tower that hides its children while it is built or sold
  // also switches off the renderers of a marker that stands under it then.
  void RestoreLook(platform::SceneObject& marker);

  struct AuthoredLook {
    platform::Ref<platform::Renderer> renderer;
    bool enabled = true;
  };
  std::vector<AuthoredLook> rangeLooks_;
  // The cursor marker's first child draws it; its authored "_Color" is kept for a free tile.
  platform::Ref<platform::Renderer> cursorRenderer_;
  platform::Color cursorColor_{1.0f};
};

}  // namespace vessar
