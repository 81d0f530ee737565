/*
 * Drives one bar from the moment it is given a unit until it lets that unit go. SetUnit stores the
 * unit, and OnLateFrame then either calls Release or works out a position and refreshes both
 * fills. Release ends the pairing and deactivates the bar's object, which the manager activates
 * again with the next unit.
 */
#include "ui/UIUnitOverlay.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIMainControl.h"
#include "ui/UIUnitOverlayManager.h"
#include "units/Unit.h"

namespace vessar {

using platform::Vec3;

void UIUnitOverlay::DescribeFields(platform::FieldList<UIUnitOverlay>& f) {
  f.Add("sliderHP", &UIUnitOverlay::sliderHP, "filled image of the unit's hit points");
  f.Add("sliderShield", &UIUnitOverlay::sliderShield, "filled image of the unit's shield");
}

void UIUnitOverlay::SetUnit(Unit* target) {
  unit = target;
  if (sliderShield) sliderShield->object().SetActive(target && target->GetFullShield() > 0.0f);
}

void UIUnitOverlay::Release() {
  // The unit must still be set here, since RemoveUnit finds the list entry by this pointer.
  UIUnitOverlayManager::RemoveUnit(unit.get());
  UIUnitOverlayManager::BarReleased(slot);
  unit = nullptr;
  object().SetActive(false);
}

bool UIUnitOverlay::InView(const Vec3& screen) const {
  // A bar's own size beyond the edge: one that could still show a part of itself is placed.
  float margin = 0.0f;
  if (const platform::RectTransform* rect = transform().rect()) {
    const platform::Rect& laid = rect->screenRect();
    margin = std::max(laid.size().x, laid.size().y);
    if (!rect->laidOut() || margin <= 0.0f) margin = std::max(rect->size().x, rect->size().y);
  }
  const platform::Screen& view = engine().screen();
  // With a margin of 100 and a view 1920 wide, x from -100 to 2020 counts as in view.
  return screen.x >= -margin && screen.y >= -margin && screen.x <= static_cast<float>(view.width) + margin &&
         screen.y <= static_cast<float>(view.height) + margin;
}

void UIUnitOverlay::OnLateFrame() {
  Unit* u = unit.get();
  if (!u) {
    Release();
    return;
  }
  const float fullHP = u->GetFullHP();
  const float fullShield = u->GetFullShield();
  // A unit back in the pool is gone too: the next spawn must not inherit this bar.
  if (u->IsDestroyed() || !u->object().activeInTree() || (u->HP >= fullHP && u->shield >= fullShield)) {
    Release();
    return;
  }
  const platform::Camera* camera = platform::Camera::Main(engine());
  Vec3 place(0.0f, kHiddenY, 0.0f);
  if (camera) {
    const Vec3 screen = camera->WorldToScreen(u->transform().position() + Vec3(0.0f, 1.0f, 0.0f));
    const float factor = UIMainControl::GetScaleFactor();
    // InView compares pixels, so the scale factor is applied only afterwards: at 0.5, (800, 600)
    // becomes (400, 300).
    if (screen.z > 0.0f && InView(screen)) place = Vec3(screen.x * factor, screen.y * factor, 0.0f);
  }
  if (transform().localPosition() != place) transform().SetLocalPosition(place);
  // 30 of 120 hit points fill 0.25; a full value of zero gives an empty bar instead of a division
  // by zero.
  if (sliderHP) sliderHP->SetFillAmount(fullHP > 0.0f ? u->HP / fullHP : 0.0f);
  if (sliderShield) sliderShield->SetFillAmount(fullShield > 0.0f ? u->shield / fullShield : 0.0f);
}

}  // namespace vessar
