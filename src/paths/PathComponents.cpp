#include "paths/PathComponents.h"

#include "core/LevelBringUp.h"
#include "paths/AutoAdjustGrid.h"
#include "paths/BuildManager.h"
#include "paths/IndicatorControl.h"
#include "paths/NodeGenerator.h"
#include "paths/PathFinder.h"
#include "paths/PathIndicator.h"
#include "paths/PathLine.h"
#include "paths/PathTD.h"
#include "paths/PlatformTD.h"
#include "platform/Engine.h"
#include "platform/FieldRegistry.h"
#include "units/UnitTower.h"

namespace vessar {

void RegisterPathComponents() {
  platform::FieldRegistry& registry = platform::FieldRegistry::Global();
  registry.RegisterComponent<PathTD>();
  registry.RegisterComponent<PathLine>();
  registry.RegisterComponent<PathIndicator>();
  registry.RegisterComponent<BuildManager>();
  registry.RegisterComponent<IndicatorControl>();
  registry.RegisterComponent<PlatformTD>();
  registry.RegisterComponent<NodeGenerator>();
  registry.RegisterComponent<PathFinder>();
  registry.RegisterComponent<AutoAdjustGrid>();

  // Inactive paths too: the scene may not have activated them yet.
  LevelBringUp::Add(LevelBringUp::kPaths, "paths", [](platform::Engine& engine) {
    for (PathTD* path : engine.All<PathTD>(/*includeInactive=*/true)) path->Init();
  });
  LevelBringUp::Add(LevelBringUp::kBuild, "build", [](platform::Engine& engine) {
    if (auto* build = engine.First<BuildManager>(/*includeInactive=*/true)) build->Init();
  });
  // The markers take the grid size the build manager settled on.
  LevelBringUp::Add(LevelBringUp::kIndicators, "indicators", [](platform::Engine& engine) {
    if (auto* indicators = engine.First<IndicatorControl>(/*includeInactive=*/true)) indicators->Init();
  });
  // Towers placed in the scene take their node once every object of the level exists.
  LevelBringUp::Add(
      LevelBringUp::kPrePlacedTowers, "pre-placed towers",
      [](platform::Engine& engine) {
        for (UnitTower* tower : engine.All<UnitTower>())
          if (!tower->IsSampleTower()) BuildManager::PreBuildTower(tower);
      },
      LevelBringUp::When::FirstTick);
}

}  // namespace vessar
