// Physics costs at the scale of a crowded level: thousands of moving creeps, towers scanning
// with sphere overlaps, camera rays against platforms, obstacles and a terrain.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/BoxCollider.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/SphereCollider.h"
#include "platform/TerrainCollider.h"

namespace vessar::platform {
namespace {

struct Lcg {
  std::uint32_t state = 1;
  float Next(float lo, float hi) {
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
};

// `count` spheres of radius 0.5 spread over a 200 x 200 field.
std::vector<Transform*> AddCreeps(Engine& engine, int count, Lcg& rng, bool trigger = false) {
  std::vector<Transform*> moved;
  for (int i = 0; i < count; ++i) {
    SceneObject* o = engine.CreateObject("Creep");
    o->SetLayer(31);
    o->transform().SetPosition({rng.Next(-100, 100), 0.5f, rng.Next(-100, 100)});
    o->Add<SphereCollider>()->SetTrigger(trigger);
    moved.push_back(&o->transform());
  }
  engine.physics().SyncTransforms();
  return moved;
}

void BM_SyncMovingSpheres(benchmark::State& state) {
  Engine engine;
  Lcg rng;
  std::vector<Transform*> creeps = AddCreeps(engine, 10000, rng);
  std::vector<Vec3> velocity;
  for (std::size_t i = 0; i < creeps.size(); ++i) velocity.emplace_back(rng.Next(-0.1f, 0.1f), 0, rng.Next(-0.1f, 0.1f));
  int step = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Creeps walk to and fro (about 5 units each way), crossing a cell now and then.
    const float sign = (step++ / 50) % 2 == 0 ? 1.0f : -1.0f;
    for (std::size_t i = 0; i < creeps.size(); ++i) creeps[i]->Translate(velocity[i] * sign);
    state.ResumeTiming();
    engine.physics().SyncTransforms();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(creeps.size()));
}
BENCHMARK(BM_SyncMovingSpheres)->Unit(benchmark::kMicrosecond);

void BM_SyncStillSpheres(benchmark::State& state) {
  Engine engine;
  Lcg rng;
  AddCreeps(engine, 10000, rng);
  for (auto _ : state) engine.physics().SyncTransforms();
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_SyncStillSpheres)->Unit(benchmark::kMicrosecond);

// A full fixed step: 10,000 creeps moved, 100 trigger shots checked for new contacts.
void BM_FixedStepWithTriggers(benchmark::State& state) {
  Engine engine;
  Lcg rng;
  std::vector<Transform*> creeps = AddCreeps(engine, 10000, rng);
  std::vector<Transform*> shots = AddCreeps(engine, 100, rng, true);
  creeps.insert(creeps.end(), shots.begin(), shots.end());
  for (auto _ : state) {
    state.PauseTiming();
    for (Transform* t : creeps) t->Translate({rng.Next(-0.1f, 0.1f), 0, rng.Next(-0.1f, 0.1f)});
    state.ResumeTiming();
    engine.physics().FixedStep();
  }
}
BENCHMARK(BM_FixedStepWithTriggers)->Unit(benchmark::kMicrosecond);

// Sphere overlap among 10,000 creeps; the arguments are the radius and the hash cell, in tenths.
void BM_OverlapSphere(benchmark::State& state) {
  Engine engine;
  Lcg rng;
  engine.physics().SetCellSize(static_cast<float>(state.range(1)) / 10.0f);
  AddCreeps(engine, 10000, rng);
  const auto radius = static_cast<float>(state.range(0)) / 10.0f;
  std::vector<Vec3> centres;
  for (int i = 0; i < 1024; ++i) centres.emplace_back(rng.Next(-90, 90), 0, rng.Next(-90, 90));
  std::vector<Collider*> found;
  std::int64_t hits = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    hits += engine.physics().SphereOverlap(centres[i++ & 1023], radius, found, Physics::LayerBit(31));
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["hits"] = benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_OverlapSphere)->Args({100, 40})->Args({45, 40})->Args({100, 20})->Args({100, 80});

// Rays from a strategy camera 30 units up to points of a 200 x 200 terrain with 500 boxes on it.
// The argument is the box edge: 1.5 (tower-sized, in the hash) or 8 (platform-sized, in the tree).
void BM_RaycastBoxesAndTerrain(benchmark::State& state) {
  Engine engine;
  Lcg rng;
  SceneObject* ground = engine.CreateObject("Terrain");
  ground->transform().SetPosition({-100, 0, -100});
  std::vector<float> heights(201 * 201);
  for (int j = 0; j <= 200; ++j)
    for (int i = 0; i <= 200; ++i)
      heights[static_cast<std::size_t>(j * 201 + i)] = 1.5f * std::sin(0.07f * i) * std::cos(0.05f * j);
  ground->Add<TerrainCollider>()->SetHeights(201, 201, std::move(heights));
  const float edge = static_cast<float>(state.range(0)) / 10.0f;
  for (int i = 0; i < 500; ++i) {
    SceneObject* o = engine.CreateObject("Box");
    o->transform().SetPositionAndRotation({rng.Next(-95, 95), 1.0f, rng.Next(-95, 95)}, Euler(0, rng.Next(0, 90), 0));
    o->Add<BoxCollider>()->SetSize({edge, 2.0f, edge});
  }
  engine.physics().SyncTransforms();
  std::vector<Ray> rays;
  for (int i = 0; i < 1024; ++i) {
    const Vec3 eye(rng.Next(-60, 60), 30.0f, rng.Next(-60, 60) - 25.0f);
    const Vec3 target(eye.x + rng.Next(-30, 30), 0.0f, eye.z + 25.0f + rng.Next(-20, 20));
    rays.push_back({eye, glm::normalize(target - eye)});
  }
  RayHit hit;
  std::int64_t boxHits = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    const Ray& r = rays[i++ & 1023];
    if (engine.physics().RayCast(r, hit) && hit.collider->shape() == ColliderShape::Box) ++boxHits;
  }
  state.counters["boxHits"] = benchmark::Counter(static_cast<double>(boxHits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RaycastBoxesAndTerrain)->Arg(15)->Arg(80);

// A ray skimming over 10,000 creeps from one side of the field to the other without touching
// any: the worst case for the cell walk (50 cells, each with its neighbours).
void BM_RaycastAcrossField(benchmark::State& state) {
  Engine engine;
  Lcg rng;
  std::vector<Transform*> creeps = AddCreeps(engine, 10000, rng);
  for (Transform* t : creeps) {  // clear a lane along z = 0 for the ray
    const Vec3 p = t->position();
    if (std::abs(p.z) < 1.0f) t->SetPosition({p.x, p.y, p.z < 0.0f ? p.z - 1.0f : p.z + 1.0f});
  }
  engine.physics().SyncTransforms();
  RayHit hit;
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine.physics().RayCast({-110, 0.5f, 0}, {1, 0, 0}, hit));
  }
}
BENCHMARK(BM_RaycastAcrossField);

}  // namespace
}  // namespace vessar::platform
