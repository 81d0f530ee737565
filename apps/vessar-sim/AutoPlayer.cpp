#include "AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "abilities/AbilityManager.h"
#include "core/GameControl.h"
#include "core/ResourceManager.h"
#include "paths/BuildManager.h"
#include "paths/PathTD.h"
#include "paths/PlatformTD.h"
#include "perks/PerkManager.h"
#include "platform/Engine.h"
#include "units/UnitTower.h"
#include "waves/SpawnManager.h"
#include "waves/UnitCreep.h"

namespace vessar::sim {

using platform::Vec3;

namespace {

// Route points this far apart stand for the ground a tower watches.
constexpr float kSampleStep = 0.5f;
// An aimed ability fires on at least this many creeps under it; an ability that covers the field
// waits for a crowd this big.
constexpr int kAimedCrowd = 3;
constexpr int kFieldCrowd = 6;
// A tower this hurt gets a repair.
constexpr float kRepairBelow = 0.6f;
// An upgrade is counted as half the tower again: the kit's levels add about that.
constexpr float kUpgradeGain = 0.5f;

float Flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Points every kSampleStep along every path's current route, platforms' grid routes included:
// where the creeps will walk.
std::vector<Vec3> RoutePoints(platform::Engine& engine) {
  std::vector<Vec3> points;
  for (const PathTD* path : engine.All<PathTD>()) {
    bool first = true;
    Vec3 last{0.0f};
    for (int i = 0; i < static_cast<int>(path->wpSectionList.size()); ++i) {
      const Route route = path->GetWPSectionPath(i);
      for (std::size_t p = 0; p < RouteSize(route); ++p) {
        const Vec3 next = (*route)[p];
        if (first) {
          points.push_back(next);
          first = false;
        } else {
          const float length = Flat(last, next);
          const int steps = std::max(1, static_cast<int>(std::ceil(length / kSampleStep)));
          for (int s = 1; s <= steps; ++s) points.push_back(last + (next - last) * (static_cast<float>(s) / steps));
        }
        last = next;
      }
    }
  }
  return points;
}

bool InRange(const Vec3& p, const Vec3& at, float rangeMin, float range) {
  const float d = Flat(p, at);
  return d <= range && d >= rangeMin;
}

// The ground a tower would watch, each route point counted less for every attacking tower that
// watches it already (itself aside: `watchers` counts the others), so that the towers spread
// over every path instead of crowding the one most reached.
struct Ground {
  std::vector<Vec3> route;
  std::vector<int> watchers;  // attacking towers in range of each route point
};

float Coverage(const Ground& ground, const Vec3& at, float rangeMin, float range, int self) {
  float sum = 0.0f;
  for (std::size_t i = 0; i < ground.route.size(); ++i)
    if (InRange(ground.route[i], at, rangeMin, range)) sum += 1.0f / static_cast<float>(1 + ground.watchers[i] - self);
  return sum;
}

float DamagePerSecond(const UnitTower& tower) {
  return 0.5f * (tower.GetDamageMin() + tower.GetDamageMax()) / std::max(0.05f, tower.GetCooldown());
}

// A price as one number: every kind counts the same.
float PriceOf(const std::vector<int>& cost) {
  float sum = 0.0f;
  for (int c : cost) sum += static_cast<float>(std::max(0, c));
  return std::max(1.0f, sum);
}

bool Affordable(const std::vector<int>& cost) {
  return !cost.empty() && ResourceManager::HasSufficientResource(cost) == -1;
}

bool Attacks(const UnitTower& tower) { return tower.type == TowerType::Turret || tower.type == TowerType::AOE; }

BuildScript::Action At(std::string verb, int index, const Vec3& p) {
  BuildScript::Action a;
  a.verb = std::move(verb);
  a.tower = index;
  // Tile centres and aims written to a script must read back as the same floats.
  a.x = p.x;
  a.z = p.z;
  return a;
}

std::vector<UnitCreep*> Creeps(platform::Engine& engine) {
  std::vector<UnitCreep*> creeps;
  for (UnitCreep* creep : engine.All<UnitCreep>())
    if (!creep->destroyed) creeps.push_back(creep);
  return creeps;
}

std::vector<UnitTower*> Towers(platform::Engine& engine) {
  std::vector<UnitTower*> towers;
  for (UnitTower* tower : engine.All<UnitTower>())
    if (!tower->destroyed && !tower->isSampleTower) towers.push_back(tower);
  return towers;
}

// The best use of one ability now, if any.
bool AbilityAction(platform::Engine& engine, BuildScript::Action& out) {
  AbilityManager* manager = AbilityManager::Instance();
  if (!manager) return false;
  const std::vector<UnitCreep*> creeps = Creeps(engine);
  if (creeps.empty()) return false;
  const std::vector<UnitTower*> towers = Towers(engine);
  for (int i = 0; i < static_cast<int>(manager->abilityList.size()); ++i) {
    const Ability& ability = manager->abilityList[static_cast<std::size_t>(i)];
    if (!ability.IsAvailable().empty()) continue;
    const AbilityEffect effect = ability.GetActiveEffect();
    const bool hurts = effect.damageMax > 0.0f || effect.stunChance > 0.0f || effect.slow.IsValid() || effect.HasDot();
    const bool helps = effect.damageBuff > 0.0f || effect.rangeBuff > 0.0f || effect.cooldownBuff > 0.0f ||
                       effect.HPGainMax > 0.0f;
    if (!ability.requireTargetSelection) {
      const int crowd = hurts ? kFieldCrowd : kAimedCrowd;
      if ((hurts || helps) && static_cast<int>(creeps.size()) >= crowd) {
        out = At("ability", i, Vec3(0.0f));
        return true;
      }
      continue;
    }
    if (ability.singleUnitTargeting) {
      if (ability.targetType != Ability::_TargetType::Hostile && effect.HPGainMax > 0.0f) {
        const UnitTower* worst = nullptr;
        float worstShare = kRepairBelow;
        for (const UnitTower* tower : towers) {
          const float share = tower->HP / std::max(1e-3f, tower->GetFullHP());
          if (share < worstShare) worst = tower, worstShare = share;
        }
        if (worst) {
          out = At("ability", i, worst->transform().position());
          return true;
        }
      } else if (ability.targetType != Ability::_TargetType::Friendly && hurts) {
        const UnitCreep* strongest = creeps.front();
        for (const UnitCreep* creep : creeps)
          if (creep->HP > strongest->HP) strongest = creep;
        out = At("ability", i, strongest->transform().position());
        return true;
      }
      continue;
    }
    const float radius = std::max(0.5f, ability.GetAOERadius());
    if (hurts) {
      // On the creep with the most others around it.
      int best = 0;
      Vec3 where{0.0f};
      for (const UnitCreep* centre : creeps) {
        const Vec3 c = centre->transform().position();
        int near = 0;
        for (const UnitCreep* other : creeps) near += Flat(other->transform().position(), c) <= radius ? 1 : 0;
        if (near > best) best = near, where = c;
      }
      if (best >= kAimedCrowd) {
        out = At("ability", i, where);
        return true;
      }
    } else if (helps && static_cast<int>(creeps.size()) >= kAimedCrowd) {
      // On the tower with the most attacking towers around it.
      int best = 0;
      Vec3 where{0.0f};
      for (const UnitTower* centre : towers) {
        const Vec3 c = centre->transform().position();
        int near = 0;
        for (const UnitTower* other : towers)
          near += Attacks(*other) && Flat(other->transform().position(), c) <= radius ? 1 : 0;
        if (near > best) best = near, where = c;
      }
      if (best >= 2) {
        out = At("ability", i, where);
        return true;
      }
    }
  }
  return false;
}

struct Choice {
  float value = 0.0f;  // damage per second on the route per unit of price
  BuildScript::Action action;
};

// The centre of every tile of a platform, row by row.
std::vector<Vec3> Tiles(const PlatformTD& platformTD) {
  std::vector<Vec3> tiles;
  const float g = platformTD.gridSize();
  const platform::Transform& t = platformTD.transform();
  for (int row = 0; row < platformTD.rows(); ++row)
    for (int column = 0; column < platformTD.columns(); ++column) {
      const Vec3 local((static_cast<float>(column) - 0.5f * static_cast<float>(platformTD.columns() - 1)) * g, 0.0f,
                       (static_cast<float>(row) - 0.5f * static_cast<float>(platformTD.rows() - 1)) * g);
      tiles.push_back(t.position() + t.rotation() * local);
    }
  return tiles;
}

// The best affordable tower to build on a free tile.
void BestBuild(const Ground& ground, Choice& best) {
  BuildManager* manager = BuildManager::Instance();
  if (!manager) return;
  // Nothing affordable: no tile needs checking.
  bool any = false;
  for (int k = 0; k < static_cast<int>(manager->sampleTowerList.size()) && !any; ++k) {
    const UnitTower* sample = BuildManager::GetSampleTower(k);
    any = sample && Attacks(*sample) && Affordable(sample->GetCost());
  }
  if (!any) return;
  for (const platform::Ref<PlatformTD>& platformRef : manager->buildPlatforms) {
    PlatformTD* platformTD = platformRef.get();
    if (!platformTD) continue;
    for (const Vec3& tile : Tiles(*platformTD)) {
      const BuildInfo info =
          BuildManager::CheckBuildRay(platform::Ray{Vec3(tile.x, 1000.0f, tile.z), Vec3(0.0f, -1.0f, 0.0f)});
      if (info.status != TileStatus::Available) continue;
      for (int k : info.availableTowerIDList) {
        const UnitTower* sample = BuildManager::GetSampleTower(k);
        if (!sample || !Attacks(*sample)) continue;
        const std::vector<int> cost = sample->GetCost();
        if (!Affordable(cost)) continue;
        const float covered = Coverage(ground, info.position, sample->GetRangeMin(), sample->GetRange(), 0);
        const float value = covered * DamagePerSecond(*sample) / PriceOf(cost);
        if (value > best.value) best = Choice{value, At("build", k, info.position)};
      }
    }
  }
}

// The best affordable upgrade of a tower in play.
void BestUpgrade(const std::vector<UnitTower*>& towers, const Ground& ground, Choice& best) {
  for (const UnitTower* tower : towers) {
    if (!Attacks(*tower) || tower->construction != Construction::None || tower->ReadyToBeUpgrade() == 0) continue;
    const std::vector<int> cost = tower->GetCost(0);
    if (!Affordable(cost)) continue;
    const Vec3 p = tower->transform().position();
    const float covered = Coverage(ground, p, tower->GetRangeMin(), tower->GetRange(), 1);
    const float value = covered * DamagePerSecond(*tower) * kUpgradeGain / PriceOf(cost);
    if (value > best.value) best = Choice{value, At("upgrade", 0, p)};
  }
}

// A tower that watches no route any more, on a platform no creep crosses (a tower on a walked
// platform shapes the route and stays).
bool SellAction(const std::vector<UnitTower*>& towers, const Ground& ground, BuildScript::Action& out) {
  for (const UnitTower* tower : towers) {
    if (!Attacks(*tower) || !tower->canBeSold || tower->construction != Construction::None) continue;
    const platform::SceneObject* on = tower->occupiedPlatform.get();
    const PlatformTD* platformTD = on ? on->Get<PlatformTD>() : nullptr;
    if (!platformTD || platformTD->IsWalkable()) continue;
    const Vec3 p = tower->transform().position();
    if (Coverage(ground, p, tower->GetRangeMin(), tower->GetRange(), 1) > 0.0f) continue;
    out = At("sell", 0, p);
    return true;
  }
  return false;
}

// The cheapest attacking tower's price in the first resource: what a perk must leave.
int CheapestTower() {
  int cheapest = std::numeric_limits<int>::max();
  for (int k = 0; k < BuildManager::GetTowerListCount(); ++k) {
    const UnitTower* sample = BuildManager::GetSampleTower(k);
    if (!sample || !Attacks(*sample)) continue;
    const std::vector<int> cost = sample->GetCost();
    if (!cost.empty()) cheapest = std::min(cheapest, cost[0]);
  }
  return cheapest == std::numeric_limits<int>::max() ? 0 : cheapest;
}

// A perk to buy now: one that costs none of the first resource whenever it is on offer; any
// other between waves, when what it leaves still pays for two of the cheapest towers, or on the
// research screen, where nothing else costs anything.
bool PerkAction(bool betweenWaves, bool research, BuildScript::Action& out) {
  std::vector<Perk>* perks = PerkManager::GetPerkList();
  if (!perks) return false;
  const std::vector<Rsc>& have = ResourceManager::GetResourceList();
  const int reserve = 2 * CheapestTower();
  for (const Perk& perk : *perks) {
    if (perk.purchased && !perk.repeatable) continue;
    if (!PerkManager::IsPerkAvailable(perk.ID).empty() || !Affordable(perk.cost)) continue;
    const int first = perk.cost.empty() ? 0 : perk.cost[0];
    if (first > 0 && (perk.repeatable || !betweenWaves)) continue;
    if (first > 0 && !research && (have.empty() || have[0].value - first < reserve)) continue;
    out = At("buy", perk.ID, Vec3(0.0f));
    return true;
  }
  return false;
}

}  // namespace

const std::vector<std::string>& AutoPlayer::Policies() {
  static const std::vector<std::string> policies{"default", "nothing"};
  return policies;
}

AutoPlayer::AutoPlayer(std::string policy) : policy_(std::move(policy)) {}

std::vector<BuildScript::Action> AutoPlayer::Decide(platform::Engine& engine, double now) {
  stillFrames_ = engine.time().frameDelta > 0.0f ? 0 : stillFrames_ + 1;
  const bool stillLook = stillFrames_ > 0 && stillFrames_ % kStillFramesPerLook == 0;
  if (now + 1e-9 < nextLook_ && !stillLook) return {};
  nextLook_ = now + kDecisionInterval;
  if (policy_ == "nothing" || !GameControl::Instance() || GameControl::IsGameOver()) return {};
  return Play(engine);
}

std::vector<BuildScript::Action> AutoPlayer::Play(platform::Engine& engine) {
  std::vector<BuildScript::Action> actions;
  BuildScript::Action action;
  // A scene with perks and no waves is the research screen between levels: research is all
  // there is to spend on.
  if (!SpawnManager::Instance()) {
    if (PerkAction(true, true, action)) actions.push_back(action);
    return actions;
  }
  const int wave = SpawnManager::GetCurrentWaveID();
  if (wave != waveSeen_) {
    waveSeen_ = wave;
    lifeAtWaveStart_ = GameControl::GetPlayerLife();
  }
  if (AbilityAction(engine, action)) actions.push_back(action);

  const std::vector<UnitTower*> towers = Towers(engine);
  Ground ground;
  ground.route = RoutePoints(engine);
  ground.watchers.assign(ground.route.size(), 0);
  for (const UnitTower* tower : towers) {
    if (!Attacks(*tower)) continue;
    const Vec3 p = tower->transform().position();
    for (std::size_t i = 0; i < ground.route.size(); ++i)
      ground.watchers[i] += InRange(ground.route[i], p, tower->GetRangeMin(), tower->GetRange()) ? 1 : 0;
  }
  if (SellAction(towers, ground, action)) {
    actions.push_back(action);
    return actions;
  }
  Choice best;
  BestBuild(ground, best);
  BestUpgrade(towers, ground, best);
  if (best.value > 0.0f) {
    actions.push_back(best.action);
    return actions;
  }

  const SpawnManager* spawner = SpawnManager::Instance();
  const bool betweenWaves = SpawnManager::GetActiveUnitCount() == 0 && !(spawner && spawner->spawning);
  if (PerkAction(betweenWaves && GameControl::IsGameStarted(), false, action)) {
    actions.push_back(action);
    return actions;
  }
  // Strong enough to call the next wave: the field is empty, nothing is left to buy, and the
  // last wave took no life.
  const bool moreWaves = SpawnManager::GetTotalWaveCount() < 0 || wave < SpawnManager::GetTotalWaveCount() - 1;
  if (spawner && betweenWaves && moreWaves && GameControl::GetPlayerLife() >= lifeAtWaveStart_)
    actions.push_back(At("next-wave", 0, Vec3(0.0f)));
  return actions;
}

}  // namespace vessar::sim
