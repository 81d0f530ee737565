#pragma once
// Builds waves from rules that grow with the wave number, for levels that do not list their waves.
#include <optional>
#include <vector>

#include "platform/FieldList.h"
#include "platform/Ref.h"
#include "waves/ProceduralUnitSetting.h"
#include "waves/ProceduralVariable.h"
#include "waves/Wave.h"

namespace vessar::platform {
class Random;
}  // namespace vessar::platform

namespace vessar {

class PathTD;

struct WaveGenerator {
  bool similarSubWave = false;
  ProceduralVariable subWaveCount{1.0f, 4.0f};
  ProceduralVariable unitCount{5.0f, 50.0f};
  std::vector<platform::Ref<PathTD>> pathList;
  bool utiliseAllPath = true;
  std::vector<ProceduralVariable> rscSettingList;
  std::vector<ProceduralUnitSetting> unitSettingList;

  // One reward rule per resource kind, and no missing paths.
  void Init();
  void CheckPathList();
  // The wave with index waveID (0-based); none when there is no path.
  std::optional<Wave> Generate(int waveID, platform::Random& random) const;
  // One sub-wave of wave number waveID (1-based); count and path are left to Generate.
  SubWave GenerateSubWave(int waveID, int subWaveID,
                          const std::vector<const ProceduralUnitSetting*>& availableUnitList,
                          platform::Random& random) const;

  static void DescribeFields(platform::FieldList<WaveGenerator>& f);
};

}  // namespace vessar
