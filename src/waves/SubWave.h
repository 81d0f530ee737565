#pragma once
// One part of a wave: `count` creeps of one template, `interval` seconds apart, on one path.
#include <vector>

#include "platform/FieldList.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace vessar {

class UnitCreep;
class PathTD;

struct SubWave {
  platform::Ref<platform::SceneObject> unit;  // creep template; required
  // The template's creep component; looked up from `unit` at spawn time when none.
  platform::Ref<UnitCreep> unitC;
  int count = 1;
  float interval = 1.0f;
  float delay = 0.0f;
  platform::Ref<PathTD> path;  // none: the spawn manager's default path
  float overrideHP = -1.0f;
  float overrideShield = -1.0f;
  float overrideMoveSpd = -1.0f;
  // Carried in the record; not applied at spawn.
  int overrideLifeCost = -1;
  int overrideScoreCost = -1;
  std::vector<int> overrideValue;
  std::vector<int> overrideValueMin;
  std::vector<int> overrideValueMax;

  // Every field copied, except that `overrideValue` starts empty.
  SubWave Clone() const;

  static void DescribeFields(platform::FieldList<SubWave>& f);
};

}  // namespace vessar
