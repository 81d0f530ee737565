#pragma once
// The first-person panel: the weapon's icon and ammunition ("12/30"), the reticle that spreads
// with recoil, the reload text and fill, the on-screen fire, reload, weapon and exit buttons of a
// touch screen, and the keys and mouse of first-person mode (R reload, Q and E or the wheel
// switch weapons, Space or the left button fires, Escape leaves). It reads the first-person
// control and calls it; without one in the level it never shows.
#include <source_location>

#include "core/ManagerInstance.h"
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace vessar {

class UIFPS final : public platform::Component {
  VESSAR_COMPONENT(UIFPS)

 public:
  // The wheel switches at most one weapon per this much game time.
  static constexpr float kScrollCooldown = 0.15f;
  // The reload text gains a dot this often (game time).
  static constexpr float kDotInterval = 0.25f;
  // The reticle's ring grows by this many units per unit of recoil strength, up to kMaxSpread.
  static constexpr float kSpreadPerRecoil = 20.0f;
  static constexpr float kMaxSpread = 250.0f;

  // --- authored ---
  bool touchMode = false;  // on-screen buttons shown, and the fire button fires
  platform::Ref<platform::SceneObject> buttonGroupObj;
  platform::Ref<platform::SceneObject> buttonFireObj;
  platform::Ref<platform::SceneObject> buttonExit;
  platform::Ref<platform::Text> lbReloading;
  // The weapon widget: its "Icon" child (else its own image) shows the weapon's icon, its "Text"
  // child the ammunition.
  platform::Ref<platform::SceneObject> fpsItem;
  platform::Ref<platform::SceneObject> recticleObj;
  platform::Ref<platform::RectTransform> recticleSpreadRectT;
  platform::Ref<platform::Image> imgReloadProgress;

  // --- run time ---
  platform::Vec2 recticleSpreadDefaultSize{0.0f};
  platform::Ref<platform::SceneObject> reloadProgressObj;
  platform::Ref<platform::OpacityGroup> canvasGroup;
  float scrollCD = 0.0f;
  bool reloading = false;
  bool touchFiring = false;
  bool isOn = false;

  static UIFPS* Instance(std::source_location where = std::source_location::current()) {
    return ManagerInstance::Get<UIFPS>(where);
  }

  static void DescribeFields(platform::FieldList<UIFPS>& f);

  void OnCreate() override;
  void OnDestroy() override;
  void OnActivate() override;
  void OnFirstTick() override;
  void OnFrame() override;

  static bool IsOn() { return Instance() && Instance()->isOn; }
  static void Show();
  static void Hide();

  // Scene bindings of the on-screen buttons.
  void OnFireButton();
  void OnReloadButton();
  void OnPrevWeaponButton();
  void OnNextWeaponButton();
  void OnExitFPSButton();
  void OnFireButtonDown();
  void OnFireButtonUp();

  // The weapon label: "current/total".
  void UpdateAmmoCount();

 private:
  void OnFPSShoot() { UpdateAmmoCount(); }
  void OnFPSReload(bool flag);
  void OnFPSSwitchWeapon();
  void ReadInput();
  platform::Text* AmmoLabel() const;
  platform::Image* IconImage() const;
  platform::Routine ReloadRoutine();

  platform::RoutineHandle reloadDisplay_;
};

}  // namespace vessar
