#include "core/ResourceManager.h"

#include <algorithm>
#include <string>

#include "core/ManagerInstance.h"
#include "core/ResourceDB.h"
#include "core/Vessar.h"
#include "perks/PerkManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace vessar {
namespace {

constexpr double kWholeTolerance = 1e-6;

}  // namespace

ResourceManager* ResourceManager::instance = nullptr;
std::vector<int> ResourceManager::lastLevelValueList;
std::vector<int> ResourceManager::initialValueList;

void ResourceManager::DescribeFields(platform::FieldList<ResourceManager>& f) {
  f.Add("carryFromLastScene", &ResourceManager::carryFromLastScene);
  f.Add("enableRscGen", &ResourceManager::enableRscGen);
  f.Add("rscGenRateList", &ResourceManager::rscGenRateList);
  f.Add("startingValueList", &ResourceManager::startingValueList);
}

void ResourceManager::OnCreate() {
  ManagerInstance::Register(instance, *this);
  // The amounts carried from level to level belong to one game: a new engine starts afresh.
  engine().AtTeardown(
      [] {
        lastLevelValueList.clear();
        initialValueList.clear();
      },
      &lastLevelValueList);
}

void ResourceManager::OnDestroy() { ManagerInstance::Unregister(instance, *this); }

void ResourceManager::Init() {
  if (!ManagerInstance::Register(instance, *this)) return;
  rscList = ResourceDB::LoadClone();

  if (!carryFromLastScene) {
    for (std::size_t i = 0; i < rscList.size() && i < startingValueList.size(); ++i)
      rscList[i].value = startingValueList[i];
  } else {
    for (std::size_t i = 0; i < rscList.size() && i < lastLevelValueList.size(); ++i)
      rscList[i].value = lastLevelValueList[i];
  }

  initialValueList.clear();
  for (const Rsc& rsc : rscList) initialValueList.push_back(rsc.value);

  if (enableRscGen) {
    // The scene may bring this object up after the game control: start with it then.
    if (object().activeInTree()) {
      StartRoutine(ResourceGenRoutine());
    } else {
      rscGenPending = true;
    }
  }
}

void ResourceManager::OnFirstTick() {
  if (!rscGenPending) return;
  rscGenPending = false;
  StartRoutine(ResourceGenRoutine());
}

int ResourceManager::GetResourceCount() { return instance ? static_cast<int>(instance->rscList.size()) : 0; }

const std::vector<Rsc>& ResourceManager::GetResourceList() {
  static const std::vector<Rsc> none;
  return instance ? instance->rscList : none;
}

int ResourceManager::HasSufficientResource(const std::vector<int>& rscL) {
  const int count = GetResourceCount();
  if (static_cast<int>(rscL.size()) != count) {
    platform::Log::Info("error, resource number doesnt match!    " + std::to_string(count) + "     " +
                        std::to_string(rscL.size()));
    return -99;
  }
  for (int i = 0; i < count; ++i)
    if (instance->rscList[static_cast<std::size_t>(i)].value < rscL[static_cast<std::size_t>(i)]) return i;
  return -1;
}

void ResourceManager::SpendResource(const std::vector<int>& rscL) {
  if (instance) instance->ChangeResource(rscL, {}, false, -1);
}

void ResourceManager::GainResource(const std::vector<int>& rscL, const std::vector<float>& mulL, bool useMul) {
  if (instance) instance->ChangeResource(rscL, mulL, useMul, +1);
}

void ResourceManager::SetResourceValue(const std::vector<int>& rscL) {
  if (!instance) return;
  if (rscL.size() != instance->rscList.size()) {
    platform::Log::Info("error, resource number doesnt match!");
    return;
  }
  for (std::size_t i = 0; i < rscL.size(); ++i) instance->rscList[i].value = std::max(0, rscL[i]);
}

void ResourceManager::OnGameOver(bool flag) {
  if (!flag || !instance) return;
  lastLevelValueList.clear();
  for (const Rsc& rsc : instance->rscList) lastLevelValueList.push_back(rsc.value);
}

void ResourceManager::OnRestartLevel() { lastLevelValueList = initialValueList; }

void ResourceManager::ChangeResource(const std::vector<int>& rscL, const std::vector<float>& mulL, bool useMul,
                                     int sign) {
  if (rscL.size() != rscList.size()) return;
  std::vector<int> delta = rscL;
  if (sign > 0 && useMul) {
    std::vector<float> bonus = PerkManager::GetRscGain();
    bonus.resize(delta.size(), 0.0f);
    for (std::size_t i = 0; i < delta.size(); ++i) {
      if (i < mulL.size()) bonus[i] += mulL[i];
      delta[i] = static_cast<int>((bonus[i] + 1.0f) * static_cast<float>(delta[i]));
    }
  }
  if (sign < 0)
    for (int& d : delta) d = -d;
  for (std::size_t i = 0; i < delta.size(); ++i) rscList[i].value = std::max(0, rscList[i].value + delta[i]);
  Vessar::OnResource(delta);
}

platform::Routine ResourceManager::ResourceGenRoutine() {
  // Rates are floats such as 0.4 or 0.7 that the player reads as decimals: accumulate in double
  // and accept a hair below 1, so that 0.4 gives a unit at exactly 3, 5 and 8 seconds.
  std::vector<double> accumulator(rscList.size(), 0.0);
  while (true) {
    co_await platform::Seconds(1.0f);
    const std::vector<float> bonus = PerkManager::GetRscRegen();
    accumulator.resize(rscList.size(), 0.0);
    std::vector<int> units(rscList.size(), 0);
    bool any = false;
    for (std::size_t i = 0; i < rscList.size(); ++i) {
      const float rate = i < rscGenRateList.size() ? rscGenRateList[i] : 0.0f;
      accumulator[i] += static_cast<double>(rate) + (i < bonus.size() ? static_cast<double>(bonus[i]) : 0.0);
      while (accumulator[i] >= 1.0 - kWholeTolerance) {
        accumulator[i] -= 1.0;
        units[i] += 1;
        any = true;
      }
    }
    if (any) GainResource(units, {}, true);
  }
}

}  // namespace vessar
