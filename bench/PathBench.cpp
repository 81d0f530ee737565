// Grid search: the fast search against the plain open-list search on the same grids (and their
// ratio, timed in turns in the same run), searches across the largest shipped platform, a
// re-route answered from a kept route, the re-route of many creeps after one build, and the
// allocations of one search.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "../tests/game/OpenListSearch.h"
#include "AllocationCounter.h"
#include "paths/GridSearch.h"
#include "paths/PathFinder.h"
#include "game/GameComponents.h"
#include "paths/PlatformTD.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"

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

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// This thread's processor time in seconds: on a machine shared with other builds the wall clock
// counts their time too.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Seconds for one call of search, in each of `rounds` timed runs of `reps` calls.
template <typename F>
std::vector<double> TimedRounds(int rounds, int reps, F&& search) {
  std::vector<double> seconds;
  for (int r = 0; r < rounds; ++r) {
    const double t0 = ThreadSeconds();
    for (int i = 0; i < reps; ++i) search();
    seconds.push_back((ThreadSeconds() - t0) / reps);
  }
  return seconds;
}

// The grid search and the literal open-list search on the same grid in the same run: the loop
// times ours; then both are timed in turns on this thread's processor time (a round of the literal one, a round of ours, nine
// times) so that a busy machine weighs on both alike, and `ratio` is the literal search's median
// time over ours.
void BM_GridSearchAgainstLiteral(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  std::vector<NodeTD> graph = BenchGrid(side, state.range(1) != 0);
  vessar::SearchGraph flat;
  flat.Build(graph);
  const int end = side * side - 1;
  GridSearch search;
  std::vector<vessar::platform::Vec3> route;
  route.reserve(static_cast<std::size_t>(side * side));
  auto ours = [&] {
    search.Begin(flat, 0, end);
    search.Run();
    search.CopyRoute(route);
    benchmark::DoNotOptimize(route.data());
  };
  auto literal = [&] {
    auto r = vessar::test::OracleSearch(graph, 0, end, -1);
    benchmark::DoNotOptimize(r.data());
  };
  for (auto _ : state) ours();
  const std::vector<double> once = TimedRounds(1, 1, literal);
  const std::vector<double> quick = TimedRounds(1, 20, ours);
  // Each round of ours lasts about as long as one literal search, at least 20 searches.
  const int reps = std::max(20, static_cast<int>(once[0] / std::max(quick[0], 1e-9)));
  std::vector<double> literalTimes;
  std::vector<double> ourTimes;
  for (int round = 0; round < 9; ++round) {
    literalTimes.push_back(TimedRounds(1, 1, literal)[0]);
    ourTimes.push_back(TimedRounds(1, reps, ours)[0]);
  }
  const double literalUs = Median(literalTimes) * 1e6;
  const double oursUs = Median(ourTimes) * 1e6;
  state.counters["literal_us"] = literalUs;
  state.counters["grid_us"] = oursUs;
  state.counters["ratio"] = literalUs / oursUs;
}
BENCHMARK(BM_GridSearchAgainstLiteral)->Args({32, 0})->Args({128, 0})->Args({128, 1})->Unit(benchmark::kMicrosecond);

// A shipped level loaded from the assets with its log silenced, played for a few frames so that
// its platforms have laid out their grids.
struct ShippedLevel {
  explicit ShippedLevel(const char* scene) {
    const char* folder = std::getenv("VESSAR_ASSETS");
    vessar::platform::Resources::SetRoot(folder && *folder ? folder : VESSAR_ASSETS);
    vessar::platform::RegisterEngineComponents();
    vessar::RegisterGameComponents();
    previousSink = vessar::platform::Log::SetSink([](vessar::platform::LogLevel, std::string_view) {});
    engine = std::make_unique<vessar::platform::Engine>();
    engine->Seed(1);
    scenes = std::make_unique<vessar::platform::SceneManager>(*engine);
    loaded = scenes->LoadNow(scene);
    for (int frame = 0; loaded && frame < 3; ++frame) engine->Frame(vessar::platform::Engine::kDefaultFrameDelta);
  }
  ~ShippedLevel() {
    scenes.reset();
    engine.reset();
    vessar::platform::Log::SetSink(std::move(previousSink));
  }
  // The walkable platform with the most nodes, null when none.
  vessar::PlatformTD* Largest() const {
    vessar::PlatformTD* best = nullptr;
    for (vessar::PlatformTD* p : engine->All<vessar::PlatformTD>()) {
      if (!p->IsWalkable() || p->subPathList.empty()) continue;
      if (!best || p->GetNodeGraph().size() > best->GetNodeGraph().size()) best = p;
    }
    return best;
  }

  vessar::platform::Log::Sink previousSink;
  std::unique_ptr<vessar::platform::Engine> engine;
  std::unique_ptr<vessar::platform::SceneManager> scenes;
  bool loaded = false;
};

const char* const kMazeLevels[] = {"Vessar_Demo_Maze", "Vessar_Demo_Maze_Terrain"};

// Every sub-path of the largest platform of a maze level searched entry to exit, as a build
// re-routes them; `per_search` is the time of one, `ratio` the literal search's time over ours
// on the same searches.
void BM_LargestShippedPlatform(benchmark::State& state) {
  ShippedLevel level(kMazeLevels[state.range(0)]);
  vessar::PlatformTD* platform = level.loaded ? level.Largest() : nullptr;
  if (!platform) {
    state.SkipWithError("no walkable platform in the level");
    return;
  }
  std::vector<NodeTD>& graph = platform->GetNodeGraph();
  std::vector<std::pair<int, int>> pairs;
  for (const vessar::SubPath& sub : platform->subPathList) {
    if (sub.startN && sub.endN) pairs.emplace_back(sub.startN->ID, sub.endN->ID);
  }
  vessar::SearchGraph flat;
  flat.Build(graph);
  GridSearch search;
  std::vector<vessar::platform::Vec3> route;
  route.reserve(graph.size());
  auto ours = [&] {
    for (const auto& [start, end] : pairs) {
      search.Begin(flat, start, end);
      search.Run();
      search.CopyRoute(route);
      benchmark::DoNotOptimize(route.data());
    }
  };
  auto literal = [&] {
    for (const auto& [start, end] : pairs) {
      auto r = vessar::test::OracleSearch(graph, start, end, -1);
      benchmark::DoNotOptimize(r.data());
    }
  };
  for (auto _ : state) ours();
  std::vector<double> literalTimes;
  std::vector<double> ourTimes;
  for (int round = 0; round < 9; ++round) {
    literalTimes.push_back(TimedRounds(1, 200, literal)[0]);
    ourTimes.push_back(TimedRounds(1, 2000, ours)[0]);
  }
  const auto searches = static_cast<double>(pairs.size());
  state.counters["nodes"] = static_cast<double>(graph.size());
  state.counters["sub_paths"] = searches;
  state.counters["per_search"] = benchmark::Counter(static_cast<double>(state.iterations()) * searches,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["ratio"] = Median(literalTimes) / Median(ourTimes);
}
BENCHMARK(BM_LargestShippedPlatform)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

// A creep re-routing along a way already searched since the last build: the request is queued,
// answered from the kept route and called back, all within GetPath.
void BM_CachedReroute(benchmark::State& state) {
  ShippedLevel level(kMazeLevels[0]);
  vessar::PlatformTD* platform = level.loaded ? level.Largest() : nullptr;
  vessar::PathFinder* finder = level.loaded ? level.engine->First<vessar::PathFinder>(true) : nullptr;
  if (!platform || !finder || !platform->subPathList.front().startN) {
    state.SkipWithError("no walkable platform in the level");
    return;
  }
  std::vector<NodeTD>& graph = platform->GetNodeGraph();
  const vessar::SubPath& sub = platform->subPathList.front();
  finder->ScanNodeLimitPerFrame = 1 << 30;
  finder->OnFrame();
  std::size_t points = 0;
  auto ask = [&] {
    vessar::PathFinder::GetPath(sub.startN, sub.endN, graph, [&points](vessar::Route r) { points += r->size(); });
  };
  ask();
  const std::uint64_t before = finder->searchesBegun();
  for (auto _ : state) ask();
  benchmark::DoNotOptimize(points);
  state.counters["searches"] = static_cast<double>(finder->searchesBegun() - before);
}
BENCHMARK(BM_CachedReroute)->Unit(benchmark::kNanosecond);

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
