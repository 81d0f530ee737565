/*
 * Runs a weapon's cycle of shots, cooldown and reload, and works out its stats from the active
 * stat block and the perk bonuses. Shoot and Reload start routines that set an end time once and
 * then refresh a public countdown each frame. Those countdowns are also state: reloadDuration
 * above zero means a reload runs, and a currentCD of zero means no cooldown does. The stat getters
 * ask PerkManager on every call, so a changed perk counts from the next query, while a countdown
 * already running keeps its length.
 */
#include "fps/FPSWeapon.h"

#include <fmt/format.h>

#include "core/StatBonus.h"
#include "fps/FPSControl.h"
#include "perks/PerkManager.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace vessar {

void FPSWeapon::DescribeFields(platform::FieldList<FPSWeapon>& f) {
  f.Add("prefabID", &FPSWeapon::prefabID, "index of the weapon in its database");
  f.Add("weaponName", &FPSWeapon::weaponName, "name shown to the player");
  f.Add("icon", &FPSWeapon::icon, "icon shown to the player");
  f.Add("disableInFPSControl", &FPSWeapon::disableInFPSControl, "not offered in first-person control");
  f.Add("damageType", &FPSWeapon::damageType, "index of its damage type").AtLeast(0);
  f.Add("recoil", &FPSWeapon::recoil, "camera kick per shot");
  f.Add("shootPoints", &FPSWeapon::shootPoints, "where shots leave from");
  f.Add("stats", &FPSWeapon::stats, "stat blocks, one per level");
  f.Add("currentActiveStat", &FPSWeapon::currentActiveStat, "index of the stat block in use").AtLeast(0);
  f.Add("desp", &FPSWeapon::desp, "description shown to the player");
}

void FPSWeapon::OnCreate() {
  // The index is settled first, because GetClipSize reads the stat block it selects.
  ClampStatIndex(stats, currentActiveStat, fmt::format("FPSWeapon on '{}'", object().name));
  currentAmmo = GetClipSize();
}

void FPSWeapon::OnActivate() {
  // Deactivation ended both routines: nothing is pending when the weapon is in hand again.
  reloadDuration = 0.0f;
  // Zero is enough for RemainingCooldown to report ready without looking at the clock. The ammo is
  // left as it was, so a clip that was empty reloads on the next Shoot or Reload.
  currentCD = 0.0f;
  cooldownEnd_ = 0.0;
  reloadEnd_ = 0.0;
}

// Works from the clock and not from the value the routine last wrote, so the answer holds whether
// or not the routine has run this frame. With cooldownEnd_ at 10.2 and the clock at 10.05 it gives
// 0.15; at 10.19995 the rest is below the tolerance and it gives 0.
float FPSWeapon::RemainingCooldown() const {
  if (currentCD <= 0.0f) return 0.0f;
  const double left = cooldownEnd_ - engine().time().time;
  return left > kTimerTolerance ? static_cast<float>(left) : 0.0f;
}

bool FPSWeapon::Shoot() {
  if (IsReloading() || IsOnCooldown()) return false;
  if (currentAmmo <= 0) {
    reload_ = StartRoutine(ReloadRoutine());
    return false;
  }
  // The clock can end a cooldown before its routine has had its turn this frame; stopping the old
  // one leaves a single routine writing currentCD.
  StopRoutine(cooldown_);
  cooldown_ = StartRoutine(CooldownRoutine());
  currentAmmo -= 1;
  // The last round reloads within its own shot (1 - 1 = 0), and the pull still returns true
  // because that round was fired.
  if (currentAmmo <= 0) reload_ = StartRoutine(ReloadRoutine());
  return true;
}

void FPSWeapon::Reload() {
  // A second request keeps the reload that runs: one countdown, one refill.
  if (IsReloading() || currentAmmo == GetClipSize()) return;
  reload_ = StartRoutine(ReloadRoutine());
}

platform::Routine FPSWeapon::CooldownRoutine() {
  // currentCD must hold the full length before the loop: RemainingCooldown returns 0 while it is
  // not positive, which would end the cooldown on the first pass.
  currentCD = GetCooldown();
  cooldownEnd_ = engine().time().time + currentCD;
  while (true) {
    currentCD = RemainingCooldown();
    if (currentCD <= 0.0f) co_return;
    co_await platform::NextFrame();
  }
}

platform::Routine FPSWeapon::ReloadRoutine() {
  FPSControl::StartReload(this);
  reloadDuration = GetReloadDuration();
  reloadEnd_ = engine().time().time + reloadDuration;
  while (true) {
    const double left = reloadEnd_ - engine().time().time;
    if (left <= kTimerTolerance) {
      // The countdown and the clip are settled before ReloadComplete, so FPSControl is told of a
      // weapon that is ready. The clip size is read here, at the end, so a perk gained during the
      // reload counts.
      reloadDuration = 0.0f;
      currentAmmo = GetClipSize();
      FPSControl::ReloadComplete(this);
      co_return;
    }
    // Still above the tolerance, so the value stays positive and IsReloading holds until the
    // refill.
    reloadDuration = static_cast<float>(left);
    co_await platform::NextFrame();
  }
}

// A weapon's perks lengthen its cooldown and reload when positive: a shortening perk carries a
// negative value.
float FPSWeapon::GetDamageMin() const {
  return ScaledAtLeastZero(GetActiveStat().damageMin, PerkManager::GetFPSWeaponDamage(prefabID));
}
float FPSWeapon::GetDamageMax() const {
  return ScaledAtLeastZero(GetActiveStat().damageMax, PerkManager::GetFPSWeaponDamage(prefabID));
}
float FPSWeapon::GetCooldown() const {
  return ScaledCooldown(GetActiveStat().cooldown, PerkManager::GetFPSWeaponCD(prefabID));
}
int FPSWeapon::GetClipSize() const {
  // The cast drops any fraction: a scaled size of 12.9 would give 12 rounds.
  return static_cast<int>(Scaled(GetActiveStat().clipSize, PerkManager::GetFPSWeaponClipSize(prefabID)));
}
float FPSWeapon::GetReloadDuration() const {
  return ScaledCooldown(GetActiveStat().reloadDuration, PerkManager::GetFPSWeaponReloadDuration(prefabID));
}
float FPSWeapon::GetAOERange() const {
  return Scaled(GetActiveStat().aoeRadius, PerkManager::GetFPSWeaponAOERadius(prefabID));
}
float FPSWeapon::GetCritChance() const {
  return Raised(GetActiveStat().crit.chance, PerkManager::GetFPSWeaponCritChance(prefabID));
}
float FPSWeapon::GetCritMultiplier() const {
  return Raised(GetActiveStat().crit.dmgMultiplier, PerkManager::GetFPSWeaponCritMultiplier(prefabID));
}
float FPSWeapon::GetShieldBreak() const {
  return Raised(GetActiveStat().shieldBreak, PerkManager::GetFPSWeaponShieldBreak(prefabID));
}
float FPSWeapon::GetShieldPierce() const {
  return Raised(GetActiveStat().shieldPierce, PerkManager::GetFPSWeaponShieldPierce(prefabID));
}

Stun FPSWeapon::GetStun() const {
  // The bonus goes onto a copy, so the stat block keeps its own values and repeated calls do not
  // compound.
  Stun stun = GetActiveStat().stun.Clone();
  const Stun bonus = PerkManager::GetFPSWeaponStunMultiplier(prefabID);
  // Bonuses are fractions of the base: a chance of 0.2 with a bonus of 0.5 becomes 0.3, and a base
  // of 0 stays 0.
  stun.chance *= 1.0f + bonus.chance;
  stun.duration *= 1.0f + bonus.duration;
  return stun;
}
Slow FPSWeapon::GetSlow() const {
  Slow slow = GetActiveStat().slow.Clone();
  const Slow bonus = PerkManager::GetFPSWeaponSlowMultiplier(prefabID);
  // The sign is reversed here: a positive bonus lowers the multiplier, so 0.6 with a bonus of 0.25
  // becomes 0.45, while the duration still grows.
  slow.slowMultiplier *= 1.0f - bonus.slowMultiplier;
  slow.duration *= 1.0f + bonus.duration;
  return slow;
}
Dot FPSWeapon::GetDot() const {
  Dot dot = GetActiveStat().dot.Clone();
  const Dot bonus = PerkManager::GetFPSWeaponDotMultiplier(prefabID);
  dot.duration *= 1.0f + bonus.duration;
  dot.value *= 1.0f + bonus.value;
  return dot;
}
InstantKill FPSWeapon::GetInstantKill() const {
  InstantKill instantKill = GetActiveStat().instantKill.Clone();
  const InstantKill bonus = PerkManager::GetFPSWeaponInstantKillMultiplier(prefabID);
  instantKill.chance *= 1.0f + bonus.chance;
  instantKill.HPThreshold *= 1.0f + bonus.HPThreshold;
  return instantKill;
}

}  // namespace vessar
