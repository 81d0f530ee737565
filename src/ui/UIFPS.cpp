/*
 * Runs the first-person panel as a thin layer between the player and FPSControl: input goes out as
 * calls, and state comes back through events and per-frame reads. OnCreate prepares the parts and
 * leaves the panel inactive until Show. OnFrame spreads the reticle, fills the reload image and
 * reads input, while the shoot, reload and switch events refresh the labels. The flag reloading is
 * shared by OnFPSReload, OnFrame and ReloadRoutine, so it has to be set before the routine starts.
 */
#include "ui/UIFPS.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "core/Vessar.h"
#include "fps/FPSControl.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "ui/UI.h"
#include "ui/UIItemCallback.h"
#include "ui/UIMainControl.h"

namespace vessar {

using platform::Key;
using platform::SceneObject;

void UIFPS::DescribeFields(platform::FieldList<UIFPS>& f) {
  f.Add("touchMode", &UIFPS::touchMode, "on-screen buttons are shown and the fire button fires");
  f.Add("buttonGroupObj", &UIFPS::buttonGroupObj, "the on-screen buttons");
  f.Add("buttonFireObj", &UIFPS::buttonFireObj, "the on-screen fire button");
  f.Add("buttonExit", &UIFPS::buttonExit, "the button that leaves first-person mode");
  f.Add("lbReloading", &UIFPS::lbReloading, "label of the reload text");
  f.Add("fpsItem", &UIFPS::fpsItem, "weapon widget: its image the weapon's icon, its \"Text\" child the ammunition");
  f.Add("recticleObj", &UIFPS::recticleObj, "the reticle, hidden while reloading");
  f.Add("recticleSpreadRectT", &UIFPS::recticleSpreadRectT, "the reticle's ring, spread by recoil");
  f.Add("imgReloadProgress", &UIFPS::imgReloadProgress, "the reload fill; its parent is shown while reloading");
  // These operations answer the scene's button bindings. OnFireButtonDown and OnFireButtonUp are
  // not among them because OnCreate wires them through UIItemCallback.
  f.Operation("OnFireButton", &UIFPS::OnFireButton);
  f.Operation("OnReloadButton", &UIFPS::OnReloadButton);
  f.Operation("OnPrevWeaponButton", &UIFPS::OnPrevWeaponButton);
  f.Operation("OnNextWeaponButton", &UIFPS::OnNextWeaponButton);
  f.Operation("OnExitFPSButton", &UIFPS::OnExitFPSButton);
}

void UIFPS::OnCreate() {
  ManagerInstance::Register(*this);
  canvasGroup = object().Get<platform::OpacityGroup>();
  if (!canvasGroup) canvasGroup = object().Add<platform::OpacityGroup>();
  canvasGroup->SetAlpha(0.0f);
  if (auto* rect = object().Get<platform::RectTransform>()) rect->SetAnchoredPosition({0.0f, 0.0f});
  // The size is kept before any spread is applied, because OnFrame computes each new size from
  // this one and would otherwise grow the ring from an already spread size.
  if (recticleSpreadRectT) recticleSpreadDefaultSize = recticleSpreadRectT->size();
  if (imgReloadProgress) {
    // The parent is switched rather than the fill alone, so that whatever frames the fill comes
    // and goes with it. A fill without a parent is switched itself.
    platform::Transform* parent = imgReloadProgress->transform().parent();
    reloadProgressObj = parent ? &parent->object() : &imgReloadProgress->object();
    reloadProgressObj->SetActive(false);
  }
  if (SceneObject* fire = buttonFireObj.get()) {
    auto* cb = fire->Get<UIItemCallback>();
    if (!cb) cb = fire->Add<UIItemCallback>();
    // Down and up are heard separately because holding the button must keep firing: down sets
    // touchFiring, ReadInput fires while it is set, and up clears it.
    cb->SetDownCallback([this](SceneObject*, int) { OnFireButtonDown(); });
    cb->SetUpCallback([this](SceneObject*, int) { OnFireButtonUp(); });
  }
  object().SetActive(false);
}

void UIFPS::OnDestroy() { ManagerInstance::Unregister(*this); }

void UIFPS::OnActivate() {
  Listen(Vessar::onFPSShootE(), &UIFPS::OnFPSShoot);
  Listen(Vessar::onFPSReloadE(), &UIFPS::OnFPSReload);
  Listen(Vessar::onFPSSwitchWeaponE(), &UIFPS::OnFPSSwitchWeapon);
}

void UIFPS::OnFirstTick() {
  if (buttonGroupObj) buttonGroupObj->SetActive(touchMode);
}

void UIFPS::OnFrame() {
  // A recoil of 3 gives s = 60, and the ring grows by 120 in width and height, 60 on each side.
  // From a recoil of 12.5 on, s stays at 250.
  const float s = std::min(kSpreadPerRecoil * FPSControl::GetRecoilModifier(), kMaxSpread);
  if (recticleSpreadRectT) recticleSpreadRectT->SetSize(recticleSpreadDefaultSize + platform::Vec2(2.0f * s));
  if (reloading && imgReloadProgress) imgReloadProgress->SetFillAmount(FPSControl::GetReloadProgress());
  if (FPSControl::EnableInput()) ReadInput();
}

// Called by OnFrame only while FPSControl::EnableInput() returns true, so the wheel's cooldown
// also runs down only in those frames.
void UIFPS::ReadInput() {
  const platform::Input& input = engine().input();
  if (input.KeyPressed(Key::R)) FPSControl::Reload();
  if (input.KeyPressed(Key::Q)) FPSControl::SelectPrevWeapon();
  if (input.KeyPressed(Key::E)) FPSControl::SelectNextWeapon();
  const float wheel = input.AxisUnsmoothed("Mouse ScrollWheel");
  // One turn of the wheel can report movement over several frames, and the cooldown keeps it from
  // skipping through weapons. With frames of 0.06 s, a switch leaves scrollCD at 0.09, then 0.03,
  // then -0.03, so the third frame after it may switch again.
  if (wheel != 0.0f && scrollCD <= 0.0f) {
    if (wheel > 0.0f) {
      FPSControl::SelectPrevWeapon();
    } else {
      FPSControl::SelectNextWeapon();
    }
    scrollCD = kScrollCooldown;
  }
  scrollCD -= engine().time().frameDelta;
  // In touch mode only the on-screen button counts as held; the space bar and the left mouse
  // button are ignored, so a tap elsewhere on the screen that arrives as a mouse press does not
  // fire.
  const bool held = touchMode ? touchFiring
                              : input.KeyHeld(Key::Space) || input.ButtonHeld(platform::Input::kMouseLeft);
  if (held) FPSControl::Fire();
  if (isOn && input.KeyPressed(Key::Escape)) FPSControl::Hide();
}

// Does nothing in a level without this panel. Show and Hide belong together: Show turns the main
// control's input off and Hide turns it on again.
void UIFPS::Show() {
  UIFPS* self = Instance();
  if (!self) return;
  // Ammunition and icon are read afresh here, and a reload display left from before is ended, so
  // the panel does not open with old values.
  self->OnFPSSwitchWeapon();
  if (self->lbReloading) self->lbReloading->SetText("");
  self->isOn = true;
  if (self->buttonExit) self->buttonExit->SetActive(true);
  UIMainControl::DisableInput();
  UIMainControl::FadeIn(self->canvasGroup.get(), 0.25f, &self->object());
}

void UIFPS::Hide() {
  UIFPS* self = Instance();
  if (!self) return;
  self->isOn = false;
  // Cleared here in case the finger is still down when the panel closes; otherwise the next Show
  // could begin with the weapon firing.
  self->touchFiring = false;
  UIMainControl::EnableInput();
  UIMainControl::FadeOut(self->canvasGroup.get(), 0.25f, &self->object());
}

void UIFPS::OnFireButton() { FPSControl::Fire(); }
void UIFPS::OnReloadButton() { FPSControl::Reload(); }
void UIFPS::OnPrevWeaponButton() { FPSControl::SelectPrevWeapon(); }
void UIFPS::OnNextWeaponButton() { FPSControl::SelectNextWeapon(); }
void UIFPS::OnExitFPSButton() { FPSControl::Hide(); }

// Fires once at the press itself, so a tap that ends before the next ReadInput still gives a shot.
void UIFPS::OnFireButtonDown() {
  FPSControl::Fire();
  touchFiring = true;
}

void UIFPS::OnFireButtonUp() { touchFiring = false; }

// Prefers the child named "Text" and falls back to the first text found below the widget. Null
// when there is no widget or no text, which UpdateAmmoCount takes as nothing to do.
platform::Text* UIFPS::AmmoLabel() const {
  SceneObject* item = fpsItem.get();
  if (!item) return nullptr;
  if (auto* label = UI::ChildPart<platform::Text>(item, "Text")) return label;
  return item->FindInChildren<platform::Text>();
}

platform::Image* UIFPS::IconImage() const {
  SceneObject* item = fpsItem.get();
  if (!item) return nullptr;
  if (auto* icon = UI::ChildPart<platform::Image>(item, "Icon")) return icon;
  return item->Get<platform::Image>();
}

void UIFPS::UpdateAmmoCount() {
  if (platform::Text* label = AmmoLabel())
    label->SetText(fmt::format("{}/{}", FPSControl::GetCurrentAmmoCount(), FPSControl::GetTotalAmmoCount()));
}

// Starts or ends the reload display. The running routine is stopped in both cases, so a second
// start event replaces the first display instead of leaving two routines writing the same label.
void UIFPS::OnFPSReload(bool flag) {
  reloading = flag;
  StopRoutine(reloadDisplay_);
  if (flag) {
    reloadDisplay_ = StartRoutine(ReloadRoutine());
    return;
  }
  // The display ends with the reload, not at its next dot.
  if (reloadProgressObj) reloadProgressObj->SetActive(false);
  if (lbReloading) lbReloading->SetText("");
  if (recticleObj) recticleObj->SetActive(true);
  UpdateAmmoCount();
}

void UIFPS::OnFPSSwitchWeapon() {
  UpdateAmmoCount();
  // A switch ends the reload display the same way a finished reload does, which brings the reticle
  // back and clears the text.
  if (reloading) OnFPSReload(false);
  if (platform::Image* icon = IconImage()) icon->sprite = FPSControl::GetCurrentWeaponIcon();
}

// Shows the reload parts, then animates only the text; OnFrame moves the fill. The cleanup is in
// OnFPSReload, because stopping the routine means nothing after its loop would run.
platform::Routine UIFPS::ReloadRoutine() {
  if (recticleObj) recticleObj->SetActive(false);
  if (reloadProgressObj) reloadProgressObj->SetActive(true);
  // Set once at the start so that the fill does not appear with the amount the previous reload
  // left.
  if (imgReloadProgress) imgReloadProgress->SetFillAmount(FPSControl::GetReloadProgress());
  // The count runs 0, 1, 2, 3 and back to 0, so the text goes from "Reloading" to "Reloading..."
  // and starts over once per second at 0.25 s a step.
  for (int dots = 0; reloading; dots = (dots + 1) % 4) {
    if (lbReloading) lbReloading->SetText("Reloading" + std::string(static_cast<std::size_t>(dots), '.'));
    co_await platform::Seconds(kDotInterval);
  }
}

}  // namespace vessar
