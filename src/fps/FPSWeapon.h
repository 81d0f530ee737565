#pragma once
// A weapon the player fires in first-person mode. It holds the weapon's stat blocks, muzzles,
// clip and timers, and answers attack resolution's queries with the weapon perk bonuses applied.
#include <string>
#include <vector>

#include "core/UnitStat.h"
#include "platform/AssetPath.h"
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Transform.h"

namespace vessar {

class FPSWeapon final : public platform::Component {
  VESSAR_COMPONENT(FPSWeapon)

 public:
  int prefabID = 0;
  std::string weaponName = "Weapon";
  platform::AssetPath icon;
  bool disableInFPSControl = false;
  int damageType = 0;
  float recoil = 1.0f;
  std::vector<platform::Ref<platform::Transform>> shootPoints;
  std::vector<UnitStat> stats{UnitStat()};
  int currentActiveStat = 0;
  float currentCD = 0.0f;      // run time: remaining cooldown
  int currentAmmo = 10;        // run time: shots left in the clip
  std::string desp;
  float reloadDuration = 0.0f;  // run time: remaining reload time, 0 when not reloading

  static void DescribeFields(platform::FieldList<FPSWeapon>& f);

  void OnCreate() override;
  void OnActivate() override;

  const UnitStat& GetActiveStat() const { return StatAt(stats, currentActiveStat); }

  float GetDamageMin() const;
  float GetDamageMax() const;
  float GetCooldown() const;
  int GetClipSize() const;
  float GetReloadDuration() const;
  float GetAOERange() const;
  float GetCritChance() const;
  float GetCritMultiplier() const;
  float GetShieldBreak() const;
  float GetShieldPierce() const;
  bool DamageShieldOnly() const { return GetActiveStat().damageShieldOnly; }
  Stun GetStun() const;
  Slow GetSlow() const;
  Dot GetDot() const;
  InstantKill GetInstantKill() const;
  platform::SceneObject* GetShootObject() const { return GetActiveStat().shootObject.get(); }
  int GetShootPointCount() const { return static_cast<int>(shootPoints.size()); }
  int GetCurrentAmmo() const { return currentAmmo; }

  bool ReadyToFire() const { return RemainingCooldown() <= 0.0f && currentAmmo > 0; }
  bool IsOnCooldown() const { return RemainingCooldown() > 0.0f; }
  bool OutOfAmmo() const { return currentAmmo < 1; }
  bool IsReloading() const { return reloadDuration > 0.0f; }
  float GetReloadProgress() const { return 1.0f - reloadDuration / GetReloadDuration(); }

  // One trigger pull: false while cooling down or reloading, and with an empty clip (which then
  // starts reloading); otherwise spends a round, starts the cooldown and, on the last round, the
  // reload.
  bool Shoot();
  // Starts reloading unless the clip is full or a reload already runs.
  void Reload();

  // Frame clocks are sums of deltas and never land exactly on a deadline: a timer this close to
  // its end counts as done, so a 0.2 s cooldown at 30 frames a second takes six frames, not seven.
  static constexpr double kTimerTolerance = 1e-4;

 private:
  // The cooldown left by the game clock (currentCD is this, refreshed every frame by the routine).
  float RemainingCooldown() const;
  platform::Routine CooldownRoutine();
  platform::Routine ReloadRoutine();

  // Game times at which the cooldown and the reload end: both routines count down the time that
  // actually passed, so a timer lasts as long at 20, 30 or 60 frames a second and under
  // fast-forward.
  double cooldownEnd_ = 0.0;
  double reloadEnd_ = 0.0;
  platform::RoutineHandle cooldown_;
  platform::RoutineHandle reload_;
};

}  // namespace vessar
