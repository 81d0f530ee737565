/*
 * Checks a platform's cell grid, the routes searched across it, the creeps that follow those
 * routes and the tile picked under a ray. Obstacles go in before Start, so the grid and the first
 * route are made with them. A build usually takes two steps: CheckForBlock judges a tile and
 * leaves nextBuildNode and the sub-path's altPath behind, then BuildTower closes the node and
 * replaces the route. Searches go through the shared PathFinder::Instance(), and a low scan limit
 * spreads them over several OnFrame calls. Nodes are numbered row by row, so a node's ID is row
 * times columns plus column.
 */
#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "paths/SubPath.h"
#include "units/UnitTower.h"
#include "waves/UnitCreep.h"

using namespace vessar;
using platform::Vec3;
using vessar::test::PlatformLevel;

namespace {

TEST(PlatformTDTest, FormatRoundsTheWorldSizeToWholeCells) {
  struct Case {
    float g;
    Vec3 scale;
    int nx, nz;
  };
  // Cells are the scale divided by the cell size, rounded: 4.6 / 1.5 = 3.07 gives 3. Exact halves
  // go to the even number, so 5.0 / 2.0 = 2.5 gives 2 while 7.0 / 2.0 = 3.5 gives 4. 0.4 / 1.5
  // would round to 0, but a platform keeps at least one cell each way.
  for (const Case& c : {Case{1.5f, {4.6f, 1, 3.1f}, 3, 2}, Case{1.5f, {0.4f, 1, 0.2f}, 1, 1},
                        Case{0.3f, {4.5f, 1, 4.5f}, 15, 15}, Case{2.0f, {5.0f, 1, 7.0f}, 2, 4}}) {
    SCOPED_TRACE(testing::Message() << "g " << c.g << " scale " << c.scale.x << " x " << c.scale.z);
    platform::Engine engine;
    platform::SceneObject* p = engine.CreateObject("Platform");
    p->transform().SetLocalScale(c.scale);
    // The tilt about x and z must be gone after Format, because the grid is flat. The turn of 30
    // degrees about y is left out of the expectations.
    p->transform().SetEulerDegrees(Vec3(10, 30, 5));
    auto* platformTD = p->Add<PlatformTD>();
    platformTD->Format(c.g, false);
    EXPECT_EQ(platformTD->columns(), c.nx);
    EXPECT_EQ(platformTD->rows(), c.nz);
    EXPECT_FLOAT_EQ(p->transform().localScale().x, static_cast<float>(c.nx) * c.g);
    EXPECT_FLOAT_EQ(p->transform().localScale().z, static_cast<float>(c.nz) * c.g);
    EXPECT_NEAR(p->transform().eulerDegrees().x, 0.0f, 1e-3f);
    EXPECT_NEAR(p->transform().eulerDegrees().z, 0.0f, 1e-3f);
  }
}

TEST(PlatformTDTest, GridFollowsTheCellsAndObstacles) {
  PlatformLevel level(6, 4);
  level.AddObstacle(2, 0);
  level.Start();
  // 6 columns by 4 rows make 24 nodes. The obstacle at column 2, row 0 is node 0 * 6 + 2 = 2, and
  // its right-hand neighbour is node 3.
  ASSERT_EQ(level.platformTD->nodeGraph.size(), 24u);
  EXPECT_FALSE(level.platformTD->nodeGraph[2].walkable);
  EXPECT_TRUE(level.platformTD->nodeGraph[3].walkable);
  EXPECT_NEAR(level.platformTD->nodeGraph[0].pos.y, 0.0f, 1e-4f);
  EXPECT_FALSE(level.path->IsLinearPath());
  // Node 3 lost its link to the blocked node 2.
  EXPECT_EQ(level.platformTD->nodeGraph[3].neighbourNode.size(), 2u);
}

TEST(PlatformTDTest, FirstRouteCrossesFromEntryToExitAroundObstacles) {
  PlatformLevel level(6, 3);
  level.AddObstacle(3, 0);
  level.Start();
  // Section 1 is the part of the path that crosses the platform. Entry and exit are both in row 0,
  // nodes 0 and 5, so the obstacle on node 3 lies on the straight line between them and forces a
  // detour.
  const Route route = level.path->GetWPSectionPath(1);
  ASSERT_GE(route->size(), 6u);
  EXPECT_EQ(route->front(), level.sub().startN->pos);
  EXPECT_EQ(route->back(), level.sub().endN->pos);
  EXPECT_EQ(level.sub().startN->ID, 0);
  EXPECT_EQ(level.sub().endN->ID, 5);
  EXPECT_FALSE(level.sub().IsNodeInPath(level.platformTD->nodeGraph[3]));
}

TEST(PlatformTDTest, RouteIsTheMidpointUntilTheFirstSearchArrives) {
  PlatformLevel level(40, 2);
  PathFinder::Instance()->ScanNodeLimitPerFrame = 10;  // the crossing takes several frames
  PathFinder::Instance()->OnFrame();
  level.Start();
  const Route placeholder = level.path->GetWPSectionPath(1);
  ASSERT_EQ(placeholder->size(), 1u);
  // The loop is bounded so that a search that brings no answer fails the expectation below instead
  // of hanging the test. With 80 cells and a limit of 10 a frame, 20 frames leave ample room.
  for (int frame = 0; frame < 20 && level.path->GetWPSectionPath(1)->size() == 1; ++frame) {
    PathFinder::Instance()->OnFrame();
  }
  EXPECT_GT(level.path->GetWPSectionPath(1)->size(), 1u);
}

TEST(PlatformTDTest, BlockCheckCases) {
  struct Case {
    const char* name;
    int columns, rows;
    int column, row;
    bool blocked;
    bool searched;  // a way around was searched
  };
  // The entry and exit are refused without a search. On a single row, column 2 cuts the only way,
  // so the search finds nothing. With three rows the same tile can be walked around. The tile at
  // column 3, row 2 is off the route in row 0, so no search is needed.
  for (const Case& c : {Case{"entry node", 6, 3, 0, 0, true, false}, Case{"exit node", 6, 3, 5, 0, true, false},
                        Case{"only route cut", 6, 1, 2, 0, true, true}, Case{"on the route", 6, 3, 2, 0, false, true},
                        Case{"far tile", 6, 3, 3, 2, false, false}}) {
    SCOPED_TRACE(c.name);
    PlatformLevel level(c.columns, c.rows);
    level.Start();
    const Vec3 at = level.CellCentre(c.column, c.row);
    EXPECT_EQ(level.platformTD->CheckForBlock(at), c.blocked);
    // A way around is stored only when a search was needed and succeeded. For a blocked tile
    // altPath is empty whether or not a search ran, so this line tells the two apart only for free
    // tiles.
    EXPECT_EQ(level.sub().altPath->empty(), !c.searched || c.blocked);
    EXPECT_EQ(level.platformTD->nextBuildNode != nullptr, !c.blocked);
  }
}

TEST(PlatformTDTest, BuildOnTheCheckedNodeAdoptsTheWayAroundAndASaleSearchesAgain) {
  PlatformLevel level(6, 3);
  level.Start();
  const Route before = level.sub().path;
  platform::SceneObject* t = level.engine.CreateObject("Tower");
  auto* tower = t->Add<UnitTower>();
  const Vec3 at = level.CellCentre(2, 0);
  ASSERT_FALSE(level.platformTD->CheckForBlock(at));
  // The route in use is the smoothed form of altPath, not altPath itself, so the expected points
  // are worked out the same way before the build changes anything.
  const Route around = PathFinder::SmoothPath(level.sub().altPath);
  int changes = 0;
  // The event is static and outlives this test, while the listener holds a reference to the local
  // counter. It has to be unsubscribed before the test ends, or a later route change would write
  // to a dead variable.
  const auto listener = SubPath::onPathChangedE().Subscribe([&](SubPath&) { ++changes; });
  level.platformTD->BuildTower(at, *tower);
  EXPECT_EQ(changes, 1);
  // An empty queue and an idle finder show that the build took over the way found by the check
  // instead of searching a second time.
  EXPECT_TRUE(PathFinder::Instance()->searchQueueList.empty());
  EXPECT_FALSE(PathFinder::Instance()->searching);
  EXPECT_EQ(*level.sub().path, *around);
  EXPECT_FALSE(level.sub().IsNodeInPath(level.platformTD->nodeGraph[2]));
  EXPECT_EQ(tower->occupiedNode, 2);

  level.platformTD->UnbuildTower(tower->occupiedNode);
  EXPECT_TRUE(level.platformTD->nodeGraph[2].walkable);
  // The points are compared, not the lists: the sale searches again and arrives at the old route
  // as a new result. The answer is there without a call to OnFrame, and it counts as the second
  // change.
  EXPECT_EQ(*level.sub().path, *before);
  EXPECT_EQ(changes, 2);
  SubPath::onPathChangedE().Unsubscribe(listener);
}

// A check, then a change of route before the build: the stored way around is stale.
TEST(PlatformTDTest, BuildAfterTheRouteChangedSearchesAnew) {
  PlatformLevel level(6, 3);
  level.Start();
  auto* tower = level.engine.CreateObject("Tower")->Add<UnitTower>();
  const Vec3 at = level.CellCentre(2, 0);
  ASSERT_FALSE(level.platformTD->CheckForBlock(at));
  level.sub().SetPath(level.sub().path);  // a queued search landed: the same points, a new list
  // The points stay equal but the list is another object, so a stored way around that was found
  // for the earlier list no longer belongs to the current route.
  level.sub().SetPath(MakeRoute(*level.sub().path));
  level.platformTD->BuildTower(at, *tower);
  // BuildTower still has to lead the route off node 2, even though it can't rely on the answer
  // CheckForBlock left behind.
  EXPECT_FALSE(level.sub().IsNodeInPath(level.platformTD->nodeGraph[2]));
  EXPECT_GE(level.sub().path->size(), 6u);
}

TEST(PlatformTDTest, MineNeedsNoNode) {
  // With a single row, a tower that took node 2 would cut the only route. A mine leaves the node
  // walkable and keeps occupiedNode at -1, so it can stand on the route without a check
  // beforehand.
  PlatformLevel level(6, 1);
  level.Start();
  auto* mine = level.engine.CreateObject("Mine")->Add<UnitTower>();
  mine->type = TowerType::Mine;
  level.platformTD->BuildTower(level.CellCentre(2, 0), *mine);
  EXPECT_TRUE(level.platformTD->nodeGraph[2].walkable);
  EXPECT_EQ(mine->occupiedNode, -1);
}

// Ground that rises across the platform: links between neighbours are still made.
TEST(PlatformTDTest, SlopedGroundGridIsConnected) {
  platform::Engine engine;
  engine.CreateObject("BuildManager")->Add<BuildManager>()->gridSize = 1.0f;
  // There is no PlatformLevel here to set things up, so the build manager and the path finder are
  // made by hand before the platform asks for a grid.
  PathFinder::Init(engine);
  platform::SceneObject* ground = engine.CreateObject("Slope");
  ground->SetLayer(Vessar::GetLayerTerrain());
  ground->transform().SetEulerDegrees(Vec3(0, 0, 12));
  // The box is 1 thick, so lowering it by half brings its sloping top face close to the origin,
  // under the middle of the platform.
  ground->transform().SetPosition(Vec3(0, -0.5f, 0));
  ground->Add<platform::BoxCollider>()->SetSize(Vec3(30, 1, 30));
  platform::SceneObject* p = engine.CreateObject("Platform");
  p->transform().SetLocalScale(Vec3(8, 1, 8));
  p->transform().SetPosition(Vec3(0, 0.5f, 0));
  auto* platformTD = p->Add<PlatformTD>();
  platformTD->walkable = true;
  platformTD->Init(1.0f, false, {});
  ASSERT_EQ(platformTD->nodeGraph.size(), 64u);
  // Nodes 0 and 7 are the two ends of the first row, 7 units apart. At 12 degrees the ground rises
  // about 7 * 0.2126 = 1.49 between them, which shows that node heights follow the terrain and not
  // the flat platform.
  EXPECT_GT(platformTD->nodeGraph[7].pos.y, platformTD->nodeGraph[0].pos.y + 1.0f);
  for (const NodeTD& n : platformTD->nodeGraph) {
    const int c = n.ID % 8, r = n.ID / 8;
    // Each comparison counts one side on which a neighbour exists: a corner cell has 2, an edge
    // cell 3 and an inner cell 4. A link dropped because of the height difference would show up as
    // a smaller count.
    const std::size_t expected = static_cast<std::size_t>((c > 0) + (c < 7) + (r > 0) + (r < 7));
    EXPECT_EQ(n.neighbourNode.size(), expected) << "node " << n.ID;
  }
}

}  // namespace

namespace {

// Puts a creep in the middle of its crossing. The offset is set to zero before Init so that no
// drawn sideways shift disturbs the distances. Position, waypoint and route follow after Init, so
// whatever Init chose is replaced. Waypoint 1 is the section that crosses the platform.
UnitCreep* CreepOnPlatform(PlatformLevel& level, const Vec3& at) {
  platform::SceneObject* o = level.engine.CreateObject("Creep");
  level.path->dynamicOffset = 0.0f;
  auto* creep = o->Add<UnitCreep>();
  creep->Init(level.path, 0, 0);
  o->transform().SetPosition(at);
  creep->waypointID = 1;
  creep->SetSubPath(level.sub().path);
  return creep;
}

// Looks at the route's points and not at the lines between them, so it suits routes with a point
// for about every cell. The limit itself counts as clear, and an empty route passes nothing.
bool Passes(const Route& route, const Vec3& point, float limit) {
  for (const Vec3& p : *route) {
    if (platform::Distance(p, point) < limit) return true;
  }
  return false;
}

TEST(PlatformCreepTest, ACreepAheadOfANewTowerWalksAroundIt) {
  PlatformLevel level(8, 3);
  level.Start();
  UnitCreep* creep = CreepOnPlatform(level, level.CellCentre(2, 0));
  creep->subWaypointID = 3;
  auto* tower = level.engine.CreateObject("Tower")->Add<UnitTower>();
  const Vec3 at = level.CellCentre(5, 0);
  // Without this the last checks would prove nothing: the creep's way has to lead over the tile
  // before the tower stands there.
  ASSERT_TRUE(Passes(creep->subPath, at, 0.85f));
  ASSERT_FALSE(level.platformTD->CheckForBlock(at));
  level.platformTD->BuildTower(at, *tower);
  EXPECT_FALSE(Passes(creep->subPath, at, 0.85f));
  // A new route is a new list, so the old index of 3 would point at an unrelated place. The creep
  // starts again at the first point and still ends at the platform's exit.
  EXPECT_EQ(creep->subWaypointID, 0);
  EXPECT_EQ(creep->subPath->back(), level.sub().endN->pos);
}

// The sub-path's route keeps clear of the tower, but the creep's own way crossed it.
TEST(PlatformCreepTest, ACreepWhoseOwnRouteCrossesTheTowerReroutes) {
  PlatformLevel level(8, 3);
  level.Start();
  UnitCreep* creep = CreepOnPlatform(level, level.CellCentre(3, 2));
  creep->SetSubPath(MakeRoute({level.CellCentre(4, 2), level.CellCentre(5, 2), level.CellCentre(6, 1), level.sub().endN->pos}));
  auto* tower = level.engine.CreateObject("Tower")->Add<UnitTower>();
  const Vec3 at = level.CellCentre(5, 2);
  // Column 5, row 2 of 8 columns is node 2 * 8 + 5 = 21. It's off the sub-path's route, so a
  // reroute can't come from the sub-path changing; the build has to look at the creep's own list.
  ASSERT_FALSE(level.sub().IsNodeInPath(level.platformTD->nodeGraph[21]));
  ASSERT_FALSE(level.platformTD->CheckForBlock(at));
  level.platformTD->BuildTower(at, *tower);
  EXPECT_FALSE(Passes(creep->subPath, at, 0.85f));
  EXPECT_EQ(creep->subPath->back(), level.sub().endN->pos);
}

TEST(PlatformCreepTest, ARespawnedCreepIgnoresALateRoute) {
  PlatformLevel level(30, 3);
  level.Start();
  UnitCreep* creep = CreepOnPlatform(level, level.CellCentre(2, 0));
  creep->subWaypointID = 3;
  // The limit is lowered after Start, so the level already has its route, and just the search
  // caused by the build is stretched over several frames.
  PathFinder::Instance()->ScanNodeLimitPerFrame = 5;
  PathFinder::Instance()->OnFrame();
  auto* tower = level.engine.CreateObject("Tower")->Add<UnitTower>();
  const Vec3 at = level.CellCentre(10, 0);
  ASSERT_FALSE(level.platformTD->CheckForBlock(at));
  level.platformTD->BuildTower(at, *tower);
  // The test needs an answer still on its way at this moment. If the search had already finished,
  // the respawn below would have nothing late to ignore.
  ASSERT_FALSE(PathFinder::Instance()->searchQueueList.empty() && !PathFinder::Instance()->searching);
  creep->Init(level.path, 1, 0);  // back from the pool before the answer came
  const Route fresh = creep->subPath;
  // At 5 nodes a frame, 200 frames are far more than a grid of 90 cells needs, so the late answer
  // has had its chance to arrive.
  for (int frame = 0; frame < 200; ++frame) PathFinder::Instance()->OnFrame();
  EXPECT_FALSE(PathFinder::Instance()->searching);
  // The routes themselves are compared here, not their points, so a late list with the same points
  // would also fail.
  EXPECT_EQ(creep->subPath, fresh);
}

TEST(PlatformCreepTest, ATowerThatSealsACreepOffIsRefused) {
  PlatformLevel level(6, 3);
  // The two obstacles make a pocket of the cells (0,2) and (1,2), whose one way out is (1,1). A
  // tower there leaves the route in row 0 alone but would shut in anyone inside the pocket.
  level.AddObstacle(0, 1);
  level.AddObstacle(2, 2);
  level.Start();
  const Vec3 at = level.CellCentre(1, 1);
  EXPECT_FALSE(level.platformTD->CheckForBlock(at));  // nobody in the pocket yet
  UnitCreep* creep = CreepOnPlatform(level, level.CellCentre(1, 2));
  EXPECT_TRUE(level.platformTD->CheckForBlock(at));
  // The creep keeps its position; the waypoint alone decides that it no longer has to be able to
  // reach the exit.
  creep->waypointID = 2;  // it left the platform
  EXPECT_FALSE(level.platformTD->CheckForBlock(at));
}

}  // namespace

namespace {

TEST(BuildManagerTest, TileSnappingRoundsHalvesToEvenAndGivesTheEdgeCellOnTheEdgeOnly) {
  platform::Engine engine;
  engine.CreateObject("BuildManager")->Add<BuildManager>()->gridSize = 1.5f;
  platform::SceneObject* p = engine.CreateObject("Platform");
  p->transform().SetLocalScale(Vec3(4.5f, 1, 3.0f));
  auto* platformTD = p->Add<PlatformTD>();
  platformTD->Format(1.5f, false);
  struct Case {
    Vec3 hit;
    Vec3 tile;
    bool onGrid;
  };
  // 3 x 2 cells: x from -2.25 to 2.25, z from -1.5 to 1.5.
  for (const Case& c : {Case{{0.8f, 0.3f, 0.1f}, {1.5f, 0, 0.75f}, true}, Case{{0.75f, 0, 0.2f}, {0, 0, 0.75f}, true},
                        // On the very edge: half a cell rounds outwards, the edge cell is kept.
                        Case{{2.25f, 0, 1.5f}, {1.5f, 0, 0.75f}, true}, Case{{-2.25f, 0, -1.5f}, {-1.5f, 0, -0.75f}, true},
                        // Beyond the edge: a tile outside the grid, not clamped onto it.
                        Case{{3.1f, 0, 0.2f}, {3.0f, 0, 0.75f}, false}, Case{{0.1f, 0, -2.1f}, {0, 0, -2.25f}, false},
                        Case{{9, 0, 9}, {9.0f, 0, 8.25f}, false}}) {
    SCOPED_TRACE(testing::Message() << "hit " << c.hit.x << "," << c.hit.z);
    const Vec3 tile = BuildManager::GetTilePos(*platformTD, c.hit);
    EXPECT_NEAR(tile.x, c.tile.x, 1e-5f);
    EXPECT_NEAR(tile.y, c.tile.y, 1e-5f);
    EXPECT_NEAR(tile.z, c.tile.z, 1e-5f);
    EXPECT_EQ(platformTD->CellAt(tile) >= 0, c.onGrid);
  }
  // Turned a quarter about the vertical axis, the grid turns with it.
  p->transform().SetEulerDegrees(Vec3(0, 90, 0));
  // The three columns now run along world z and the two rows along world x. So z = -0.8 snaps to
  // the column centre -1.5, and x = 0.1 to the row centre 0.75.
  const Vec3 turned = BuildManager::GetTilePos(*platformTD, Vec3(0.1f, 0, -0.8f));
  EXPECT_NEAR(turned.x, 0.75f, 1e-4f);
  EXPECT_NEAR(turned.z, -1.5f, 1e-4f);
}

// A platform level with two buildable towers. The list is filled before the platform's Init, which
// receives it. Tower IDs in these tests are positions in that list, 0 for the turret and 1 for the
// resource tower, and not the prefabIDs 1 and 2.
struct BuildLevel : PlatformLevel {
  UnitTower* turret = nullptr;
  UnitTower* resource = nullptr;

  BuildLevel() : PlatformLevel(6, 3) {
    turret = MakeTemplate(TowerType::Turret, 1);
    resource = MakeTemplate(TowerType::Resource, 2);
    build->towerList = {&turret->object(), &resource->object()};
    path->Init();
    build->buildPlatforms = {platformTD};
    platformTD->Init(build->gridSize, false, build->towerList);
  }
  UnitTower* MakeTemplate(TowerType kind, int prefabID) {
    platform::SceneObject* t = engine.CreateTemplate("Tower");
    t->SetLayer(Vessar::GetLayerTower());
    auto* tower = t->Add<UnitTower>();
    tower->type = kind;
    tower->prefabID = prefabID;
    tower->levels.stats = {UnitStat{}};
    t->Add<platform::BoxCollider>()->SetSize(Vec3(0.8f, 1, 0.8f));
    return tower;
  }
  BuildInfo Check(int column, int row, int towerID = -1) {
    // The ray comes down a little off the centre, so the record's position has to come from
    // snapping and not from the hit.
    const Vec3 c = CellCentre(column, row);
    return BuildManager::CheckBuildRay(platform::Ray{c + Vec3(0.2f, 10, -0.1f), Vec3(0, -1, 0)}, towerID);
  }
};

TEST(BuildManagerTest, AHitBeyondTheGridIsOffThePlatformAndOneOnItsEdgeTakesTheEdgeCell) {
  BuildLevel level;
  // A collider wider than the grid by a cell on each side: rays may hit beyond the grid's edge.
  level.platformTD->object().Get<platform::BoxCollider>()->SetSize(Vec3(2.0f, 0.1f, 2.0f));
  const float g = level.build->gridSize;
  const float edgeX = 3.0f * g;  // 6 columns centred at the origin
  const Vec3 edgeCell = level.CellCentre(5, 1);
  struct Case {
    const char* name;
    Vec3 hit;
    TileStatus status;
  };
  // The outermost centre is 2.5 cells from the middle and the edge 3 cells. A hit exactly there is
  // halfway to the next centre at 3.5 but keeps the edge cell; half a cell further it's off the
  // platform, although the collider was hit.
  for (const Case& c : {Case{"on the edge", Vec3(edgeX, 0, edgeCell.z), TileStatus::Available},
                        Case{"half a cell beyond", Vec3(edgeX + 0.5f * g, 0, edgeCell.z), TileStatus::NoPlatform},
                        Case{"a cell beyond", Vec3(edgeX + g, 0, edgeCell.z), TileStatus::NoPlatform}}) {
    SCOPED_TRACE(c.name);
    const BuildInfo info = BuildManager::CheckBuildRay(platform::Ray{c.hit + Vec3(0, 10, 0), Vec3(0, -1, 0)});
    EXPECT_EQ(info.status, c.status);
    if (c.status != TileStatus::Available) continue;
    EXPECT_NEAR(info.position.x, edgeCell.x, 1e-5f);
    EXPECT_NEAR(info.position.z, edgeCell.z, 1e-5f);
  }
}

TEST(BuildManagerTest, RefusalsComeInOrderAndNothingIsSpentOnARefusal) {
  BuildLevel level;
  BuildInfo blocked = level.Check(0, 0);  // the route's entry
  EXPECT_EQ(blocked.status, TileStatus::Blocked);
  BuildInfo free = level.Check(2, 1);
  ASSERT_EQ(free.status, TileStatus::Available);
  EXPECT_EQ(free.availableTowerIDList, (std::vector<int>{0, 1}));
  struct Case {
    const char* name;
    UnitTower* tower;
    const BuildInfo* info;
    std::string message;
  };
  // The last case has two reasons to be refused, a blocked tile and a resource tower before the
  // first wave. Its message shows that the tile is judged first.
  for (const Case& c : {Case{"no record", level.turret, nullptr, "Select a Build Point First"},
                        Case{"blocked", level.turret, &blocked, "Invalid build position"},
                        Case{"resource before the first wave", level.resource, &free, "Cant Build Tower before spawn start"},
                        Case{"blocked before resource", level.resource, &blocked, "Invalid build position"}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BuildManager::_BuildTower(c.tower, c.info), c.message);
    EXPECT_EQ(level.build->towerCount, 0);
  }
  // The list has two towers, so 7 lies past its end and -1 before its start. Both are refused
  // before any tower is looked up.
  EXPECT_EQ(BuildManager::BuildTower(7, &free), "Invalid tower");
  EXPECT_EQ(BuildManager::BuildTower(-1, &free), "Invalid tower");
}

TEST(BuildManagerTest, APlayersBuildIsPlacedAndReroutesAndAStaleRecordIsRefused) {
  BuildLevel level;
  const BuildInfo info = level.Check(2, 0);
  ASSERT_EQ(info.status, TileStatus::Available);
  ASSERT_TRUE(level.sub().IsNodeInPath(level.platformTD->nodeGraph[2]));
  // An empty message means the tower was built; any other text is the reason for the refusal.
  EXPECT_EQ(BuildManager::BuildTower(0, &info), "");
  EXPECT_EQ(level.build->towerCount, 1);
  EXPECT_FALSE(level.platformTD->nodeGraph[2].walkable);
  EXPECT_FALSE(level.sub().IsNodeInPath(level.platformTD->nodeGraph[2]));
  // The same record again: the tile is taken now.
  EXPECT_EQ(BuildManager::BuildTower(0, &info), "Invalid build position");
  EXPECT_EQ(level.build->towerCount, 1);
  // A fresh check reads a taken tile as NoPlatform, not as Blocked, which is kept for free tiles
  // that would close the way.
  EXPECT_EQ(level.Check(2, 0).status, TileStatus::NoPlatform);
}

TEST(BuildManagerTest, AHitOnAPlatformLayerColliderThatIsNoPlatformOffersNoTile) {
  BuildLevel level;
  platform::SceneObject* plank = level.engine.CreateObject("Plank");
  plank->SetLayer(Vessar::GetLayerPlatform());
  plank->transform().SetPosition(Vec3(30, 0, 0));
  plank->Add<platform::BoxCollider>();
  // The ray hits the plank, which has the platform's layer but no PlatformTD. The record must then
  // carry no platform, so callers have to test it before use.
  const BuildInfo info = BuildManager::CheckBuildRay(platform::Ray{Vec3(30, 10, 0), Vec3(0, -1, 0)});
  EXPECT_EQ(info.status, TileStatus::NoPlatform);
  EXPECT_FALSE(info.platform);
}

}  // namespace

namespace {

// The same tile asked again after a tower went up elsewhere: the answer is not the old one.
TEST(PlatformTDTest, ARepeatedBlockCheckSeesTheTowersBuiltSince) {
  PlatformLevel level(6, 2);
  level.Start();
  const Vec3 a = level.CellCentre(2, 0);
  EXPECT_FALSE(level.platformTD->CheckForBlock(a));
  EXPECT_FALSE(level.platformTD->CheckForBlock(a));
  auto* tower = level.engine.CreateObject("Tower")->Add<UnitTower>();
  const Vec3 b = level.CellCentre(2, 1);
  // The check moves on to b before the build, since the last one asked about a. Column 2 still has
  // an open cell in row 0, so b is free.
  ASSERT_FALSE(level.platformTD->CheckForBlock(b));
  level.platformTD->BuildTower(b, *tower);
  // With b taken, a is the last open cell of column 2 and closes the crossing. An answer
  // remembered from the first two checks would still say it is free.
  EXPECT_TRUE(level.platformTD->CheckForBlock(a));
  level.platformTD->UnbuildTower(tower->occupiedNode);
  EXPECT_FALSE(level.platformTD->CheckForBlock(a));
}

}  // namespace
