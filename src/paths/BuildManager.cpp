#include "paths/BuildManager.h"

#include <algorithm>

#include "core/Vessar.h"
#include "paths/PlatformTD.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "units/UnitTower.h"

namespace vessar {

BuildManager* BuildManager::instance = nullptr;

void BuildManager::DescribeFields(platform::FieldList<BuildManager>& f) {
  f.Add("gridSize", &BuildManager::gridSize);
  f.Add("autoAdjustTextureToGrid", &BuildManager::autoAdjustTextureToGrid);
  f.Add("unavailableTowerIDList", &BuildManager::unavailableTowerIDList);
}

void BuildManager::OnCreate() { instance = this; }

void BuildManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void BuildManager::Init() {
  towerList.clear();
  for (const platform::Ref<platform::SceneObject>& entry : Vessar::GetTowerDBList()) {
    const platform::SceneObject* prefab = entry.get();
    const UnitTower* tower = prefab ? prefab->Get<UnitTower>() : nullptr;
    if (!tower || tower->disableInBuildManager) continue;
    const auto& off = unavailableTowerIDList;
    if (std::find(off.begin(), off.end(), tower->prefabID) != off.end()) continue;
    towerList.push_back(entry);
  }
  buildPlatforms.clear();
  for (PlatformTD* p : engine().All<PlatformTD>(/*includeInactive=*/true)) buildPlatforms.push_back(p);
  for (const platform::Ref<PlatformTD>& p : buildPlatforms) p->Init(GetGridSize(), autoAdjustTextureToGrid, towerList);
}

float BuildManager::GetGridSize() { return instance ? std::max(kMinGridSize, instance->gridSize) : kDefaultGridSize; }

int BuildManager::GetTowerCount() { return instance ? instance->towerCount : 0; }

std::vector<platform::Ref<platform::SceneObject>> BuildManager::GetTowerList() {
  return instance ? instance->towerList : std::vector<platform::Ref<platform::SceneObject>>{};
}

void BuildManager::PreBuildTower(UnitTower* tower) {
  if (!instance || !tower) return;
  const std::uint32_t platforms = platform::Physics::LayerBit(Vessar::GetLayerPlatform());
  if (!tower->engine().physics().AnyInSphere(tower->transform().position(), GetGridSize(), platforms)) {
    // Without a platform the tower stays where it stands and takes no grid node.
    platform::Log::Info("no platform found for pre-placed tower");
  }
  instance->towerCount += 1;
  tower->InitTower(instance->towerCount);
}

}  // namespace vessar
