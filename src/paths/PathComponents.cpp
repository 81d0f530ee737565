#include "paths/PathComponents.h"

#include "abilities/AbilityManager.h"
#include "paths/BuildManager.h"
#include "paths/IndicatorControl.h"
#include "paths/PathIndicator.h"
#include "paths/PathLine.h"
#include "paths/PathTD.h"
#include "platform/FieldRegistry.h"
#include "platform/LineRenderer.h"
#include "platform/MeshFilter.h"
#include "platform/ParticleEmitter.h"
#include "platform/Renderer.h"
#include "waves/UnitCreep.h"

namespace vessar {

void RegisterPathComponents() {
  platform::FieldRegistry& registry = platform::FieldRegistry::Global();
  registry.RegisterComponent<platform::LineRenderer>();
  registry.RegisterComponent<platform::ParticleEmitter>();
  // Path markers and creeps are drawn from these.
  registry.RegisterComponent<platform::MeshFilter>();
  registry.RegisterComponent<platform::Renderer>();
  registry.RegisterComponent<PathTD>();
  registry.RegisterComponent<PathLine>();
  registry.RegisterComponent<PathIndicator>();
  registry.RegisterComponent<UnitCreep>();
  registry.RegisterComponent<AbilityManager>();
  registry.RegisterComponent<BuildManager>();
  registry.RegisterComponent<IndicatorControl>();
}

}  // namespace vessar
