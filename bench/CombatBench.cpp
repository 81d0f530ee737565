// Costs of combat's hot paths: resolving one attack, the unit-in-range query, a pool round
// trip (with its heap allocations) and publishing a hub event.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "platform/Event.h"
#include "core/Vessar.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/SphereCollider.h"
#include "units/ObjectPoolManager.h"
#include "units/AttackInstance.h"
#include "units/Unit.h"

using namespace vessar;
using platform::Vec3;

namespace {

Unit* MakeUnit(platform::Engine& engine, const Vec3& pos) {
  platform::SceneObject* object = engine.CreateObject("Unit");
  object->SetLayer(Vessar::GetLayerCreep());
  object->transform().SetPosition(pos);
  object->Add<platform::SphereCollider>()->SetRadius(0.5f);
  auto* unit = object->Add<Unit>();
  unit->levels.stats = {UnitStat{}};
  unit->defaultHP = 1e9f;
  unit->Init();
  return unit;
}

// A full resolution: hit, damage, critical, armour, shield split, pierce, break, stun, slow, dot.
void BM_AttackInstanceProcess(benchmark::State& state) {
  platform::Engine engine;
  Unit* src = MakeUnit(engine, {0, 0, 0});
  Unit* tgt = MakeUnit(engine, {5, 0, 0});
  UnitStat& s = src->levels.stats[0];
  s.hit = 0.9f;
  s.crit = Critical{0.3f, 2.0f};
  s.shieldPierce = 0.2f;
  s.shieldBreak = 0.1f;
  s.stun = Stun(0.5f, 1.0f);
  s.slow = Slow(0.5f, 2.0f);
  s.dot = Dot(3.0f, 1.0f, 2.0f);
  tgt->defaultShield = 1e9f;
  tgt->Init();
  for (auto _ : state) {
    AttackInstance attack(src, tgt);
    attack.Process();
    benchmark::DoNotOptimize(attack.damage);
  }
}
BENCHMARK(BM_AttackInstanceProcess);

// Radius 10 among 5,000 creeps spread over 200 × 200 (about 40 in range). The second figure is
// the physics overlap alone on the same scene: the share of the query that is not the game's.
void FillRangeScene(platform::Engine& engine) {
  platform::Random random(7);
  for (int i = 0; i < 5000; ++i) MakeUnit(engine, {random.Range(-100.0f, 100.0f), 0, random.Range(-100.0f, 100.0f)});
  engine.Frame(0.02f);
}
Vec3 QueryCentre(int i) { return {static_cast<float>(i % 100 - 50), 0, static_cast<float>((i * 7) % 100 - 50)}; }

void BM_GetUnitInRange(benchmark::State& state) {
  platform::Engine engine;
  FillRangeScene(engine);
  const std::uint32_t mask = 1u << Vessar::GetLayerCreep();
  std::size_t found = 0;
  int i = 0;
  for (auto _ : state) {
    std::vector<Unit*> units = Vessar::GetUnitInRange(QueryCentre(i++), 10.0f, 0.0f, mask);
    found += units.size();
    benchmark::DoNotOptimize(units.data());
  }
  state.counters["units/query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GetUnitInRange);

// The same query filling a list the caller keeps, as a tower's targeting loop does.
void BM_GetUnitInRangeIntoList(benchmark::State& state) {
  platform::Engine engine;
  FillRangeScene(engine);
  const std::uint32_t mask = 1u << Vessar::GetLayerCreep();
  std::vector<Unit*> units;
  std::size_t found = 0;
  int i = 0;
  for (auto _ : state) {
    Vessar::GetUnitInRange(QueryCentre(i++), 10.0f, 0.0f, mask, units);
    found += units.size();
    benchmark::DoNotOptimize(units.data());
  }
  state.counters["units/query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GetUnitInRangeIntoList);

void BM_GetUnitInRangePhysicsShare(benchmark::State& state) {
  platform::Engine engine;
  FillRangeScene(engine);
  const std::uint32_t mask = 1u << Vessar::GetLayerCreep();
  std::vector<platform::Collider*> found;
  int i = 0;
  for (auto _ : state) {
    engine.physics().SphereOverlap(QueryCentre(i++), 10.0f, found, mask);
    benchmark::DoNotOptimize(found.data());
  }
}
BENCHMARK(BM_GetUnitInRangePhysicsShare);

// One spawn and one return of a pooled projectile with a collider and a unit on it.
void BM_PoolSpawnUnspawn(benchmark::State& state) {
  platform::Engine engine;
  ObjectPoolManager::Init();
  platform::SceneObject* prefab = engine.CreateTemplate("Shell");
  prefab->Add<platform::SphereCollider>();
  prefab->Add<Unit>()->levels.stats = {UnitStat{}};
  ObjectPoolManager::New(prefab, 4);
  for (int warm = 0; warm < 100; ++warm) ObjectPoolManager::Unspawn(ObjectPoolManager::Spawn(prefab));
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    platform::SceneObject* shell = ObjectPoolManager::Spawn(prefab, {1, 0, 1}, platform::Identity());
    ObjectPoolManager::Unspawn(shell);
  }
  state.counters["allocs/pair"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PoolSpawnUnspawn);

// The same with an empty template: the pool's own bookkeeping plus activation and parenting.
void BM_PoolSpawnUnspawnBare(benchmark::State& state) {
  platform::Engine engine;
  ObjectPoolManager::Init();
  platform::SceneObject* prefab = engine.CreateTemplate("Spark");
  ObjectPoolManager::New(prefab, 4);
  for (int warm = 0; warm < 100; ++warm) ObjectPoolManager::Unspawn(ObjectPoolManager::Spawn(prefab));
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) ObjectPoolManager::Unspawn(ObjectPoolManager::Spawn(prefab, {1, 0, 1}, platform::Identity()));
  state.counters["allocs/pair"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PoolSpawnUnspawnBare);

struct Counter {
  int total = 0;
  void Add(int value) { total += value; }
};

// Ten member-function subscribers on one hub event.
void BM_PublishToTen(benchmark::State& state) {
  platform::Engine engine;  // the hub's events are its game context's
  Counter counters[10];
  for (Counter& c : counters) Vessar::onLifeE().Subscribe(&c, &Counter::Add);
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) Vessar::OnLife(1);
  state.counters["allocs/publish"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  benchmark::DoNotOptimize(counters[9].total);
  for (Counter& c : counters) Vessar::onLifeE().Unsubscribe(&c, &Counter::Add);
}
BENCHMARK(BM_PublishToTen);

}  // namespace
