// Costs of abilities and research: the perk bonus queries that towers and weapons make every
// step, with 32 towers that specific perks named; a purchase's commits whatever the length of
// the list bought before; a level start that loads 50 saved perks; and a map-wide ability's
// effect on 2,000 creeps.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "abilities/AbilityUnits.h"
#include "core/GameContext.h"
#include "core/GameControl.h"
#include "core/ResourceManager.h"
#include "core/Vessar.h"
#include "game/GameComponents.h"
#include "perks/PerkManager.h"
#include "perks/PerkProgress.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SphereCollider.h"
#include "units/Unit.h"

using namespace vessar;
using platform::Vec3;

namespace {

namespace fs = std::filesystem;

// `count` perks: TowerSpecific ones for towers 0, 1, ... with every tower bonus, or plain ones.
std::string PerkList(int count, bool towerSpecific) {
  std::string list = "[";
  for (int id = 0; id < count; ++id) {
    list += std::string(id ? "," : "") + R"({"ID": )" + std::to_string(id);
    list += towerSpecific ? R"(, "type": "TowerSpecific", "itemIDList": [)" + std::to_string(id) +
                                R"(], "HP": 0.1, "stats": {"damageMin": 0.1, "stun": {"chance": 0.1, "duration": 0.1}}})"
                          : R"(, "type": "LifeRegen", "value": 0.01})";
  }
  return list + "]";
}

void SetDatabases(const std::string& perks) {
  platform::RegisterEngineComponents();
  RegisterGameComponents();
  platform::Resources::SetMemoryFile("DB_Vessar/ResourceDB", R"({"name": "ResourceDB", "components": [
    {"type": "ResourceDB", "fields": {"rscList": [{"ID": 0, "name": "Gold", "value": 100}]}}]})");
  platform::Resources::SetMemoryFile("DB_Vessar/TowerDB", R"({"name": "TowerDB", "components": [{"type": "TowerDB"}]})");
  platform::Resources::SetMemoryFile(
      "DB_Vessar/PerkDB", R"({"name": "PerkDB", "components": [{"type": "PerkDB", "fields": {"perkList": )" + perks + "}}]}");
}

// A level of the game control, resources and a perk manager that saves and loads.
platform::SceneObject* MakeLevel(platform::Engine& engine) {
  platform::SceneObject* t = engine.CreateTemplate("Level");
  t->Add<GameControl>();
  t->Add<ResourceManager>();
  auto* perks = t->Add<PerkManager>();
  perks->enableSave = true;
  perks->enableLoad = true;
  return engine.Instantiate(*t);
}

fs::path TempDir(const char* name) {
  const fs::path dir = fs::temp_directory_path() / (std::string("vessar-bench-") + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  return dir;
}

// A tower's float bonus, for the tower named last of 32 specific modifiers (the longest scan).
void BM_PerkBonusQuery(benchmark::State& state) {
  platform::LogCapture quiet;
  SetDatabases(PerkList(32, true));
  platform::Engine engine;
  MakeLevel(engine);
  for (int id = 0; id < 32; ++id) PerkManager::PurchasePerk(id, false);
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(PerkManager::GetTowerHP(31));
  state.counters["allocs/query"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  platform::Resources::ClearMemoryFiles();
}
BENCHMARK(BM_PerkBonusQuery);

// A record-valued bonus (a stun's chance and duration summed) for the same tower.
void BM_PerkRecordQuery(benchmark::State& state) {
  platform::LogCapture quiet;
  SetDatabases(PerkList(32, true));
  platform::Engine engine;
  MakeLevel(engine);
  for (int id = 0; id < 32; ++id) PerkManager::PurchasePerk(id, false);
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(PerkManager::GetTowerStunMultiplier(31));
  state.counters["allocs/query"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  platform::Resources::ClearMemoryFiles();
}
BENCHMARK(BM_PerkRecordQuery);

// One purchase on disk after `range(0)` perks bought: one commit however long the list is.
void BM_PerkPurchaseOnDisk(benchmark::State& state) {
  platform::LogCapture quiet;
  const int bought = static_cast<int>(state.range(0));
  constexpr int kPurchases = 40;
  SetDatabases(PerkList(bought + kPurchases, false));
  const fs::path dir = TempDir("purchase");
  fs::create_directories(dir);
  platform::Engine engine;
  auto owned = std::make_unique<platform::SqliteKeyValueStore>(dir / "store.db");
  platform::SqliteKeyValueStore& store = *owned;
  engine.SetStore(std::move(owned));
  MakeLevel(engine);
  for (int id = 0; id < bought; ++id) PerkManager::PurchasePerk(id, false);
  int next = bought;
  const std::size_t before = store.commitCount();
  for (auto _ : state) benchmark::DoNotOptimize(PerkManager::PurchasePerk(next++, false));
  state.counters["commits/purchase"] =
      static_cast<double>(store.commitCount() - before) / static_cast<double>(state.iterations());
  platform::Resources::ClearMemoryFiles();
  fs::remove_all(dir);
}
BENCHMARK(BM_PerkPurchaseOnDisk)->Arg(0)->Arg(50)->Arg(500)->Iterations(40)->Unit(benchmark::kMillisecond);

// A level comes up with 50 perks in the store: they are loaded and applied, and nothing is written.
void BM_LevelStartWith50SavedPerks(benchmark::State& state) {
  platform::LogCapture quiet;
  SetDatabases(PerkList(50, false));
  const fs::path dir = TempDir("start");
  fs::create_directories(dir);
  {
    platform::SqliteKeyValueStore store(dir / "store.db");
    std::vector<int> ids;
    for (int id = 0; id < 50; ++id) ids.push_back(id);
    PerkProgress::Save(store, ids);
  }
  std::size_t commits = 0;
  for (auto _ : state) {
    platform::Engine engine;
    auto owned = std::make_unique<platform::SqliteKeyValueStore>(dir / "store.db");
    platform::SqliteKeyValueStore& store = *owned;
    engine.SetStore(std::move(owned));
    MakeLevel(engine);
    benchmark::DoNotOptimize(PerkManager::GetPerkPoint());
    commits += store.commitCount();
  }
  state.counters["commits/start"] = static_cast<double>(commits) / static_cast<double>(state.iterations());
  platform::Resources::ClearMemoryFiles();
  fs::remove_all(dir);
}
BENCHMARK(BM_LevelStartWith50SavedPerks)->Unit(benchmark::kMillisecond);

// A map-wide freeze as the ability manager applies it when its delay ends: every creep on the
// map gathered once, then a slow and a stun chance on each of 2,000.
void BM_MapWideAbilityOn2000Creeps(benchmark::State& state) {
  platform::LogCapture quiet;
  SetDatabases("[]");
  platform::Engine engine;
  MakeLevel(engine);
  for (int i = 0; i < 2000; ++i) {
    platform::SceneObject* o = engine.CreateObject("Creep");
    o->SetLayer(Vessar::GetLayerCreep());
    o->transform().SetPosition(Vec3(static_cast<float>(i % 50) * 2.0f, 0.0f, static_cast<float>(i / 50) * 2.0f));
    o->Add<platform::SphereCollider>()->SetRadius(0.5f);
    auto* unit = o->Add<Unit>();
    unit->isCreep = true;
    unit->defaultHP = 1e9f;
    unit->HP = 1e9f;
  }
  engine.Frame(platform::Engine::kDefaultFrameDelta);
  AbilityUnits* units = AbilityUnits::Of(engine);
  // Short enough to be over by the next frame, which runs outside the timing: every strike
  // meets creeps as a strike in play does, not ones holding the slows of all strikes before.
  AbilityEffect freeze;
  freeze.duration = 0.01f;
  freeze.stunChance = 0.5f;
  freeze.slow = Slow(0.5f, 0.01f);
  std::vector<AbilityUnits::Target> hostile, friendly;
  const bool apply = state.range(0) != 0;
  for (auto _ : state) {
    units->Collect(Vec3(0.0f), -1.0f, hostile, friendly);
    if (apply)
      for (const AbilityUnits::Target& t : hostile) units->ApplyHostile(t, freeze);
    state.PauseTiming();
    engine.Frame(platform::Engine::kDefaultFrameDelta);
    state.ResumeTiming();
  }
  state.counters["creeps"] = static_cast<double>(hostile.size());
  platform::Resources::ClearMemoryFiles();
}
// Argument 0: gathering the targets alone; 1: and applying the effect.
BENCHMARK(BM_MapWideAbilityOn2000Creeps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
