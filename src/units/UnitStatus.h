#pragma once
// The status effects on a unit and the buffs it holds, with the terms those buffs add to its
// stats. Whether it is stunned, its slow factor and its regeneration buff sit among the unit's
// first fields, which its physics step reads (Unit.h). The operations are Unit's
// (UnitStatus.cpp).
#include <vector>

#include "core/Buff.h"
#include "core/Slow.h"

namespace vessar {

struct UnitStatus {
  float stunDuration = 0.0f;
  std::vector<Slow> slowEffectList;
  std::vector<vessar::Buff> activeBuffList;
  // The sums of the active buffs' terms (UpdateBuffStat).
  float damageBuffMul = 0.0f;
  float cooldownBuffMul = 0.0f;
  float rangeBuffMul = 0.0f;
  float criticalBuffMod = 0.0f;
  float hitBuffMod = 0.0f;
  float dodgeBuffMod = 0.0f;
};

}  // namespace vessar
