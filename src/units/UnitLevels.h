#pragma once
// A unit's levels: one stat block per level and the one in use. The effective values, with the
// buffs and perks applied, are Unit's getters (UnitStats.cpp).
#include <vector>

#include "core/UnitStat.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace vessar {

struct UnitLevels {
  std::vector<UnitStat> stats;  // one per level; every getter reads stats[currentActiveStat]
  int currentActiveStat = 0;
  platform::Ref<platform::SceneObject> localShootObject;  // when the active block names none
};

}  // namespace vessar
