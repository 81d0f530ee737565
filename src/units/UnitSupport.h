#pragma once
// What a support unit grants and an ability adds: the units holding this unit's buff, and the
// ability bonuses on its own damage, range and cooldown. The operations are Unit's
// (UnitSupport.cpp).
#include <vector>

#include "platform/Ref.h"

namespace vessar {

class Unit;

struct UnitSupport {
  std::vector<platform::Ref<Unit>> buffedUnit;
  bool supportRoutineRunning = false;
  // Ability bonuses, fractions added while an ability lasts.
  float dmgABMul = 0.0f;
  float rangeABMul = 0.0f;
  float cdABMul = 0.0f;
  int grantedBuffLevel = -1;  // level whose buff the units in buffedUnit hold
};

}  // namespace vessar
