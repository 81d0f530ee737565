#pragma once
// One attack from a unit or a first-person weapon on a victim. It is decided once, when it is
// made (all random rolls happen in Process, in a fixed order), and the outcome is then carried
// to the victim's ApplyEffect, possibly by several shoot objects.
#include <optional>

#include "core/Dot.h"
#include "core/InstantKill.h"
#include "core/Slow.h"
#include "core/Stun.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace vessar {

class Unit;
class FPSWeapon;

// The attacker's effective values that one attack reads, taken in one go: a unit computes them
// in one call rather than a dozen (Unit::GetAttackerStats).
struct AttackerStats {
  // Read from a unit or a first-person weapon, through the getters both have; a weapon has no
  // hit chance (it never misses) and leaves `hit` at 0.
  template <class Attacker>
  static AttackerStats Of(const Attacker& attacker);

  float hit = 0.0f;
  float damageMin = 0.0f;
  float damageMax = 0.0f;
  float critChance = 0.0f;
  float critMultiplier = 0.0f;
  float shieldPierce = 0.0f;
  float shieldBreak = 0.0f;
  int shootPointCount = 0;
  bool damageShieldOnly = false;
  InstantKill instantKill;
  Stun stun;
  Slow slow;
  Dot dot;
};

template <class Attacker>
AttackerStats AttackerStats::Of(const Attacker& attacker) {
  AttackerStats s;
  if constexpr (requires { attacker.GetHit(); }) s.hit = attacker.GetHit();
  s.damageMin = attacker.GetDamageMin();
  s.damageMax = attacker.GetDamageMax();
  s.critChance = attacker.GetCritChance();
  s.critMultiplier = attacker.GetCritMultiplier();
  s.shieldPierce = attacker.GetShieldPierce();
  s.shieldBreak = attacker.GetShieldBreak();
  s.shootPointCount = attacker.GetShootPointCount();
  s.damageShieldOnly = attacker.DamageShieldOnly();
  s.instantKill = attacker.GetInstantKill();
  s.stun = attacker.GetStun();
  s.slow = attacker.GetSlow();
  s.dot = attacker.GetDot();
  return s;
}

class AttackInstance {
 public:
  bool processed = false;
  platform::Ref<FPSWeapon> srcWeapon;
  platform::Ref<Unit> srcUnit;  // takes precedence over srcWeapon
  platform::Ref<Unit> tgtUnit;
  platform::Vec3 impactPoint{0.0f};  // written by the shoot object at impact

  bool missed = false;
  bool critical = false;
  bool destroy = false;
  bool stunned = false;
  bool slowed = false;
  bool dotted = false;
  bool instantKill = false;
  bool breakShield = false;
  bool pierceShield = false;
  bool shieldOnly = false;  // the attacker hurts shields only: what the shield cannot take is lost

  float damage = 0.0f;
  float damageHP = 0.0f;
  float damageShield = 0.0f;

  // Private copies of the attacker's records, present when the matching flag is set.
  std::optional<Stun> stun;
  std::optional<Slow> slow;
  std::optional<Dot> dot;

  AttackInstance() = default;
  AttackInstance(Unit* sUnit, Unit* tUnit);

  // Resolves the attack the first time; later calls do nothing.
  void Process();
  void Process_SrcUnit();
  // As Process for a unit attacker whose stats the caller has already taken (an area impact
  // takes them once for every unit in the blast).
  void Process(const AttackerStats& stats);
  void Process_SrcWeapon();

  // Everything but the impact point.
  AttackInstance Clone() const;

 private:
  // A unit attacker's hit roll, then Resolve.
  void Roll(const AttackerStats& stats, Unit& source, Unit& victim);
  // The steps shared by unit and weapon attackers, from the instant-kill test on.
  void Resolve(const AttackerStats& source, int damageType, Unit& victim);
};

}  // namespace vessar
