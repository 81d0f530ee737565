// Grid search: the fast search against the plain open-list search on the same grids, the
// re-route of many creeps after one build, and the allocations of one search.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "../tests/game/OpenListSearch.h"
#include "AllocationCounter.h"
#include "paths/GridSearch.h"
#include "paths/PathFinder.h"
#include "platform/Engine.h"

namespace {

using vessar::GridSearch;
using vessar::NodeTD;

// A side x side grid, 22 % blocked, start and end in opposite corners with a route between.
std::vector<NodeTD> BenchGrid(int side, bool diagonal) {
  for (unsigned seed = 1;; ++seed) {
    std::mt19937 rng(seed);
    std::vector<NodeTD> graph = vessar::test::SeededGrid(rng, side, side, 1.0f, 0.22f, diagonal);
    graph.front().walkable = true;
    graph.back().walkable = true;
    vessar::NodeGenerator::Connect(graph, side, 1.0f, diagonal, [](const NodeTD&, const NodeTD&) { return true; });
    if (!vessar::test::OracleSearch(graph, 0, side * side - 1, -1).empty()) return graph;
  }
}

void BM_GridSearch(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  std::vector<NodeTD> graph = BenchGrid(side, state.range(1) != 0);
  vessar::SearchGraph flat;
  flat.Build(graph);
  const int end = side * side - 1;
  GridSearch search;
  std::vector<vessar::platform::Vec3> route;
  route.reserve(static_cast<std::size_t>(side * side));
  search.Begin(flat, 0, end);
  int expanded = 0;
  search.Step(-1, &expanded);
  const std::uint64_t before = vessar::bench::AllocationCount();
  for (auto _ : state) {
    search.Begin(flat, 0, end);
    search.Run();
    search.CopyRoute(route);
    benchmark::DoNotOptimize(route.data());
  }
  state.counters["allocs_per_search"] =
      static_cast<double>(vessar::bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  state.counters["route_points"] = static_cast<double>(route.size());
  state.counters["expanded"] = static_cast<double>(expanded);
}
BENCHMARK(BM_GridSearch)->Args({32, 0})->Args({64, 0})->Args({128, 0})->Args({128, 1})->Unit(benchmark::kMicrosecond);

void BM_OpenListSearch(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  std::vector<NodeTD> graph = BenchGrid(side, state.range(1) != 0);
  for (auto _ : state) {
    auto route = vessar::test::OracleSearch(graph, 0, side * side - 1, -1);
    benchmark::DoNotOptimize(route.data());
  }
}
BENCHMARK(BM_OpenListSearch)->Args({32, 0})->Args({64, 0})->Args({128, 0})->Args({128, 1})->Unit(benchmark::kMicrosecond);

// 500 creeps crossing a 32 x 32 platform ask for a route each after one build: the queue drains
// them under the frame budget; the figure is the total time for all of them. Every round builds
// or removes a tower in the middle first, so no round answers from routes of the one before. The
// creeps stand on random cells (some share one), not clustered along the route as in play.
void BM_RerouteAfterBuild(benchmark::State& state) {
  vessar::platform::Engine engine;
  vessar::PathFinder* finder = vessar::PathFinder::Init(engine);
  finder->ScanNodeLimitPerFrame = 1 << 30;
  std::vector<NodeTD> graph = BenchGrid(32, false);
  std::size_t tower = 16 * 32 + 16;
  while (!graph[tower].walkable) ++tower;
  std::mt19937 rng(77);
  std::vector<int> starts;
  std::uniform_int_distribution<int> pick(0, 32 * 32 - 1);
  while (starts.size() < 500) {
    const int s = pick(rng);
    if (graph[static_cast<std::size_t>(s)].walkable && static_cast<std::size_t>(s) != tower) starts.push_back(s);
  }
  int answered = 0;
  vessar::PathFinder::GetPath(&graph.front(), &graph.back(), graph, [&answered](vessar::Route) { ++answered; });
  bool built = false;
  for (auto _ : state) {
    built = !built;
    graph[tower].walkable = !built;
    vessar::PathFinder::WalkabilityChanged(graph);
    finder->OnFrame();
    for (int s : starts) {
      vessar::PathFinder::GetPath(&graph[static_cast<std::size_t>(s)], &graph.back(), graph,
                                  [&answered](vessar::Route) { ++answered; });
    }
    while (finder->searching || !finder->searchQueueList.empty()) finder->OnFrame();
  }
  benchmark::DoNotOptimize(answered);
}
BENCHMARK(BM_RerouteAfterBuild)->Unit(benchmark::kMillisecond);

}  // namespace

#include "../tests/game/PlatformFixture.h"

namespace {

// A drag holds the pointer over one tile: every frame asks the block check again.
void BM_DragBlockCheckSameTile(benchmark::State& state) {
  vessar::test::PlatformLevel level(32, 32);
  level.Start();
  const vessar::platform::Vec3 at = level.CellCentre(10, 0);
  level.platformTD->CheckForBlock(at);
  for (auto _ : state) benchmark::DoNotOptimize(level.platformTD->CheckForBlock(at));
}
BENCHMARK(BM_DragBlockCheckSameTile)->Unit(benchmark::kNanosecond);

}  // namespace
