#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <random>
#include <vector>

#include "paths/GridSearch.h"
#include "paths/NodeGenerator.h"
#include "paths/PathFinder.h"
#include "paths/RouteCache.h"
#include "platform/Engine.h"
#include "OpenListSearch.h"

using namespace vessar;
using platform::Vec3;
using vessar::test::OracleSearch;
using vessar::test::SeededGrid;

namespace {

TEST(GridSearchTest, RoutesAreTheOpenListSearchRoutesOnSeededGrids) {
  std::mt19937 rng(1307);
  GridSearch search;
  int compared = 0;
  int found = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    std::uniform_int_distribution<int> side(3, 24);
    const int shape = trial % 5;
    const int columns = shape == 0 ? 1 : shape == 1 ? 2 : side(rng);
    const int rows = side(rng);
    const bool diagonal = (trial / 5) % 2 == 1;
    const float blocked = 0.35f * static_cast<float>(trial % 8) / 7.0f;
    const float g = trial % 3 == 0 ? 1.5f : 1.0f;
    std::vector<NodeTD> graph = SeededGrid(rng, columns, rows, g, blocked, diagonal);
    std::uniform_int_distribution<int> pick(0, columns * rows - 1);
    const int start = pick(rng);
    const int end = pick(rng);
    graph[static_cast<std::size_t>(start)].walkable = true;
    graph[static_cast<std::size_t>(end)].walkable = true;
    const int block = trial % 4 == 0 ? pick(rng) : -1;
    SCOPED_TRACE(testing::Message() << "trial " << trial << " grid " << columns << "x" << rows << " diagonal "
                                    << diagonal << " blocked " << blocked);
    const std::vector<Vec3> expected = OracleSearch(graph, start, end, block);
    // Spread over frames with a small budget: pausing never changes the route.
    SearchGraph flat;
    flat.Build(graph);
    search.Begin(flat, start, end, block);
    while (search.Step(trial % 2 == 0 ? 7 : -1) == GridSearch::Status::Running) {
    }
    std::vector<Vec3> route;
    search.CopyRoute(route);
    ASSERT_EQ(route.size(), expected.size());
    for (std::size_t i = 0; i < route.size(); ++i) ASSERT_EQ(route[i], expected[i]) << "point " << i;
    ++compared;
    found += route.empty() ? 0 : 1;
  }
  EXPECT_EQ(compared, 3000);
  EXPECT_GT(found, 1000);
}

// Uneven cells on steep ground: link costs from a two-thousandth of a cell to one and a half,
// heights up to three cells, so scores rise and fall out of order and reach far beyond the
// current one.
TEST(GridSearchTest, RoutesAreTheOpenListSearchRoutesOnRoughGround) {
  std::mt19937 rng(4242);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  GridSearch standard;
  GridSearch coarse(1.0f);
  GridSearch fine(16384.0f);
  int found = 0;
  for (int trial = 0; trial < 600; ++trial) {
    const int columns = 2 + trial % 17;
    const int rows = 2 + (trial / 17) % 19;
    const bool diagonal = trial % 2 == 1;
    std::vector<NodeTD> graph = SeededGrid(rng, columns, rows, 1.0f, 0.3f * unit(rng), diagonal);
    for (NodeTD& n : graph) {
      n.pos.x += (unit(rng) - 0.5f) * (trial % 3 == 0 ? 0.98f : 0.2f);
      n.pos.z += (unit(rng) - 0.5f) * (trial % 3 == 0 ? 0.98f : 0.2f);
      n.pos.y = unit(rng) * 3.0f;
    }
    // Some grids have two cells almost on top of each other: the bucket width follows the
    // smallest link, so nearly every score lands beyond the ring.
    if (trial % 4 == 0) graph[1].pos = graph[0].pos + Vec3(0.0005f, 0.0f, 0.0f);
    NodeGenerator::Connect(graph, columns, 1.0f, diagonal, [](const NodeTD&, const NodeTD&) { return true; });
    std::uniform_int_distribution<int> pick(0, columns * rows - 1);
    const int start = pick(rng);
    const int end = pick(rng);
    SCOPED_TRACE(testing::Message() << "trial " << trial << " grid " << columns << "x" << rows);
    const std::vector<Vec3> expected = OracleSearch(graph, start, end, -1);
    SearchGraph flat;
    flat.Build(graph);
    // The bucket width never changes a route: one bucket per cell's cost up to thousands.
    for (GridSearch* search : {&standard, &coarse, &fine}) {
      search->Begin(flat, start, end);
      search->Run();
      std::vector<Vec3> route;
      search->CopyRoute(route);
      ASSERT_EQ(route, expected);
    }
    found += expected.empty() ? 0 : 1;
  }
  EXPECT_GT(found, 200);
}

// Large grids corner to corner keep thousands of scores in the buckets at once: whatever the
// bucket width, the route is the open-list search's.
TEST(GridSearchTest, BucketWidthNeverChangesARoute) {
  for (const bool diagonal : {false, true}) {
    std::vector<NodeTD> graph;
    std::vector<Vec3> expected;
    for (unsigned seed = 1; expected.empty(); ++seed) {
      std::mt19937 rng(seed);
      graph = SeededGrid(rng, 128, 128, 1.0f, 0.22f, diagonal);
      graph.front().walkable = true;
      graph.back().walkable = true;
      NodeGenerator::Connect(graph, 128, 1.0f, diagonal, [](const NodeTD&, const NodeTD&) { return true; });
      expected = OracleSearch(graph, 0, 128 * 128 - 1, -1);
    }
    ASSERT_GT(expected.size(), 128u);
    SearchGraph flat;
    flat.Build(graph);
    for (const float width : {1.0f, 64.0f, GridSearch::kBucketsPerCost, 4096.0f, 65536.0f}) {
      SCOPED_TRACE(testing::Message() << "diagonal " << diagonal << " buckets per cost " << width);
      GridSearch search(width);
      search.Begin(flat, 0, 128 * 128 - 1);
      search.Run();
      std::vector<Vec3> route;
      search.CopyRoute(route);
      EXPECT_EQ(route, expected);
    }
  }
}

TEST(GridSearchTest, AForcedSearchLeavesAPausedSearchIntact) {
  std::mt19937 rng(5);
  std::vector<NodeTD> graph = SeededGrid(rng, 30, 30, 1.0f, 0.1f, false);
  graph.front().walkable = true;
  graph.back().walkable = true;
  NodeGenerator::Connect(graph, 30, 1.0f, false, [](const NodeTD&, const NodeTD&) { return true; });
  const std::vector<Vec3> expected = OracleSearch(graph, 0, 899, -1);
  ASSERT_FALSE(expected.empty());
  SearchGraph flat;
  flat.Build(graph);
  GridSearch paused;
  GridSearch forced;
  paused.Begin(flat, 0, 899);
  ASSERT_EQ(paused.Step(20), GridSearch::Status::Running);
  forced.Begin(flat, 31, 500, 200);
  forced.Run();
  paused.Run();
  std::vector<Vec3> route;
  paused.CopyRoute(route);
  EXPECT_EQ(route, expected);
}

// A later search from another start must not inherit the start score of an earlier one.
TEST(GridSearchTest, EverySearchStartsFromZeroCost) {
  std::mt19937 rng(11);
  std::vector<NodeTD> graph = SeededGrid(rng, 12, 12, 1.0f, 0.0f, true);
  SearchGraph flat;
  flat.Build(graph);
  GridSearch search;
  for (int start : {0, 77, 5, 143}) {
    SCOPED_TRACE(start);
    search.Begin(flat, start, 60);
    search.Run();
    std::vector<Vec3> route;
    search.CopyRoute(route);
    EXPECT_EQ(route, OracleSearch(graph, start, 60, -1));
  }
}

// The layout folds walkability into its links: once it reads the nodes again, a search sees
// towers built and removed since, whichever node they stand on (start, end, on the route or off).
TEST(GridSearchTest, WalkabilityReadAgainChangesRoutesAsTheNodesSay) {
  std::mt19937 rng(17);
  std::vector<NodeTD> graph = SeededGrid(rng, 9, 7, 1.0f, 0.15f, true);
  graph[3].walkable = true;
  graph[59].walkable = true;
  SearchGraph flat;
  flat.Build(graph);
  GridSearch search;
  std::uniform_int_distribution<int> pick(0, 62);
  for (int change = 0; change < 60; ++change) {
    const int node = change % 10 == 0 ? 3 : change % 10 == 1 ? 59 : pick(rng);
    graph[static_cast<std::size_t>(node)].walkable = !graph[static_cast<std::size_t>(node)].walkable;
    flat.ReadWalkability(graph);
    SCOPED_TRACE(testing::Message() << "change " << change << " node " << node);
    search.Begin(flat, 3, 59);
    search.Run();
    std::vector<Vec3> route;
    search.CopyRoute(route);
    ASSERT_EQ(route, OracleSearch(graph, 3, 59, -1));
  }
}

// Distances to the end are kept from one search to the next: a layout built again over moved
// nodes, or another layout in the same place, must not be scored with the old ones.
TEST(GridSearchTest, DistancesKeptForAnEndNeverOutliveItsLayout) {
  std::mt19937 rng(23);
  GridSearch search;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    std::vector<NodeTD> graph = SeededGrid(rng, 10, 10, 1.0f, 0.1f, round % 2 == 1);
    for (NodeTD& n : graph) n.pos.y = static_cast<float>((n.ID * (round + 3)) % 7) * 0.4f;
    graph[0].walkable = true;
    graph[99].walkable = true;
    SearchGraph flat;  // the same place every round
    flat.Build(graph);
    for (int again = 0; again < 2; ++again) {
      if (again == 1) {
        for (NodeTD& n : graph) n.pos.y = 1.5f - n.pos.y;
        flat.Build(graph);
      }
      search.Begin(flat, 0, 99);
      search.Run();
      std::vector<Vec3> route;
      search.CopyRoute(route);
      ASSERT_EQ(route, OracleSearch(graph, 0, 99, -1)) << "built again " << again;
    }
  }
}

TEST(GridSearchTest, FourWayRoutesMoveOnlyAlongTheAxes) {
  std::mt19937 rng(3);
  std::vector<NodeTD> graph = SeededGrid(rng, 8, 8, 1.0f, 0.0f, false);
  for (const NodeTD& n : graph) EXPECT_LE(n.neighbourNode.size(), 4u);
  SearchGraph flat;
  flat.Build(graph);
  GridSearch search;
  search.Begin(flat, 0, 63);
  ASSERT_EQ(search.Run(), GridSearch::Status::Found);
  std::vector<Vec3> route;
  search.CopyRoute(route);
  ASSERT_EQ(route.size(), 15u);
  for (std::size_t i = 1; i < route.size(); ++i) {
    const bool alongX = route[i].z == route[i - 1].z;
    const bool alongZ = route[i].x == route[i - 1].x;
    EXPECT_TRUE(alongX != alongZ) << "step " << i;
  }
  std::vector<NodeTD> eight = SeededGrid(rng, 8, 8, 1.0f, 0.0f, true);
  EXPECT_EQ(eight[9].neighbourNode.size(), 8u);
}

TEST(PathFinderTest, SmoothingMovesInteriorPointsInOrder) {
  std::vector<Vec3> points{{0, 0, 0}, {3, 0, 0}, {3, 0, 3}};
  PathFinder::SmoothPoints(points);
  EXPECT_EQ(points[0], Vec3(0, 0, 0));
  EXPECT_EQ(points[1], Vec3(2, 0, 1));
  EXPECT_EQ(points[2], Vec3(3, 0, 3));
  std::vector<Vec3> two{{0, 0, 0}, {3, 0, 0}};
  PathFinder::SmoothPoints(two);
  EXPECT_EQ(two[1], Vec3(3, 0, 0));
}

TEST(PathFinderTest, NearestNodeByMode) {
  std::vector<NodeTD> graph;
  graph.emplace_back(Vec3(0, 0, 0), 0);
  graph.emplace_back(Vec3(2, 0, 0), 1);
  graph.emplace_back(Vec3(4, 0, 0), 2);
  graph[1].walkable = false;
  EXPECT_EQ(PathFinder::GetNearestNode(Vec3(2.2f, 0, 0), graph, 0), &graph[1]);
  EXPECT_EQ(PathFinder::GetNearestNode(Vec3(2.2f, 0, 0), graph, 1), &graph[2]);
  EXPECT_EQ(PathFinder::GetNearestNode(Vec3(3.9f, 0, 0), graph, 2), &graph[1]);
  // A tie keeps the first in graph order.
  EXPECT_EQ(PathFinder::GetNearestNode(Vec3(2, 0, 0), graph, 1), &graph[0]);
  for (NodeTD& n : graph) n.walkable = false;
  EXPECT_EQ(PathFinder::GetNearestNode(Vec3(0, 0, 0), graph, 1), nullptr);
  std::vector<NodeTD> none;
  EXPECT_EQ(PathFinder::GetNearestNode(Vec3(0, 0, 0), none, 0), nullptr);
}

TEST(PathFinderTest, QueuedSearchesRunInTurnWithinTheFrameBudget) {
  platform::Engine engine;
  PathFinder* finder = PathFinder::Init(engine);
  finder->ScanNodeLimitPerFrame = 50;
  std::mt19937 rng(8);
  std::vector<NodeTD> graph = SeededGrid(rng, 20, 20, 1.0f, 0.0f, false);
  std::vector<int> order;
  std::vector<Route> routes(6);
  finder->OnFrame();  // fresh budget
  for (int i = 0; i < 6; ++i) {
    PathFinder::GetPath(&graph[0], &graph[399], graph, [&, i](Route r) {
      order.push_back(i);
      routes[static_cast<std::size_t>(i)] = r;
    });
  }
  EXPECT_LT(order.size(), 6u);  // a 20 x 20 crossing costs more than one frame of 51 nodes
  for (int frame = 0; frame < 200 && order.size() < 6; ++frame) finder->OnFrame();
  ASSERT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  for (const Route& r : routes) EXPECT_EQ(*r, *routes[0]);
}

// Many creeps ask for the same way after one build: the route found once answers the others
// at once, until the grid's walkability changes.
TEST(PathFinderTest, AKnownRouteAnswersAtOnceUntilWalkabilityChanges) {
  platform::Engine engine;
  PathFinder* finder = PathFinder::Init(engine);
  finder->ScanNodeLimitPerFrame = 5;
  std::mt19937 rng(21);
  std::vector<NodeTD> graph = SeededGrid(rng, 16, 16, 1.0f, 0.0f, false);
  auto ask = [&](Route& out) {
    out = nullptr;
    PathFinder::GetPath(&graph[0], &graph[255], graph, [&out](Route r) { out = std::move(r); });
  };
  auto drain = [&] {
    for (int frame = 0; frame < 500 && (finder->searching || !finder->searchQueueList.empty()); ++frame) finder->OnFrame();
  };
  finder->OnFrame();
  Route first;
  ask(first);
  EXPECT_EQ(first, nullptr);  // a 16 x 16 crossing takes more than one frame of 6 nodes
  drain();
  ASSERT_NE(first, nullptr);
  Route again;
  ask(again);
  EXPECT_EQ(again, first);  // the same list, without a search

  // A tower on the route: the next request searches anew and walks around it.
  const Vec3 middle = (*first)[first->size() / 2];
  NodeTD* blocked = PathFinder::GetNearestNode(middle, graph, 1);
  ASSERT_NE(blocked, nullptr);
  blocked->walkable = false;
  PathFinder::WalkabilityChanged(graph);
  Route after;
  ask(after);
  EXPECT_EQ(after, nullptr);
  drain();
  ASSERT_NE(after, nullptr);
  std::vector<Vec3> expected = OracleSearch(graph, 0, 255, -1);
  PathFinder::SmoothPoints(expected);
  EXPECT_EQ(*after, expected);
  EXPECT_NE(*after, *first);
}

// After a build many creeps ask at once, several from the same cell towards different exits and
// many along the same way: each distinct (start, end) is searched once, and every creep gets the
// route the open-list search finds for its pair.
TEST(PathFinderTest, ABurstOfReroutesSearchesOncePerDistinctPair) {
  platform::Engine engine;
  PathFinder* finder = PathFinder::Init(engine);
  finder->ScanNodeLimitPerFrame = 40;
  std::mt19937 rng(31);
  std::vector<NodeTD> graph = SeededGrid(rng, 16, 16, 1.0f, 0.1f, true);
  const std::vector<std::pair<int, int>> pairs = {{0, 255}, {0, 15}, {17, 255}, {240, 15}, {17, 240}};
  for (const auto& [start, end] : pairs) {
    graph[static_cast<std::size_t>(start)].walkable = true;
    graph[static_cast<std::size_t>(end)].walkable = true;
  }
  graph[120].walkable = false;  // the tower just built
  PathFinder::WalkabilityChanged(graph);
  finder->OnFrame();
  const std::uint64_t before = finder->searchesBegun();
  std::vector<Route> answers(60);
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const auto [start, end] = pairs[(i * 7) % pairs.size()];
    PathFinder::GetPath(&graph[static_cast<std::size_t>(start)], &graph[static_cast<std::size_t>(end)], graph,
                        [&answers, i](Route r) { answers[i] = std::move(r); });
  }
  for (int frame = 0; frame < 500 && (finder->searching || !finder->searchQueueList.empty()); ++frame) finder->OnFrame();
  EXPECT_EQ(finder->searchesBegun() - before, pairs.size());
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const auto [start, end] = pairs[(i * 7) % pairs.size()];
    SCOPED_TRACE(testing::Message() << "request " << i << " from " << start << " to " << end);
    ASSERT_NE(answers[i], nullptr);
    std::vector<Vec3> expected = OracleSearch(graph, start, end, -1);
    PathFinder::SmoothPoints(expected);
    EXPECT_EQ(*answers[i], expected);
  }
}

// A kept route holds for one state of the grid only: a tower built or removed anywhere (on the
// route or off it), links set anew, or smoothing switched makes the next request search again,
// and its answer is the open-list search's route for the grid as it is now.
TEST(PathFinderTest, AnyBuildOrWalkabilityChangeMakesTheNextRequestSearch) {
  struct Change {
    const char* name;
    std::function<void(std::vector<NodeTD>&, PathFinder&)> apply;
  };
  auto toggle = [](std::vector<NodeTD>& g, std::size_t node, bool walkable) {
    g[node].walkable = walkable;
    PathFinder::WalkabilityChanged(g);
  };
  const std::vector<Change> changes = {
      {"tower on the route", [&](std::vector<NodeTD>& g, PathFinder&) { toggle(g, 5 * 12 + 6, false); }},
      {"tower off the route", [&](std::vector<NodeTD>& g, PathFinder&) { toggle(g, 11, false); }},
      {"tower removed", [&](std::vector<NodeTD>& g, PathFinder&) { toggle(g, 40, true); }},
      {"links set anew", [](std::vector<NodeTD>& g, PathFinder&) {
         NodeGenerator::Connect(g, 12, 1.0f, true, [](const NodeTD&, const NodeTD&) { return true; });
       }},
      {"smoothing off", [](std::vector<NodeTD>&, PathFinder& f) { f.pathSmoothing = PathSmoothing::Off; }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    platform::Engine engine;
    PathFinder* finder = PathFinder::Init(engine);
    std::mt19937 rng(41);
    std::vector<NodeTD> graph = SeededGrid(rng, 12, 12, 1.0f, 0.0f, false);
    graph[40].walkable = false;
    const int start = 5 * 12;
    const int end = 5 * 12 + 11;
    auto ask = [&] {
      Route out;
      PathFinder::GetPath(&graph[start], &graph[end], graph, [&out](Route r) { out = std::move(r); });
      for (int frame = 0; frame < 100 && !out; ++frame) finder->OnFrame();
      return out;
    };
    const Route first = ask();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ask(), first);
    EXPECT_EQ(finder->searchesBegun(), 1u);
    change.apply(graph, *finder);
    const Route after = ask();
    EXPECT_EQ(finder->searchesBegun(), 2u);
    ASSERT_NE(after, nullptr);
    std::vector<Vec3> expected = OracleSearch(graph, start, end, -1);
    if (finder->pathSmoothing == PathSmoothing::On) PathFinder::SmoothPoints(expected);
    EXPECT_EQ(*after, expected);
    EXPECT_EQ(ask(), after);
    EXPECT_EQ(finder->searchesBegun(), 2u);
  }
}

TEST(RouteCacheTest, KeepsOneStateAndABoundedNumberOfRoutes) {
  RouteCache cache;
  const Route route = MakeRoute({Vec3(1, 0, 0)});
  cache.Store({3, 4, true, 1, 2}, route);
  ASSERT_NE(cache.Find({3, 4, true, 1, 2}), nullptr);
  EXPECT_EQ(*cache.Find({3, 4, true, 1, 2}), route);
  EXPECT_EQ(cache.Find({3, 4, true, 2, 1}), nullptr);
  EXPECT_EQ(cache.Find({4, 4, true, 1, 2}), nullptr);
  EXPECT_EQ(cache.Find({3, 5, true, 1, 2}), nullptr);
  EXPECT_EQ(cache.Find({3, 4, false, 1, 2}), nullptr);
  cache.Store({3, 5, true, 7, 8}, route);  // a new state drops the old one's routes
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.Find({3, 4, true, 1, 2}), nullptr);
  for (int i = 0; i < static_cast<int>(RouteCache::kCapacity) + 1; ++i) cache.Store({3, 5, true, i, 0}, route);
  EXPECT_LE(cache.size(), RouteCache::kCapacity);
  EXPECT_NE(cache.Find({3, 5, true, static_cast<int>(RouteCache::kCapacity), 0}), nullptr);
}

// Links set again on a grid (a new layout): the flat copy is rebuilt, and a search paused over
// the old copy starts over on the new one instead of reading links that are gone.
TEST(PathFinderTest, NewLinksAreSearchedAndAPausedSearchStartsOver) {
  platform::Engine engine;
  PathFinder* finder = PathFinder::Init(engine);
  finder->ScanNodeLimitPerFrame = 5;
  finder->pathSmoothing = PathSmoothing::Off;
  std::mt19937 rng(9);
  std::vector<NodeTD> graph = SeededGrid(rng, 14, 14, 1.0f, 0.0f, false);
  const std::vector<Vec3> fourWay = OracleSearch(graph, 0, 195, -1);
  finder->OnFrame();
  Route paused;
  PathFinder::GetPath(&graph.front(), &graph.back(), graph, [&paused](Route r) { paused = std::move(r); });
  ASSERT_TRUE(finder->searching);

  NodeGenerator::Connect(graph, 14, 1.0f, true, [](const NodeTD&, const NodeTD&) { return true; });
  const Route forced = PathFinder::ForceSearch(&graph[15], &graph[180], nullptr, graph);
  EXPECT_EQ(*forced, OracleSearch(graph, 15, 180, -1));
  for (int frame = 0; frame < 500 && !paused; ++frame) finder->OnFrame();
  ASSERT_NE(paused, nullptr);
  EXPECT_EQ(*paused, OracleSearch(graph, 0, 195, -1));
  EXPECT_NE(*paused, fourWay);
}

}  // namespace
