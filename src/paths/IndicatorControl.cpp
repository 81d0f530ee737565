/*
 * Shows the player where building may happen and how far a selected tower reaches, by moving,
 * tinting and hiding four markers made from templates. Init has to run before anything can be
 * shown: it copies the templates into inactive markers under this control, and the class-wide
 * calls then work on the bound instance, doing nothing without one. OnFrame passes the pointer to
 * the build manager for the cursor marker, a running drag sets the build-tile marker, and tower
 * selection sets the range circle or cone. Selection borrows the build-tile marker too, so
 * clearing the range also hides that one.
 */
#include "paths/IndicatorControl.h"

#include <vector>

#include "abilities/AbilityManager.h"
#include "core/GameContext.h"
#include "core/ManagerInstance.h"
#include "fps/FPSControl.h"
#include "paths/BuildManager.h"
#include "paths/PlatformTD.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/MeshFilter.h"
#include "units/UnitTower.h"

namespace vessar {

using platform::SceneObject;
using platform::Vec3;

void IndicatorControl::DescribeFields(platform::FieldList<IndicatorControl>& f) {
  f.Add("indicatorSelected", &IndicatorControl::indicatorSelected,
        "template of the build-tile marker, one cell across; its first child's \"_Color\" turns green or red");
  f.Add("indicatorCursor", &IndicatorControl::indicatorCursor, "template of the marker on the tile under the mouse pointer");
  f.Add("rangeIndicator", &IndicatorControl::rangeIndicator,
        "template of the selected tower's range circle, one unit across at scale 1");
  f.Add("rangeIndicatorCone", &IndicatorControl::rangeIndicatorCone,
        "template of the range cone of a tower with a scan direction, one unit across, opening along +z");
}

// A control that Register turns down does not take the selection view's place in the context.
void IndicatorControl::OnCreate() {
  if (ManagerInstance::Register(*this)) GameContext::Of(engine()).SetInstance<TowerSelectionView>(this);
  thisT = &transform();
}

// The context entry is emptied only while it still names this control, so a view set by another
// one stays.
void IndicatorControl::OnDestroy() {
  ManagerInstance::Unregister(*this);
  GameContext& context = GameContext::Of(engine());
  if (context.Instance<TowerSelectionView>() == this) context.SetInstance<TowerSelectionView>(nullptr);
}

// Copies the template under this control, inactive, then points source at the copy, which is what
// a later Init copies from. Without a template, or when the copy fails, the result is null and
// source is unchanged.
SceneObject* IndicatorControl::MakeMarker(platform::Ref<platform::Transform>& source, const char* name, bool tileSized,
                                          float g) {
  const platform::Transform* from = source.get();
  if (!from) return nullptr;
  SceneObject* made = engine().Instantiate(from->object(), &transform());
  if (!made) return nullptr;
  made->name = name;
  // Tile markers are one cell across at scale 1, so a grid size of 1.5 gives scale 1.5 on each
  // axis.
  if (tileSized) made->transform().SetLocalScale(Vec3(g, g, g));
  made->SetActive(false);
  source = &made->transform();
  return made;
}

void IndicatorControl::Init() {
  if (!ManagerInstance::Register(*this)) return;
  GameContext::Of(engine()).SetInstance<TowerSelectionView>(this);
  IndicatorControl& ic = *this;
  ic.thisT = &ic.transform();
  const float g = BuildManager::GetGridSize();
  // Init may run again on the same level: markers made before are the templates then.
  ic.indicatorSelectedObj = ic.MakeMarker(ic.indicatorSelected, "TileIndicator_Selected", true, g);
  // The tint goes to the first child's renderer. A marker without children leaves the renderer
  // null and is shown without a colour change.
  if (SceneObject* selected = ic.indicatorSelectedObj.get()) {
    platform::Transform& t = selected->transform();
    ic.indicatorSelectedRenderer = t.numChildren() > 0 ? t.child(0)->object().Get<platform::Renderer>() : nullptr;
  }
  ic.indicatorCursorObj = ic.MakeMarker(ic.indicatorCursor, "TileIndicator_Cursor", true, g);
  ic.cursorRenderer_ = nullptr;
  if (SceneObject* cursor = ic.indicatorCursorObj.get()) {
    platform::Transform& t = cursor->transform();
    ic.cursorRenderer_ = t.numChildren() > 0 ? t.child(0)->object().Get<platform::Renderer>() : nullptr;
    // Kept so that SetIndicatorCursor can give the marker its colour back after a blocked tile.
    if (platform::Renderer* r = ic.cursorRenderer_.get()) ic.cursorColor_ = r->material.GetColor("_Color");
  }
  ic.rangeIndicatorObj = ic.MakeMarker(ic.rangeIndicator, "RangeIndicator", false, g);
  ic.rangeIndicatorConeObj = ic.MakeMarker(ic.rangeIndicatorCone, "RangeIndicator_Cone", false, g);
  // Filled anew, as the entries must refer to the markers just made; RestoreLook reads them at
  // each showing.
  ic.rangeLooks_.clear();
  for (SceneObject* marker : {ic.rangeIndicatorObj.get(), ic.rangeIndicatorConeObj.get()}) {
    if (!marker) continue;
    std::vector<platform::Renderer*> renderers;
    marker->FindAllInChildren<platform::Renderer>(renderers, true);
    for (platform::Renderer* r : renderers) ic.rangeLooks_.push_back({r, r->enabled()});
  }
  ClearRangeIndicator();
}

void IndicatorControl::OnFrame() {
  // No mouse (a touch screen): no pointer to follow. Nor while the player aims an ability.
  const platform::Input& input = engine().input();
  if (!input.mousePresent() || AbilityManager::IsSelectingTarget()) return;
  // In first-person mode the pointer aims the weapon: no tile lies under it.
  if (FPSControl::IsInFPSMode()) {
    ClearIndicatorCursor();
    return;
  }
  BuildManager::SetTileIndicator(input.pointerPosition());
}

// Ignored during the drag phase, when the build-tile marker shows the place instead.
void IndicatorControl::SetIndicatorCursor(const Vec3& pos, const platform::Quat& rot, bool blocked) {
  if (!Instance() || Instance()->inDragNDropPhase) return;
  SceneObject* cursor = Instance()->indicatorCursorObj.get();
  if (!cursor) return;
  cursor->transform().SetPositionAndRotation(pos, rot);
  if (platform::Renderer* r = Instance()->cursorRenderer_.get())
    r->material.SetColor("_Color", blocked ? Blocked() : Instance()->cursorColor_);
  cursor->SetActive(true);
}

void IndicatorControl::ClearIndicatorCursor() {
  if (!Instance()) return;
  if (SceneObject* cursor = Instance()->indicatorCursorObj.get()) cursor->SetActive(false);
}

void IndicatorControl::SetBuildTileIndicator(const BuildInfo& buildInfo) {
  if (!Instance()) return;
  SceneObject* marker = Instance()->indicatorSelectedObj.get();
  if (!marker) return;
  // Without a platform there is no tile to mark, so the marker is hidden before any colour or
  // position is set.
  if (buildInfo.status == TileStatus::NoPlatform) {
    marker->SetActive(false);
    return;
  }
  if (platform::Renderer* r = Instance()->indicatorSelectedRenderer.get())
    r->material.SetColor("_Color", buildInfo.status == TileStatus::Available ? Green() : Red());
  // The marker takes the platform's rotation to lie along its grid; with no platform object it
  // keeps the rotation it had.
  const PlatformTD* on = buildInfo.platform.get();
  if (on) {
    marker->transform().SetPositionAndRotation(buildInfo.position, on->transform().rotation());
  } else {
    marker->transform().SetPosition(buildInfo.position);
  }
  marker->SetActive(true);
}

void IndicatorControl::ClearBuildTileIndicator() {
  if (!Instance()) return;
  if (SceneObject* marker = Instance()->indicatorSelectedObj.get()) marker->SetActive(false);
}

// Hides the build-tile marker when the phase starts as well as when it ends, so the last tile a
// drag marked does not stay lit.
void IndicatorControl::SetDragNDropPhase(bool flag) {
  if (!Instance()) return;
  Instance()->inDragNDropPhase = flag;
  ClearBuildTileIndicator();
}

void IndicatorControl::ParkRangeMarkers() {
  // Back under the control, so that a tower leaving play does not take them along.
  for (platform::Ref<SceneObject>* marker : {&rangeIndicatorObj, &rangeIndicatorConeObj}) {
    SceneObject* m = marker->get();
    if (!m) continue;
    m->SetActive(false);
    m->transform().SetParent(&transform());
  }
}

// One list holds the renderers of both range markers, hence the test for this marker's own. Each
// gets back the enabled state recorded in Init, so a part switched off in the template stays off.
void IndicatorControl::RestoreLook(SceneObject& marker) {
  for (const AuthoredLook& look : rangeLooks_) {
    platform::Renderer* r = look.renderer.get();
    if (r && r->object().transform().IsChildOf(marker.transform())) r->SetEnabled(look.enabled);
  }
}

// Clears first, which takes the markers off the tower shown before. Resource and block towers then
// return early: they get no marker and do not become the current tower.
void IndicatorControl::ShowTowerRangeIndicator(UnitTower* tower) {
  if (!Instance()) return;
  IndicatorControl& ic = *Instance();
  ClearRangeIndicator();
  if (!tower || tower->type == TowerType::Resource || tower->type == TowerType::Block) return;
  ic.currentTower = tower;
  const platform::Transform& at = tower->transform();
  if (SceneObject* selected = ic.indicatorSelectedObj.get()) {
    if (platform::Renderer* r = ic.indicatorSelectedRenderer.get()) r->material.SetColor("_Color", Green());
    selected->transform().SetPositionAndRotation(at.position(), at.rotation());
    selected->SetActive(true);
  }
  const float r = tower->GetRange();
  SceneObject* marker = (tower->targeting.directionalTargeting ? ic.rangeIndicatorConeObj : ic.rangeIndicatorObj).get();
  if (!marker) return;
  platform::Transform& t = marker->transform();
  t.SetPositionAndRotation(at.position(), at.rotation());
  // The template is one unit across and the range is a radius: a range of 4 gives scale 8, a
  // circle 8 units across. Height stays at 1.
  t.SetLocalScale(Vec3(2.0f * r, 1.0f, 2.0f * r));
  // As a child of the tower the marker follows it, until ParkRangeMarkers takes it back.
  t.SetParent(&tower->transform());
  if (tower->targeting.directionalTargeting) {
    // Set after the parent, because the angle counts from the tower's own facing; at 0 the cone
    // opens along the tower's +z.
    t.SetLocalRotation(platform::Euler(0.0f, tower->targeting.dirScanAngle, 0.0f));
    // The drawn cone opens as wide as the tower looks.
    std::vector<platform::MeshFilter*> meshes;
    marker->FindAllInChildren<platform::MeshFilter>(meshes, true);
    for (platform::MeshFilter* mesh : meshes)
      if (mesh->primitive == platform::Primitive::Sector) mesh->angle = tower->targeting.dirScanFOV;
  }
  ic.RestoreLook(*marker);
  marker->SetActive(true);
}

void IndicatorControl::ClearRangeIndicator() {
  if (!Instance()) return;
  Instance()->currentTower = nullptr;
  ClearBuildTileIndicator();
  Instance()->ParkRangeMarkers();
}

// Only turns the cone; its opening angle is read when the tower is next shown.
void IndicatorControl::TowerScanAngleChanged(UnitTower* tower) {
  // Only the tower shown owns the cone.
  if (!Instance() || !tower || Instance()->currentTower.get() != tower) return;
  if (SceneObject* cone = Instance()->rangeIndicatorConeObj.get())
    cone->transform().SetLocalRotation(platform::Euler(0.0f, tower->targeting.dirScanAngle, 0.0f));
}

void IndicatorControl::ShowSelectedTower(UnitTower* tower) {
  if (tower) {
    ShowTowerRangeIndicator(tower);
  } else {
    ClearRangeIndicator();
  }
}

// Another tower leaving play does not disturb the one on show.
void IndicatorControl::TowerRemoved(UnitTower* tower) {
  if (Instance() && tower && Instance()->currentTower.get() == tower) ClearRangeIndicator();
}

// Null also while a resource or block tower is selected, since showing one records no current
// tower.
UnitTower* IndicatorControl::GetCurrentTower() { return Instance() ? Instance()->currentTower.get() : nullptr; }

}  // namespace vessar
