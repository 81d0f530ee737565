#pragma once
// The player's resource amounts for the level: one integer per resource kind of the resource
// database, in its order. Prices and rewards everywhere are lists in that order.
#include <source_location>
#include <vector>

#include "core/ManagerInstance.h"
#include "core/VessarItem.h"
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Routine.h"

namespace vessar {

class ResourceManager final : public platform::Component {
  VESSAR_COMPONENT(ResourceManager)

 public:
  bool carryFromLastScene = false;
  bool enableRscGen = false;
  std::vector<float> rscGenRateList;  // per second, one per resource
  std::vector<int> startingValueList;
  std::vector<Rsc> rscList;  // the live amounts: clones of the database's records

  // The instance of the engine bound to this thread (core/ManagerInstance.h).
  static ResourceManager* Instance(std::source_location where = std::source_location::current()) {
    return ManagerInstance::Get<ResourceManager>(where);
  }
  // Survive scene loads, per engine (a game): the amounts a won level hands on, and those the
  // current level began with. Fresh empty lists (warned) without an engine on this thread.
  struct CarriedValues {
    std::vector<int> lastLevelValueList;
    std::vector<int> initialValueList;
  };
  static CarriedValues& Carried(std::source_location where = std::source_location::current());

  static void DescribeFields(platform::FieldList<ResourceManager>& f);

  void OnCreate() override;
  void OnFirstTick() override;
  void OnDestroy() override;

  // Called by the game control while it brings the level up.
  void Init();

  static int GetResourceCount();
  // The live list; empty without an instance.
  static const std::vector<Rsc>& GetResourceList();
  // -1: affordable; otherwise the index of the first short resource; -99: wrong list length.
  static int HasSufficientResource(const std::vector<int>& rscL);
  static void SpendResource(const std::vector<int>& rscL);
  // `useMul` applies the perk gain bonus, `mulL` an extra bonus per resource (missing entries 0).
  static void GainResource(const std::vector<int>& rscL, const std::vector<float>& mulL = {}, bool useMul = true);
  static void SetResourceValue(const std::vector<int>& rscL);
  static void OnGameOver(bool flag);
  static void OnRestartLevel();

 private:
  bool rscGenPending = false;
  // The change being applied, kept so that a kill's reward allocates nothing; a change made by a
  // listener of that one's publication gets a list of its own.
  std::vector<int> delta_;
  int changing_ = 0;

  void ChangeResource(const std::vector<int>& rscL, const std::vector<float>& mulL, bool useMul, int sign);
  platform::Routine ResourceGenRoutine();
};

}  // namespace vessar
