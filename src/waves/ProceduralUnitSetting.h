#pragma once
// One creep kind that the wave generator may use, with its stats as rules over the wave number.
#include "platform/FieldList.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "waves/ProceduralVariable.h"

namespace vessar {

class UnitCreep;

struct ProceduralUnitSetting {
  platform::Ref<platform::SceneObject> unit;  // creep template
  platform::Ref<UnitCreep> unitC;
  bool enabled = true;
  int minWave = 0;  // first wave number, counted from 1, at which the kind may appear
  ProceduralVariable HP{1.0f, 50.0f};
  ProceduralVariable shield{0.0f, 25.0f};
  ProceduralVariable speed{1.0f, 6.0f};
  ProceduralVariable interval{1.0f, 6.0f};

  static void DescribeFields(platform::FieldList<ProceduralUnitSetting>& f);
};

}  // namespace vessar
