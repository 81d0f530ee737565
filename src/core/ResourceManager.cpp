/*
 * Keeps the level's resource amounts. Init clones the database, overlays the starting or carried
 * values and notes the result for a restart. Spending, gaining and regeneration all go through
 * ChangeResource, which applies bonuses, clamps and announces, while SetResourceValue writes the
 * amounts without announcing. The carried lists live in the engine's state, so they outlast this
 * component: a win stores the final amounts there, and a restart puts the noted ones back.
 */
#include "core/ResourceManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/ManagerInstance.h"
#include "core/PerkBonuses.h"
#include "core/ResourceDB.h"
#include "core/Vessar.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace vessar {
namespace {

// A rate of 0.7 is held as 0.699999988, so ten seconds add up to about 6.99999988; this margin
// grants the seventh unit then instead of a second later.
constexpr double kWholeTolerance = 1e-6;

// A bonus as its author wrote it. A float holds 0.05 as 0.0500000007 and 0.7 as 0.699999988;
// six decimals are more than any bonus is written with and fewer than a float keeps.
double AsWritten(float bonus) { return std::round(static_cast<double>(bonus) * 1e6) / 1e6; }

// `amount` raised by `bonus`, truncated toward zero: 5 % on 100 is 105, 30 % on 90 is 117. The
// product is taken in double and may sit a hair off the whole number it stands for.
int WithBonus(int amount, double bonus) {
  const double product = (1.0 + bonus) * static_cast<double>(amount);
  // The margin scales with the product because rounding error does: 116.99999999999999 becomes
  // 117, while 116.9 still gives 116.
  const double hair = 1e-9 * std::max(1.0, std::abs(product));
  const double whole = product >= 0.0 ? std::floor(product + hair) : std::ceil(product - hair);
  // Clamped while still a double, since converting an out-of-range double to int is undefined.
  return static_cast<int>(std::clamp(whole, static_cast<double>(std::numeric_limits<int>::min()),
                                     static_cast<double>(std::numeric_limits<int>::max())));
}

int ClampedSum(int amount, int delta) {
  // Added in 64 bits so the sum cannot overflow before it is clamped: 20 with -30 ends at 0.
  const std::int64_t sum = static_cast<std::int64_t>(amount) + delta;
  return static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max()));
}

}  // namespace

ResourceManager::CarriedValues& ResourceManager::Carried(std::source_location where) {
  return platform::Engine::BoundState<CarriedValues>(where);
}

void ResourceManager::DescribeFields(platform::FieldList<ResourceManager>& f) {
  f.Add("carryFromLastScene", &ResourceManager::carryFromLastScene, "start with the amounts of the last won level");
  f.Add("enableRscGen", &ResourceManager::enableRscGen, "resources regenerate over time");
  f.Add("rscGenRateList", &ResourceManager::rscGenRateList, "regeneration per second, one per resource kind").OnePer("resource kinds", "a missing entry regenerates nothing, an extra one is ignored");
  f.Add("startingValueList", &ResourceManager::startingValueList, "starting amounts, one per resource kind").OnePer("resource kinds", "a missing entry starts at the database amount, an extra one is ignored");
}

void ResourceManager::OnCreate() {
  ManagerInstance::Register(*this);
}

void ResourceManager::OnDestroy() { ManagerInstance::Unregister(*this); }

void ResourceManager::Init() {
  // Init can run while the object is still inactive, so it registers by itself; a manager that is
  // already the instance simply passes.
  if (!ManagerInstance::Register(*this)) return;
  rscList = ResourceDB::LoadClone();
  // The amounts carried from level to level belong to one game: a new engine starts afresh.
  CarriedValues& carried = engine().State<CarriedValues>();

  if (!carryFromLastScene) {
    for (std::size_t i = 0; i < rscList.size() && i < startingValueList.size(); ++i)
      rscList[i].value = startingValueList[i];
  } else {
    // Until a win or a restart fills the carried list it is empty, and the database amounts stand;
    // startingValueList is not used on this path.
    for (std::size_t i = 0; i < rscList.size() && i < carried.lastLevelValueList.size(); ++i)
      rscList[i].value = carried.lastLevelValueList[i];
  }

  // Taken after the overlay, so it holds what the level really started with, carried amounts
  // included.
  carried.initialValueList.clear();
  for (const Rsc& rsc : rscList) carried.initialValueList.push_back(rsc.value);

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

int ResourceManager::GetResourceCount() { return Instance() ? static_cast<int>(Instance()->rscList.size()) : 0; }

const std::vector<Rsc>& ResourceManager::GetResourceList() {
  static const std::vector<Rsc> none;
  return Instance() ? Instance()->rscList : none;
}

// Returns -1 when every amount suffices, the index of the first kind that falls short, or -99 for
// a list of the wrong length, so only -1 means affordable. Holding 50 and 10 against a cost of 40
// and 20 gives 1. Without an instance the count is 0, and an empty list gives -1.
int ResourceManager::HasSufficientResource(const std::vector<int>& rscL) {
  const int count = GetResourceCount();
  if (static_cast<int>(rscL.size()) != count) {
    platform::Log::Info("error, resource number doesnt match!    " + std::to_string(count) + "     " +
                        std::to_string(rscL.size()));
    return -99;
  }
  for (int i = 0; i < count; ++i)
    if (Instance()->rscList[static_cast<std::size_t>(i)].value < rscL[static_cast<std::size_t>(i)]) return i;
  return -1;
}

// Does not check the balance: overspending stops at zero, so callers ask HasSufficientResource
// first.
void ResourceManager::SpendResource(const std::vector<int>& rscL) {
  if (Instance()) Instance()->ChangeResource(rscL, {}, false, -1);
}

void ResourceManager::GainResource(const std::vector<int>& rscL, const std::vector<float>& mulL, bool useMul) {
  if (Instance()) Instance()->ChangeResource(rscL, mulL, useMul, +1);
}

void ResourceManager::SetResourceValue(const std::vector<int>& rscL) {
  if (!Instance()) return;
  if (rscL.size() != Instance()->rscList.size()) {
    platform::Log::Info("error, resource number doesnt match!");
    return;
  }
  for (std::size_t i = 0; i < rscL.size(); ++i) Instance()->rscList[i].value = std::max(0, rscL[i]);
}

void ResourceManager::OnGameOver(bool flag) {
  ResourceManager* manager = Instance();
  if (!flag || !manager) return;
  std::vector<int>& carried = manager->engine().State<CarriedValues>().lastLevelValueList;
  carried.clear();
  for (const Rsc& rsc : manager->rscList) carried.push_back(rsc.value);
}

void ResourceManager::OnRestartLevel() {
  CarriedValues& carried = Carried();
  // Init reads this list only with carryFromLastScene on. A level entered with 80 and won with 10
  // left has 10 carried; restarting it puts back 80.
  carried.lastLevelValueList = carried.initialValueList;
}

void ResourceManager::ChangeResource(const std::vector<int>& rscL, const std::vector<float>& mulL, bool useMul,
                                     int sign) {
  if (rscL.size() != rscList.size()) return;
  std::vector<int> nested;
  // A listener may change resources during the announcement. Only the outermost change uses the
  // shared delta_ buffer; a nested one gets its own list, or it would overwrite the amounts still
  // being announced.
  std::vector<int>& delta = changing_ == 0 ? delta_ : nested;
  delta.assign(rscL.begin(), rscL.end());
  if (sign > 0 && useMul) {
    const PerkBonuses* perks = PerkBonuses::Of(engine());
    const std::vector<float> perkBonus = perks ? perks->ResourceGainBonus() : std::vector<float>{};
    for (std::size_t i = 0; i < delta.size(); ++i) {
      // Perk bonus and multiplier are added, not compounded: 0.2 and 0.5 turn 100 into 170, not
      // 180.
      double bonus = i < perkBonus.size() ? AsWritten(perkBonus[i]) : 0.0;
      if (i < mulL.size()) bonus += AsWritten(mulL[i]);
      delta[i] = WithBonus(delta[i], bonus);
    }
  }
  // The smallest int has no positive counterpart, so negating it would overflow; the largest int
  // stands in.
  if (sign < 0)
    for (int& d : delta) d = d == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -d;
  for (std::size_t i = 0; i < delta.size(); ++i) rscList[i].value = ClampedSum(rscList[i].value, delta[i]);
  // The amounts are already updated, so listeners read the new balance. The announced delta is the
  // unclamped one: spending 30 of 20 announces -30.
  ++changing_;
  Vessar::OnResource(delta);
  --changing_;
}

platform::Routine ResourceManager::ResourceGenRoutine() {
  // Rates are floats such as 0.4 or 0.7 that the player reads as decimals: accumulate in double
  // and accept a hair below 1, so that 0.4 gives a unit at exactly 3, 5 and 8 seconds.
  std::vector<double> accumulator(rscList.size(), 0.0);
  while (true) {
    co_await platform::Seconds(1.0f);
    // Looked up again each second, so a changed perk bonus counts from the next round.
    const PerkBonuses* perks = PerkBonuses::Of(engine());
    const std::vector<float> bonus = perks ? perks->ResourceRegenBonus() : std::vector<float>{};
    // Init may replace rscList during the wait; resizing keeps the indexes valid and the fractions
    // already gathered.
    accumulator.resize(rscList.size(), 0.0);
    std::vector<int> units(rscList.size(), 0);
    bool any = false;
    for (std::size_t i = 0; i < rscList.size(); ++i) {
      const float rate = i < rscGenRateList.size() ? rscGenRateList[i] : 0.0f;
      accumulator[i] += static_cast<double>(rate) + (i < bonus.size() ? static_cast<double>(bonus[i]) : 0.0);
      // A loop, because a rate above 1 can yield several units at once: 2.5 gives 2, then 3.
      while (accumulator[i] >= 1.0 - kWholeTolerance) {
        accumulator[i] -= 1.0;
        units[i] += 1;
        any = true;
      }
    }
    // Regenerated units receive the perk gain bonus too, truncated per round: with a bonus of 0.5,
    // 2 units become 3 but 1 stays 1. Rounds without a whole unit announce nothing.
    if (any) GainResource(units, {}, true);
  }
}

}  // namespace vessar
