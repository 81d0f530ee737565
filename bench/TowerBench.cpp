// Towers at scale: target scans, aiming, projectiles, the fire-to-return cycle, area impacts, and
// a field of 10,000 walking creeps under 1,000 turrets.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "core/Vessar.h"
#include "paths/PathTD.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/SphereCollider.h"
#include "units/AttackInstance.h"
#include "units/ObjectPoolManager.h"
#include "units/ShootObject.h"
#include "units/UnitTower.h"
#include "waves/UnitCreep.h"

using namespace vessar;
using platform::Vec3;

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kHalf = 100.0f;  // the field is 200 x 200

// Creeps walking back and forth along 50 lanes across the field; killed creeps come back at
// once, so the field keeps its count while towers shoot.
struct Field {
  platform::Engine engine;
  std::vector<PathTD*> lanes;
  platform::SceneObject* creepPrefab = nullptr;
  platform::SceneObject* shotPrefab = nullptr;
  platform::SceneObject* towerPrefab = nullptr;
  std::vector<UnitTower*> towers;
  int serial = 0;
  int killed = 0;
  platform::Event<void(UnitCreep*)>::Token token = 0;

  Field(int creepCount, float creepHP, bool walking) {
    engine.Seed(5);
    engine.time().fixedStep = kStep;
    ObjectPoolManager::Init();
    for (int k = 0; k < 50; ++k) {
      const float z = -kHalf + 4.0f * static_cast<float>(k) + 2.0f;
      platform::SceneObject* root = engine.CreateObject("Lane");
      PathTD* path = root->Add<PathTD>();
      path->createPathLine = false;
      path->dynamicOffset = 0.0f;
      path->loop = true;
      path->loopPoint = 1;
      for (float x : {-kHalf, kHalf, -kHalf}) {
        platform::SceneObject* wp = engine.CreateObject("WP", &root->transform());
        wp->transform().SetPosition(Vec3(x, 0.0f, z));
        path->wpList.push_back(&wp->transform());
      }
      path->Init();
      lanes.push_back(path);
    }
    creepPrefab = engine.CreateTemplate("Creep");
    auto* c = creepPrefab->Add<UnitCreep>();
    c->defaultHP = creepHP;
    c->moveSpeed = walking ? 3.0f : 0.0f;
    c->HPStaggerDuration = 0.0f;
    c->levels.stats = {UnitStat{}};  // one block, so that no creep made for the pool warns
    ObjectPoolManager::New(creepPrefab, creepCount);
    for (int i = 0; i < creepCount; ++i) SpawnCreep();
    token = Vessar::onCreepDestroyedE().Subscribe([this](UnitCreep*) { ++killed; });

    shotPrefab = engine.CreateTemplate("Shot");
    auto* so = shotPrefab->Add<ShootObject>();
    so->type = ShootObjectType::Projectile;
    so->speed = 25.0f;
    so->maxShootAngle = 10.0f;
    so->maxShootRange = 8.0f;

    towerPrefab = engine.CreateTemplate("Tower");
    auto* t = towerPrefab->Add<UnitTower>();
    t->type = TowerType::Turret;
    t->targeting.targetPriority = TargetPriority::Nearest;
    UnitStat stat;
    stat.hit = 1.0f;
    stat.damageMin = stat.damageMax = 10.0f;
    stat.cooldown = 1.0f;
    stat.range = 5.0f;
    stat.shootObject = shotPrefab;
    t->levels.stats = {stat};
    towerPrefab->Add<platform::SphereCollider>();
    platform::SceneObject* turret = engine.CreateTemplate("Turret", &towerPrefab->transform());
    turret->transform().SetLocalPosition(Vec3(0.0f, 1.2f, 0.0f));
    platform::SceneObject* barrel = engine.CreateTemplate("Barrel", &turret->transform());
    platform::SceneObject* muzzle = engine.CreateTemplate("Muzzle", &barrel->transform());
    muzzle->transform().SetLocalPosition(Vec3(0.0f, 0.0f, 0.6f));
    t->turretObject = &turret->transform();
    t->targeting.barrelObject = &barrel->transform();
    t->targeting.shootPoints = {&muzzle->transform()};
    engine.Frame(kStep);
  }
  ~Field() { Vessar::onCreepDestroyedE().Unsubscribe(token); }

  void SpawnCreep() {
    platform::Random& r = engine.random();
    PathTD* lane = lanes[static_cast<std::size_t>(r.RangeInt(0, static_cast<int>(lanes.size())))];
    const Vec3 at(r.Range(-kHalf, kHalf), 0.0f, lane->wpList[0]->position().z);
    auto* creep = ObjectPoolManager::Spawn(creepPrefab, at, platform::Identity())->Get<UnitCreep>();
    creep->Init(lane, serial++, 0);
  }
  // 1,000 turrets on a 40 x 25 grid, placed together.
  void PlaceTowers(int count) {
    for (int i = 0; i < count; ++i) {
      const Vec3 at(-kHalf + 5.0f * static_cast<float>(i % 40) + 2.5f, 0.0f,
                    -kHalf + 8.0f * static_cast<float>(i / 40) + 4.0f);
      auto* tower = engine.Instantiate(*towerPrefab, at, platform::Identity())->Get<UnitTower>();
      tower->InitTower(i + 1);
      towers.push_back(tower);
    }
  }
  void Frame() {
    engine.Frame(kStep);
    for (; killed > 0; --killed) SpawnCreep();
  }
};

// One scan of a tower in the middle of 10,000 creeps; range 7 holds about 40 of them.
template <bool kList>
void TargetScan(benchmark::State& state) {
  Field field(10000, 100.0f, false);
  field.PlaceTowers(1);
  UnitTower* tower = field.towers[0];
  tower->transform().SetPosition(Vec3(0.0f, 0.0f, 2.0f));
  tower->levels.stats[0].range = 7.0f;
  tower->targeting.targetPriority = static_cast<TargetPriority>(state.range(0));
  field.engine.Frame(kStep);
  std::vector<Unit*> inRange;
  Vessar::GetUnitInRange(tower->transform().position(), 7.0f, 0.0f, tower->targeting.maskTarget, inRange);
  Unit* chosen = kList ? tower->ChooseTargetFromList() : tower->ChooseTarget();  // warm the scratch lists
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    chosen = kList ? tower->ChooseTargetFromList() : tower->ChooseTarget();
    benchmark::DoNotOptimize(chosen);
  }
  // Counted before the counters' own entries are made.
  const std::uint64_t allocations = bench::AllocationCount() - before;
  state.counters["candidates"] = static_cast<double>(inRange.size());
  state.counters["allocs_per_scan"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
void BM_TargetScanHashWalk(benchmark::State& state) { TargetScan<false>(state); }
void BM_TargetScanListQuery(benchmark::State& state) { TargetScan<true>(state); }
BENCHMARK(BM_TargetScanHashWalk)->Arg(0)->Arg(1)->Arg(3)->Arg(4);
BENCHMARK(BM_TargetScanListQuery)->Arg(0)->Arg(1)->Arg(3)->Arg(4);

// Aiming of 1,000 turrets with a turret and a barrel, each at a target, per tower and step.
void BM_AimPerTower(benchmark::State& state) {
  Field field(2000, 1e9f, false);
  field.PlaceTowers(1000);
  std::vector<UnitCreep*> creeps = field.engine.All<UnitCreep>();
  for (std::size_t i = 0; i < field.towers.size(); ++i) field.towers[i]->target = creeps[i % creeps.size()];
  for (auto _ : state)
    for (UnitTower* t : field.towers) t->AimTurret(kStep);
  state.SetItemsProcessed(state.iterations() * 1000);
  state.counters["ns_per_tower"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1000.0,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AimPerTower);

// The same towers tracking targets that move every step, as creeps walking past do: the turret
// and barrel turn each step.
void BM_AimPerTowerTracking(benchmark::State& state) {
  Field field(2000, 1e9f, false);
  field.PlaceTowers(1000);
  std::vector<UnitCreep*> creeps = field.engine.All<UnitCreep>();
  std::vector<UnitCreep*> targets;
  for (std::size_t i = 0; i < field.towers.size(); ++i) {
    UnitCreep* creep = creeps[i % creeps.size()];
    creep->transform().SetPosition(field.towers[i]->transform().position() + Vec3(3.0f, 0.0f, 0.0f));
    field.towers[i]->target = creep;
    if (i < creeps.size()) targets.push_back(creep);
  }
  for (UnitTower* t : field.towers) t->AimTurret(kStep);
  float angle = 0.0f;
  for (auto _ : state) {
    state.PauseTiming();
    // Each target walks a circle of radius 3 round its tower at 3 units per second.
    angle += kStep;
    for (std::size_t i = 0; i < targets.size(); ++i) {
      const Vec3 centre = field.towers[i]->transform().position();
      targets[i]->transform().SetPosition(centre + 3.0f * Vec3(std::cos(angle), 0.0f, std::sin(angle)));
    }
    state.ResumeTiming();
    for (UnitTower* t : field.towers) t->AimTurret(kStep);
  }
  state.counters["ns_per_tower"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1000.0,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AimPerTowerTracking);

// 1,000 projectiles flying towards targets far away: one fixed step, per projectile.
void BM_ProjectileStep(benchmark::State& state) {
  Field field(0, 1e9f, false);
  platform::SceneObject* far = field.engine.CreateTemplate("Far");
  far->Add<UnitCreep>()->moveSpeed = 0.0f;
  auto* target = field.engine.Instantiate(*far, Vec3(0.0f, 0.0f, 1e6f), platform::Identity())->Get<UnitCreep>();
  target->Init(nullptr, 0, 0);
  auto* attacker = field.engine.Instantiate(*field.towerPrefab)->Get<UnitTower>();
  attacker->InitTower(1);
  for (int i = 0; i < 1000; ++i) {
    SharedAttack attack = MakeSharedAttack(attacker, target);
    auto* shot = ObjectPoolManager::Spawn(field.shotPrefab, Vec3(static_cast<float>(i), 0.0f, 0.0f), platform::Identity())
                     ->Get<ShootObject>();
    shot->Shoot(attack, nullptr);
  }
  field.engine.Destroy(&attacker->object());
  field.engine.Frame(kStep);
  const std::int64_t steps = field.engine.time().fixedStepCount;
  for (auto _ : state) field.engine.Frame(kStep);
  const double perStep = static_cast<double>(field.engine.time().fixedStepCount - steps) * 1000.0;
  state.counters["ns_per_projectile_step"] = benchmark::Counter(perStep, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ProjectileStep);

// One turret firing at one creep that never dies: the whole fire-to-return cycle of its volleys.
void BM_FireCycleAllocations(benchmark::State& state) {
  Field field(1, 1e12f, false);
  field.PlaceTowers(1);
  UnitCreep* creep = field.engine.All<UnitCreep>()[0];
  creep->transform().SetPosition(field.towers[0]->transform().position() + Vec3(3.0f, 0.0f, 0.0f));
  for (int i = 0; i < 600; ++i) field.Frame();  // pools, scratch lists and recycled blocks warm
  const std::uint64_t before = bench::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    field.Frame();
    ++frames;
  }
  state.counters["allocs_per_second"] =
      static_cast<double>(bench::AllocationCount() - before) / (static_cast<double>(frames) * kStep);
  state.counters["hp_lost"] = 1e12 - static_cast<double>(creep->HP);
}
BENCHMARK(BM_FireCycleAllocations)->Iterations(3000);

// An area shot landing among 40 creeps: 39 fresh attacks processed and applied, and the victim's.
void BM_AreaImpact40(benchmark::State& state) {
  Field field(0, 1e12f, false);
  platform::SceneObject* prefab = field.creepPrefab;
  std::vector<UnitCreep*> creeps;
  for (int i = 0; i < 40; ++i) {
    const Vec3 at(static_cast<float>(i % 8) * 0.4f, 0.0f, static_cast<float>(i / 8) * 0.4f);
    auto* c = field.engine.Instantiate(*prefab, at, platform::Identity())->Get<UnitCreep>();
    c->Init(nullptr, i, 0);
    creeps.push_back(c);
  }
  field.PlaceTowers(1);
  UnitTower* tower = field.towers[0];
  tower->levels.stats[0].aoeRadius = 4.0f;
  field.engine.Frame(kStep);
  for (auto _ : state) {
    SharedAttack attack = MakeSharedAttack(tower, creeps[0]);
    attack->Process();
    auto* shot = ObjectPoolManager::Spawn(field.shotPrefab, Vec3(1.0f, 0.0f, 1.0f), platform::Identity())->Get<ShootObject>();
    shot->type = ShootObjectType::Effect;
    shot->Shoot(std::move(attack), nullptr);
    shot->Hit();
  }
}
BENCHMARK(BM_AreaImpact40);

// The whole field at 60 Hz: 10,000 creeps walking, 1,000 turrets (or none) scanning, aiming and
// firing, kills and spawns. Average and worst frame.
void BM_FieldFrame(benchmark::State& state) {
  Field field(10000, 60.0f, true);
  field.PlaceTowers(static_cast<int>(state.range(0)));
  for (int i = 0; i < 120; ++i) field.Frame();
  double worst = 0.0;
  int slow = 0;
  int kills = 0;
  std::vector<double> times;
  times.reserve(600);
  auto counter = Vessar::onCreepDestroyedE().Subscribe([&](UnitCreep*) { ++kills; });
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    field.Frame();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    worst = std::max(worst, ms);
    if (ms > 2.0) ++slow;
    times.push_back(ms);
  }
  Vessar::onCreepDestroyedE().Unsubscribe(counter);
  // On a shared machine the single worst frame is often another process's doing: the 99th
  // percentile shows what the game itself does in its slowest frames.
  std::sort(times.begin(), times.end());
  state.counters["p99_ms"] = times.empty() ? 0.0 : times[times.size() * 99 / 100];
  state.counters["worst_ms"] = worst;
  state.counters["frames_over_2ms"] = slow;
  state.counters["kills_per_second"] = static_cast<double>(kills) / (static_cast<double>(state.iterations()) * kStep);
}
BENCHMARK(BM_FieldFrame)->Arg(0)->Arg(1000)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
