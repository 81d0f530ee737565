// Unit: the support routine that keeps a buff on the units around a support unit, its visual
// pulse, and the temporary bonuses abilities grant.
#include <algorithm>
#include <vector>

#include "core/Vessar.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "units/Unit.h"

namespace vessar {

using platform::Ref;
using platform::Routine;

namespace {
// Kept per engine so that support scans do not allocate.
struct SupportColliders {
  std::vector<platform::Collider*> list;
};
std::vector<platform::Collider*>& SupportScratch() { return platform::Engine::BoundState<SupportColliders>().list; }
}  // namespace

vessar::Buff Unit::GrantedBuff(int level) const {
  vessar::Buff buff = GetBuff();
  buff.grantor = this;
  buff.grantLevel = level;
  return buff;
}

void Unit::WithdrawBuffs() {
  const vessar::Buff granted = GrantedBuff(support.grantedBuffLevel);
  for (const Ref<Unit>& unit : support.buffedUnit)
    if (Unit* u = unit.get()) u->UnBuff(granted);
  support.buffedUnit.clear();
}

Routine Unit::SupportRoutine() {
  support.supportRoutineRunning = true;
  // A fresh start: units buffed in an earlier life are no longer this unit's to track.
  support.buffedUnit.clear();
  support.grantedBuffLevel = levels.currentActiveStat;
  StartRoutine(SupportPulseRoutine());
  co_await platform::Seconds(0.1f);
  std::vector<Unit*> inRange;
  while (true) {
    if (!destroyed) {
      // A level change grants another record: take the old one back first.
      if (support.grantedBuffLevel != levels.currentActiveStat) {
        WithdrawBuffs();
        support.grantedBuffLevel = levels.currentActiveStat;
      }
      inRange.clear();
      std::vector<platform::Collider*>& found = SupportScratch();
      engine().physics().SphereOverlap(thisT->position(), GetRange(), found, targeting.maskTarget);
      for (platform::Collider* c : found) {
        Unit* u = c->attachedObject().Get<Unit>();
        if (u && !u->destroyed && std::find(inRange.begin(), inRange.end(), u) == inRange.end()) inRange.push_back(u);
      }
      const vessar::Buff granted = GrantedBuff(support.grantedBuffLevel);
      std::erase_if(support.buffedUnit, [&](const Ref<Unit>& ref) {
        Unit* u = ref.get();
        if (!u || u->destroyed) return true;  // gone: nothing to take back
        if (std::find(inRange.begin(), inRange.end(), u) != inRange.end()) return false;
        u->UnBuff(granted);
        return true;
      });
      for (Unit* u : inRange) {
        const bool held = std::any_of(support.buffedUnit.begin(), support.buffedUnit.end(),
                                      [u](const Ref<Unit>& r) { return r.get() == u; });
        if (held) continue;
        u->Buff(granted);
        support.buffedUnit.emplace_back(u);
      }
    }
    co_await platform::Seconds(0.1f);
  }
}

Routine Unit::SupportPulseRoutine() {
  co_await platform::Seconds(GetCooldown());
  while (true) {
    while (stunned || IsInConstruction()) co_await platform::NextFrame();
    SpawnEffectObject();
    co_await platform::Seconds(GetCooldown());
  }
}

void Unit::ABBuffDamage(float value, float duration) {
  StartRoutine(ABBuffRoutine(&support.dmgABMul, value, duration));
}
void Unit::ABBuffRange(float value, float duration) {
  StartRoutine(ABBuffRoutine(&support.rangeABMul, value, duration));
}
void Unit::ABBuffCooldown(float value, float duration) {
  StartRoutine(ABBuffRoutine(&support.cdABMul, value, duration));
}

Routine Unit::ABBuffRoutine(float* term, float value, float duration) {
  // Bonuses of several abilities add up while they overlap.
  *term += value;
  co_await platform::Seconds(duration);
  *term -= value;
}

}  // namespace vessar
