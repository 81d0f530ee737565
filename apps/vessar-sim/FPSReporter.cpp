/*
 * Turns the game's first-person events into "fps" entries of the report. The constructor
 * subscribes a handler per event, and the destructor gives back the ids it kept, so that no event
 * reaches a destroyed reporter. The handlers supply only the wording and an `event` field; Add
 * completes both with the weapon state.
 */
#include "FPSReporter.h"

#include <fmt/format.h>

#include "core/Vessar.h"
#include "fps/FPSControl.h"
#include "fps/FPSWeapon.h"
#include "platform/Engine.h"

namespace vessar::sim {

FPSReporter::FPSReporter(const platform::Engine& engine, SimReport& report) : engine_(engine), report_(report) {
  mode_ = Vessar::onFPSModeE().Subscribe(this, &FPSReporter::OnMode);
  shoot_ = Vessar::onFPSShootE().Subscribe(this, &FPSReporter::OnShoot);
  reload_ = Vessar::onFPSReloadE().Subscribe(this, &FPSReporter::OnReload);
  switch_ = Vessar::onFPSSwitchWeaponE().Subscribe(this, &FPSReporter::OnSwitchWeapon);
}

FPSReporter::~FPSReporter() {
  Vessar::onFPSModeE().Unsubscribe(mode_);
  Vessar::onFPSShootE().Unsubscribe(shoot_);
  Vessar::onFPSReloadE().Unsubscribe(reload_);
  Vessar::onFPSSwitchWeaponE().Unsubscribe(switch_);
}

// Reads weapon and ammo when the event arrives, giving text such as "shot: Rifle 11/30". Without a
// current weapon the name is "no weapon". The second number goes into the text only, not into
// `fields`.
void FPSReporter::Add(const std::string& what, Json fields) {
  const FPSWeapon* weapon = FPSControl::GetCurrentWeapon();
  const std::string name = weapon ? weapon->weaponName : "no weapon";
  const int ammo = FPSControl::GetCurrentAmmoCount();
  const int clip = FPSControl::GetTotalAmmoCount();
  fields["weapon"] = name;
  fields["ammo"] = ammo;
  report_.Add(engine_.time().time, "fps", fmt::format("{}: {} {}/{}", what, name, ammo, clip), std::move(fields));
}

void FPSReporter::OnMode(bool on) { Add(on ? "first-person mode on" : "first-person mode off", Json{{"event", on ? "on" : "off"}}); }
void FPSReporter::OnShoot() { Add("shot", Json{{"event", "shot"}}); }
void FPSReporter::OnReload(bool reloading) {
  Add(reloading ? "reloading" : "reloaded", Json{{"event", reloading ? "reloading" : "reloaded"}});
}
void FPSReporter::OnSwitchWeapon() { Add("weapon", Json{{"event", "weapon"}}); }

}  // namespace vessar::sim
