#pragma once
// One hit-point and shield bar pair over a damaged unit. After every frame it follows its unit
// one world unit above it, and lets the unit go when the unit is gone (destroyed or back in the
// pool) or fully healed. Over a point behind the camera it is hidden, not mirrored, and so it is
// over a point further off the screen than its own size: it then stays put, so that thousands
// of bars over units out of view cost the interface's layout nothing.
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Ref.h"
#include "platform/ui/Image.h"

namespace vessar {

class Unit;

class UIUnitOverlay final : public platform::Component {
  VESSAR_COMPONENT(UIUnitOverlay)

 public:
  platform::Ref<Unit> unit;
  // Filled images: the hit points and the shield as fractions of their full values.
  platform::Ref<platform::Image> sliderHP;
  platform::Ref<platform::Image> sliderShield;

  static constexpr float kHiddenY = 99999.0f;
  // Its place in the manager's list of bars; 0, the lowest, until the manager gives it one.
  int slot = 0;

  static void DescribeFields(platform::FieldList<UIUnitOverlay>& f);

  // Takes the unit; the shield bar shows only for a unit with a shield.
  void SetUnit(Unit* target);
  void OnLateFrame() override;

 private:
  void Release();
  // Whether a bar over this screen point (pixels) could show.
  bool InView(const platform::Vec3& screen) const;
};

}  // namespace vessar
