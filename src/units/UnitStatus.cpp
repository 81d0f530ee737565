// A unit's status effects (stun, slow, damage over time) and the buffs support units grant.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "units/Unit.h"

namespace vessar {

using platform::Ref;
using platform::Routine;
using platform::Seconds;

// ---------------------------------------------------------------------------------------------
// Status effects

void Unit::ApplyStun(float duration) {
  status.stunDuration = duration;
  // One stun routine at most: a new stun only replaces the remaining time.
  if (!stunned) StartRoutine(StunRoutine());
}

Routine Unit::StunRoutine() {
  stunned = true;
  while (status.stunDuration > 0.0f) {
    status.stunDuration -= engine().time().frameDelta;
    co_await platform::NextFrame();
  }
  stunned = false;
}

void Unit::ApplySlow(Slow slow) { StartRoutine(SlowRoutine(slow)); }

Routine Unit::SlowRoutine(Slow slow) {
  status.slowEffectList.push_back(slow);
  ResetSlowMultiplier();
  co_await Seconds(slow.duration);
  auto it = std::find(status.slowEffectList.begin(), status.slowEffectList.end(), slow);
  if (it != status.slowEffectList.end()) status.slowEffectList.erase(it);
  ResetSlowMultiplier();
}

void Unit::ResetSlowMultiplier() {
  if (status.slowEffectList.empty()) {
    slowMultiplier = 1.0f;
    return;
  }
  // Against the current value: while any slow lasts the multiplier never rises.
  for (const Slow& slow : status.slowEffectList) slowMultiplier = std::min(slowMultiplier, slow.slowMultiplier);
  slowMultiplier = std::max(0.0f, slowMultiplier);
}

void Unit::ResetSlow() {
  status.slowEffectList.clear();
  ResetSlowMultiplier();
}

void Unit::ApplyDot(Dot dot) {
  // An interval of 0 or less would tick every frame for ever: not a damage over time.
  if (!(dot.interval > 0.0f)) {
    if (!warnedDotInterval_) {
      warnedDotInterval_ = true;
      platform::Log::Warning(fmt::format("Damage over time on '{}' has interval {}, which must be above 0: ignored",
                                         unitName, dot.interval));
    }
    return;
  }
  StartRoutine(DotRoutine(dot));
}

Routine Unit::DotRoutine(Dot dot) {
  const float count = std::floor(dot.duration / dot.interval);
  for (float tick = 0.0f; tick < count; tick += 1.0f) {
    co_await Seconds(dot.interval);
    if (destroyed) co_return;
    DamageHP(dot.value);
    if (HP <= 0.0f) {
      Destroyed(0.0f);
      co_return;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Buffs

void Unit::ResetBuff() {
  status.activeBuffList.clear();
  ClearBuffStats();
}

void Unit::ClearBuffStats() {
  status.damageBuffMul = 0.0f;
  status.cooldownBuffMul = 0.0f;
  status.rangeBuffMul = 0.0f;
  status.criticalBuffMod = 0.0f;
  status.hitBuffMod = 0.0f;
  status.dodgeBuffMod = 0.0f;
  regenHPBuff = 0.0f;
}

namespace {
auto FindGrant(std::vector<vessar::Buff>& list, const vessar::Buff& buff) {
  return std::find_if(list.begin(), list.end(), [&](const vessar::Buff& b) { return b.SameGrant(buff); });
}
}  // namespace

void Unit::Buff(const vessar::Buff& buff) {
  if (FindGrant(status.activeBuffList, buff) != status.activeBuffList.end()) return;
  status.activeBuffList.push_back(buff);
  UpdateBuffStat();
}

void Unit::UnBuff(const vessar::Buff& buff) {
  auto it = FindGrant(status.activeBuffList, buff);
  if (it == status.activeBuffList.end()) return;
  status.activeBuffList.erase(it);
  UpdateBuffStat();
}

void Unit::UnbuffAll() { WithdrawBuffs(); }

void Unit::UpdateBuffStat() {
  ClearBuffStats();
  // Buffs of several support units do not add up: each term takes the largest offer.
  for (const vessar::Buff& buff : status.activeBuffList) {
    status.damageBuffMul = std::max(status.damageBuffMul, buff.damageBuff);
    status.cooldownBuffMul = std::max(status.cooldownBuffMul, buff.cooldownBuff);
    // Support ranges must not feed each other.
    if (!support.supportRoutineRunning) status.rangeBuffMul = std::max(status.rangeBuffMul, buff.rangeBuff);
    status.criticalBuffMod = std::max(status.criticalBuffMod, buff.criticalBuff);
    status.hitBuffMod = std::max(status.hitBuffMod, buff.hitBuff);
    status.dodgeBuffMod = std::max(status.dodgeBuffMod, buff.dodgeBuff);
    regenHPBuff = std::max(regenHPBuff, buff.regenHP);
  }
}

}  // namespace vessar
