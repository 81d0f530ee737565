#include "units/UnitTower.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/GameControl.h"
#include "core/ResourceManager.h"
#include "core/TowerSelectionView.h"
#include "core/Vessar.h"
#include "perks/PerkManager.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Renderer.h"
#include "units/AttackInstance.h"
#include "units/ObjectPoolManager.h"
#include "units/TowerSite.h"
#include "units/Utility.h"

namespace vessar {

using platform::Routine;

namespace {
// The units a pulse hits, one list for the level's pulse towers.
struct PulseScratch {
  std::vector<Unit*> units;
};
}  // namespace

UnitTower::UnitTower() { isTower = true; }

// The base class fields go in first through AddBase. State that code sets during play, such as
// value, construction and the occupied node, is left out, so a new authored field needs its own
// line here.
void UnitTower::DescribeFields(platform::FieldList<UnitTower>& f) {
  platform::FieldList<Unit> unitFields;
  Unit::DescribeFields(unitFields);
  f.AddBase(unitFields);
  f.Add("type", &UnitTower::type, "what the tower does: turret, area, support, resource, mine or block");
  f.Add("targetMode", &UnitTower::targetMode, "which creeps it may target: ground, air or both");
  f.Add("disableInBuildManager", &UnitTower::disableInBuildManager, "left out of the build menu");
  f.Add("canBeSold", &UnitTower::canBeSold, "the player may sell it");
  f.Add("FPSWeaponID", &UnitTower::FPSWeaponID, "the first-person weapon the player takes over here (-1: none)");
  f.Add("nextLevelTowerList", &UnitTower::nextLevelTowerList, "towers this one upgrades into");
  f.Add("prevLevelTower", &UnitTower::prevLevelTower, "the tower this one was upgraded from");
  f.Add("hideWhenBuilding", &UnitTower::hideWhenBuilding, "objects hidden while the tower is built");
  f.Add("buildingEffect", &UnitTower::buildingEffect, "effect shown while building");
  f.Add("destroyBuildingEffect", &UnitTower::destroyBuildingEffect, "the building effect is returned after its duration");
  f.Add("destroyBuildingDuration", &UnitTower::destroyBuildingDuration, "seconds the building effect stays");
  f.Add("builtEffect", &UnitTower::builtEffect, "effect shown when the tower is finished");
  f.Add("destroyBuiltEffect", &UnitTower::destroyBuiltEffect, "the finished effect is returned after its duration");
  f.Add("destroyBuiltDuration", &UnitTower::destroyBuiltDuration, "seconds the finished effect stays");
  f.Add("level", &UnitTower::level, "the tower's upgrade level, from 1");
}

void UnitTower::OnCreate() {
  isTower = true;
  object().SetLayer(Vessar::GetLayerTower());
  // Every stat query reads the active level: there is always one.
  if (levels.stats.empty()) levels.stats.emplace_back();
  Unit::OnCreate();
  std::erase_if(nextLevelTowerList, [](const platform::Ref<platform::SceneObject>& t) { return !t; });
}

void UnitTower::IterateTargetPriority(int i) { Unit::IterateTargetPriority(i); }

UnitTower* UnitTower::Select(const platform::Vec3& pointer) {
  // Outside a level (no game control) nothing is selected.
  GameControl* control = GameControl::Instance();
  if (!control) return nullptr;
  platform::Engine* e = &control->engine();
  platform::Camera* camera = platform::Camera::Main(*e);
  if (!camera) return nullptr;
  platform::RayHit hit;
  const std::uint32_t towers = platform::Physics::LayerBit(Vessar::GetLayerTower());
  if (!e->physics().RayCast(camera->ScreenToRay(pointer), hit, platform::Physics::kInfinity, towers)) return nullptr;
  return hit.collider ? hit.collider->attachedObject().Get<UnitTower>() : nullptr;
}

void UnitTower::ChangeScanAngle(int angle) {
  // The base stores the change before the notification goes out, so a listener that queries the
  // tower gets the new angle.
  Unit::ChangeScanAngle(angle);
  GameControl::TowerScanAngleChanged(this);
}

// ---------------------------------------------------------------------------------------------
// Entering play

void UnitTower::ResizeLevelLists() {
  const auto kinds = static_cast<std::size_t>(std::max(0, ResourceManager::GetResourceCount()));
  for (UnitStat& stat : levels.stats) {
    stat.rscGain.resize(kinds, 0);
    stat.cost.resize(kinds, 0);
  }
}

void UnitTower::InitTower(int ID) {
  Unit::Init();
  instanceID = ID;
  // Sized first, so that the value has one amount per resource kind.
  ResizeLevelLists();
  for (UnitStat& stat : levels.stats) {
    stat.slow.effectID = instanceID;
    stat.dot.effectID = instanceID;
    stat.buff.effectID = instanceID;
  }
  value = GetActiveStat().cost;

  const std::uint32_t ground = platform::Physics::LayerBit(Vessar::GetLayerCreep());
  const std::uint32_t flying = platform::Physics::LayerBit(Vessar::GetLayerCreepF());
  const std::uint32_t byMode = targetMode == TargetMode::Air      ? flying
                               : targetMode == TargetMode::Ground ? ground
                                                                   : ground | flying;
  switch (type) {
    case TowerType::Turret:
      targeting.maskTarget = byMode;
      StartRoutine(ScanForTargetRoutine());
      StartRoutine(TurretRoutine());
      break;
    case TowerType::AOE:
      targeting.maskTarget = byMode;
      StartRoutine(AOERoutine());
      break;
    case TowerType::Support:
      targeting.maskTarget = platform::Physics::LayerBit(Vessar::GetLayerTower());
      StartRoutine(SupportRoutine());
      break;
    case TowerType::Resource: StartRoutine(ResourceRoutine()); break;
    case TowerType::Mine:
      targeting.maskTarget = ground;
      StartRoutine(MineRoutine());
      break;
    case TowerType::Block: break;
  }
}

// A null platform is accepted: RemoveFromGame then has no node to free.
void UnitTower::SetPlatform(platform::SceneObject* platform, int node) {
  occupiedPlatform = platform;
  occupiedNode = node;
}

// ---------------------------------------------------------------------------------------------
// Construction

void UnitTower::Build(bool isUpgrade) {
  // A running construction is stopped first, so two coroutines never drive the same progress. The
  // duration is read from the active level here, which is why Upgrade must move currentActiveStat
  // before calling this.
  StopRoutine(buildRoutine_);
  buildRoutine_ = StartRoutine(Building(isUpgrade, GetActiveStat().buildDuration));
}

// Also cuts short a construction still under way, whose finished event then never comes. It makes
// no checks of its own; Sell does those.
void UnitTower::UnBuild() {
  StopRoutine(buildRoutine_);
  buildRoutine_ = StartRoutine(Building(false, GetActiveStat().unBuildDuration, true));
}

void UnitTower::Sell() {
  // Once is enough: a second sale during deconstruction would pay twice.
  if (!canBeSold || destroyed || construction == Construction::Deconstructing) return;
  UnBuild();
}

Routine UnitTower::Building(bool isUpgrade, float duration, bool reverse) {
  construction = reverse ? Construction::Deconstructing : Construction::Constructing;
  float elapsed = 0.0f;
  buildProgress = 0.0f;
  if (hideWhenBuilding && !reverse) {
    // Only what is shown now is hidden, and only that is shown again when done.
    std::vector<platform::Renderer*> shown;
    Utility::CollectChildRenderers(object(), shown);
    for (platform::Renderer* r : shown) {
      if (!r->enabled()) continue;
      r->SetEnabled(false);
      hiddenRenderers_.emplace_back(r);
    }
  } else if (hideWhenBuilding) {
    std::vector<platform::Renderer*> shown;
    Utility::CollectChildRenderers(object(), shown);
    for (platform::Renderer* r : shown) r->SetEnabled(false);
  }
  if (isUpgrade) {
    Vessar::OnTowerUpgrading(this);
  } else {
    Vessar::OnTowerConstructing(this);  // a sale too: the overlay shows its progress
  }
  if (platform::SceneObject* effect = buildingEffect.get())
    ObjectPoolManager::Spawn(effect, transform().position(), transform().rotation(),
                             destroyBuildingEffect ? destroyBuildingDuration : -1.0f);

  co_await platform::NextFrame();
  if (reverse) {
    PlayAnimDeconstruct();
  } else {
    PlayAnimConstruct();
  }
  while (elapsed <= duration) {
    co_await platform::NextFrame();
    elapsed += engine().time().frameDelta;
    buildProgress = duration > 0.0f ? (reverse ? (duration - elapsed) / duration : elapsed / duration) : 1.0f;
  }
  construction = Construction::None;
  buildProgress = 1.0f;

  if (!reverse) {
    for (const auto& ref : hiddenRenderers_)
      if (platform::Component* r = ref.get()) r->SetEnabled(true);
    hiddenRenderers_.clear();
    if (isUpgrade) {
      Vessar::OnTowerUpgraded(this);
    } else {
      Vessar::OnTowerConstructed(this);
    }
    if (platform::SceneObject* effect = builtEffect.get())
      ObjectPoolManager::Spawn(effect, transform().position(), transform().rotation(),
                               destroyBuiltEffect ? destroyBuiltDuration : -1.0f);
    co_return;
  }
  // The refund is paid when the sale completes.
  ResourceManager::GainResource(GetValue(), {}, true);
  Vessar::OnTowerSold(this);
  RemoveFromGame();
}

// ---------------------------------------------------------------------------------------------
// Upgrades, prices, value

int UnitTower::ReadyToBeUpgrade() const {
  if (levels.currentActiveStat < static_cast<int>(levels.stats.size()) - 1) return 1;
  if (nextLevelTowerList.size() >= 2 && nextLevelTowerList[1]) return 2;
  if (!nextLevelTowerList.empty() && nextLevelTowerList[0]) return 1;
  return 0;
}

std::string UnitTower::Upgrade(int ID) {
  const bool lastStat = levels.currentActiveStat >= static_cast<int>(levels.stats.size()) - 1;
  if (nextLevelTowerList.empty() && lastStat) return "Tower is at maximum level!";
  // A tower going, gone or still going up cannot take another level.
  if (destroyed) return "Tower is destroyed!";
  if (construction == Construction::Deconstructing) return "Tower is being sold!";
  if (construction == Construction::Constructing) return "Tower is under construction!";
  const std::vector<int> price = GetCost(ID);
  if (price.empty() && lastStat) return "Tower is at maximum level!";
  if (ResourceManager::HasSufficientResource(price) != -1) return "Insufficient Resource";
  ResourceManager::SpendResource(price);

  // A new level grants a new buff record: the old one is taken back at once.
  if (support.supportRoutineRunning) WithdrawBuffs();
  if (!lastStat) {
    level += 1;
    levels.currentActiveStat += 1;
    AddValue(GetActiveStat().cost);
    Build(true);
    return "";
  }

  const int count = static_cast<int>(nextLevelTowerList.size());
  const int index = std::clamp(ID, 0, count - 1);
  platform::SceneObject* next = nextLevelTowerList[static_cast<std::size_t>(index)].get();
  platform::SceneObject* copy = next ? engine().Instantiate(*next, transform().position(), transform().rotation()) : nullptr;
  UnitTower* tower = copy ? copy->Get<UnitTower>() : nullptr;
  if (!tower) {
    platform::Log::Warning(fmt::format("next level tower of '{}' is not a tower", unitName));
    if (copy) engine().Destroy(copy);
    return "";
  }
  tower->InitTower(instanceID);  // the replacement keeps the serial
  tower->SetPlatform(occupiedPlatform.get(), occupiedNode);
  tower->AddValue(value);
  tower->level = level + 1;
  tower->Build(true);
  GameControl::SelectTower(tower);
  // No destroyed event: the tower lives on as its replacement, on the same node.
  destroyed = true;
  engine().Destroy(&object());
  return "";
}

std::vector<int> UnitTower::GetCost(int ID) const {
  ID = std::max(0, ID);
  const std::vector<int>* base = nullptr;
  float m = 1.0f;
  if (isSampleTower) {
    m = GetBuildCostMultiplier();
    base = &GetActiveStat().cost;
  } else {
    m = GetUpgradeCostMultiplier();
    if (levels.currentActiveStat < static_cast<int>(levels.stats.size()) - 1) {
      base = &levels.stats[static_cast<std::size_t>(levels.currentActiveStat + 1)].cost;
    } else if (ID < static_cast<int>(nextLevelTowerList.size()) && nextLevelTowerList[static_cast<std::size_t>(ID)]) {
      const UnitTower* next = nextLevelTowerList[static_cast<std::size_t>(ID)]->Get<UnitTower>();
      if (next && !next->levels.stats.empty()) base = &next->levels.stats[0].cost;
    }
    if (!base) {
      platform::Log::Info("no next level tower?");
      return {};
    }
  }
  std::vector<int> price;
  price.reserve(base->size());
  // Halves go to the even neighbour.
  for (int amount : *base) price.push_back(static_cast<int>(std::nearbyint(m * static_cast<float>(amount))));
  return price;
}

// A perk value of 0.2 gives a factor of 0.8, so a list price of 50 costs 40.
float UnitTower::GetBuildCostMultiplier() const { return 1.0f - PerkManager::GetTowerBuildCost(prefabID); }
float UnitTower::GetUpgradeCostMultiplier() const { return 1.0f - PerkManager::GetTowerUpgradeCost(prefabID); }

std::vector<int> UnitTower::GetValue() const {
  const float ratio = GameControl::GetSellTowerRefundRatio();
  std::vector<int> refund;
  refund.reserve(value.size());
  // The cast cuts the fraction: at a ratio of 0.5, an invested 25 refunds 12. Since value holds
  // list prices, a perk discount on the purchase does not lower the refund.
  for (int amount : value) refund.push_back(static_cast<int>(ratio * static_cast<float>(amount)));
  return refund;
}

void UnitTower::AddValue(const std::vector<int>& list) {
  // Lists of different lengths are allowed, with missing kinds counting as 0: {100} plus {50, 20}
  // gives {150, 20}.
  if (value.size() < list.size()) value.resize(list.size(), 0);
  for (std::size_t i = 0; i < list.size(); ++i) value[i] += list[i];
}

// ---------------------------------------------------------------------------------------------
// Kind routines

Routine UnitTower::AOERoutine() {
  co_await platform::Seconds(GetCooldown());
  while (true) {
    if (stunned || IsInConstruction()) {
      co_await platform::NextFrame();
      continue;
    }
    // Every pulse of the level fills one list, taken while in use (a pulse inside would get a
    // list of its own), so that no tower grows its own as more creeps come into range.
    std::vector<Unit*> inRange = std::exchange(engine().State<PulseScratch>().units, {});
    Vessar::GetUnitInRange(transform().position(), GetRange(), 0.0f, targeting.maskTarget, inRange);
    if (!inRange.empty()) {
      // The tower's stats hold for the whole pulse: read once, not once per creep hit.
      const AttackerStats stats = GetAttackerStats();
      for (Unit* unit : inRange) {
        AttackInstance attack(this, unit);
        attack.Process(stats);
        unit->ApplyEffect(attack);
      }
    }
    inRange.clear();
    engine().State<PulseScratch>().units = std::move(inRange);
    SpawnEffectObject();
    co_await platform::Seconds(GetCooldown());
  }
}

Routine UnitTower::ResourceRoutine() {
  co_await platform::Seconds(GetCooldown());
  while (true) {
    if (stunned || IsInConstruction()) {
      co_await platform::NextFrame();
      continue;
    }
    SpawnEffectObject();
    // The perk gains travel as a separate argument from the tower's own gain; the sale refund
    // passes an empty list there.
    ResourceManager::GainResource(GetResourceGain(), PerkManager::GetRscTowerGain(), true);
    co_await platform::Seconds(GetCooldown());
  }
}

Routine UnitTower::MineRoutine() {
  std::vector<Unit*> inBlast;
  while (true) {
    co_await platform::Seconds(0.1f);
    if (destroyed || IsInConstruction()) continue;
    if (!engine().physics().AnyInSphere(transform().position(), GetRange(), targeting.maskTarget)) continue;
    Vessar::GetUnitInRange(transform().position(), GetAOERadius(), 0.0f, targeting.maskTarget, inBlast);
    for (Unit* unit : inBlast) {
      AttackInstance attack(this, unit);
      attack.Process();
      unit->ApplyEffect(attack);
    }
    SpawnEffectObject();
    Destroyed(0.0f);
    co_return;
  }
}

// ---------------------------------------------------------------------------------------------
// Leaving play

void UnitTower::Destroyed(float /*delay*/) {
  // Makes repeated calls harmless: the event and the removal happen once. A sale does not pass
  // through here, so it raises the sold event but not this one. The delay argument is ignored in
  // favour of the animation's.
  if (destroyed) return;
  Vessar::OnUnitTowerDestroyed(this);
  RemoveFromGame();
}

void UnitTower::RemoveFromGame() {
  if (TowerSelectionView* view = TowerSelectionView::Of(engine())) view->TowerLeftPlay(this);
  destroyed = true;
  // The platform frees the node and re-routes its creeps.
  if (platform::SceneObject* on = occupiedPlatform.get()) {
    if (auto* site = on->Get<TowerSite>()) site->UnbuildTower(occupiedNode);
  }
  Unit::Destroyed(PlayAnimDestroyed());
}

// ---------------------------------------------------------------------------------------------
// Sample tower and texts

void UnitTower::SetAsSampleTower(UnitTower* tower) {
  isSampleTower = true;
  srcTower = tower ? &tower->object() : nullptr;
  transform().SetPosition(platform::Vec3(0.0f, 99999.0f, 0.0f));
  const auto kinds = static_cast<std::size_t>(std::max(0, ResourceManager::GetResourceCount()));
  for (UnitStat& stat : levels.stats) stat.cost.resize(kinds, 0);
}

std::string UnitTower::GetDespStats() const {
  const UnitStat& stat = GetActiveStat();
  if (stat.useCustomDesp) return stat.desp;
  std::string text;
  auto pct = [](float v) { return fmt::format("{:.0f}", v * 100.0f); };
  if (type == TowerType::Turret || type == TowerType::AOE || type == TowerType::Mine) {
    const float min = GetDamageMin();
    const float max = GetDamageMax();
    if (max > 0.0f) {
      text += min == max ? fmt::format("Damage:\t\t {:.0f}", max) : fmt::format("Damage:\t\t {:.0f}-{:.0f}", min, max);
    }
    if (GetAOERadius() > 0.0f) text += " (AOE)";
    if (type != TowerType::Mine && GetCooldown() > 0.0f) text += fmt::format("\nCooldown:\t {:.1f}s", GetCooldown());
    if (!text.empty()) text += "\n";
    if (GetCritChance() > 0.0f) text += "\n" + pct(GetCritChance()) + "% Chance to score critical hit";
    const Stun stun = GetStun();
    if (stun.IsValid()) text += "\n" + pct(stun.chance) + "% Chance to stuns target";
    const Slow slow = GetSlow();
    if (slow.IsValid()) text += fmt::format("\nSlows target for {:.1f} seconds", slow.duration);
    const Dot dot = GetDot();
    if (dot.interval > 0.0f && dot.GetTotalDamage() > 0.0f)
      text += fmt::format("\nDamage target by {:.0f} over {:.0f}s", dot.GetTotalDamage(), dot.duration);
    if (DamageShieldOnly()) text += "\nDamage target's shield only";
    if (GetShieldBreak() > 0.0f) text += "\n" + pct(GetShieldBreak()) + "% Chance to break shield";
    if (GetShieldPierce() > 0.0f) text += "\n" + pct(GetShieldPierce()) + "% Chance to pierce shield";
    const InstantKill ik = GetInstantKill();
    if (ik.IsValid()) text += "\n" + pct(ik.chance) + "% Chance to kill target instantly";
    return text;
  }
  if (type == TowerType::Support) {
    const vessar::Buff& buff = GetBuff();
    if (buff.damageBuff > 0.0f) text += "Damage Buff: " + pct(buff.damageBuff) + "%";
    if (buff.cooldownBuff > 0.0f) text += "\nCooldown Buff: " + pct(buff.cooldownBuff) + "%";
    if (buff.rangeBuff > 0.0f) text += "\nRange Buff: " + pct(buff.rangeBuff) + "%";
    if (buff.criticalBuff > 0.0f) text += "\nCritical Buff: " + pct(buff.criticalBuff) + "%";
    if (buff.hitBuff > 0.0f) text += "\nHit Buff: " + pct(buff.hitBuff) + "%";
    if (buff.dodgeBuff > 0.0f) text += "\nDodge Buff: " + pct(buff.dodgeBuff) + "%";
    if (!text.empty()) text += "\n";
    if (buff.regenHP > 0.0f) {
      const float amount = buff.regenHP < 1.0f ? 1.0f : buff.regenHP;
      const float period = buff.regenHP < 1.0f ? 1.0f / buff.regenHP : 1.0f;
      text += fmt::format("\nRegen {:.0f}HP every {:.0f}s", amount, period);
    }
    return text;
  }
  if (type == TowerType::Resource) return "Regenerate resource overtime";
  return "";
}

}  // namespace vessar
