// The build manager's markers, samples and drag-and-drop, in a small level brought up by the game
// control: one 6 x 3 platform (cells of 1) crossed by a path along its first row, a camera looking
// straight down at it, a turret (2 gold), a resource tower and a scanning turret (9 crystal) to
// build, 5 gold and 7 crystal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameControl.h"
#include "core/Vessar.h"
#include "paths/AutoAdjustGrid.h"
#include "paths/BuildManager.h"
#include "paths/IndicatorControl.h"
#include "paths/PathLine.h"
#include "paths/PlatformTD.h"
#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Input.h"
#include "platform/LineRenderer.h"
#include "platform/Log.h"
#include "platform/MeshFilter.h"
#include "platform/Physics.h"
#include "platform/Renderer.h"
#include "units/UnitTower.h"
#include "waves/SpawnManager.h"
#include "LevelFixture.h"
#include "PlatformFixture.h"

namespace vessar::test {
namespace {

using platform::SceneObject;
using platform::Vec3;

// Indices into build->towerList as SetUp fills it; the samples stand in the same order.
constexpr int kTurret = 0, kHarvester = 1, kScanner = 2;

// Brings up the level once per test and gives the tests pointer input, tower templates and a
// record of the messages and drag events published. Input is only queued by the helpers, so a
// Frame has to follow before its effect can be checked.
class BuildMarkersTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    // The events are reached through static accessors and the handlers capture this, so TearDown
    // has to unsubscribe them before the fixture goes away.
    messageToken_ = Vessar::onGameMessageE().Subscribe([this](const std::string& m) { messages.push_back(m); });
    dragToken_ = Vessar::onDragNDropE().Subscribe([this](bool on) { drags.push_back(on); });

    SceneObject* cam = engine.CreateObject("Main Camera");
    // Straight above the origin and pitched 90 degrees down, so a point on the ground and the
    // screen point made from it lead back to the same cell.
    cam->transform().SetPositionAndRotation(Vec3(0, 20, 0), platform::Euler(90, 0, 0));
    camera = cam->Add<platform::Camera>();
    camera->isMain = true;

    SceneObject* p = engine.CreateObject("Platform");
    p->SetLayer(Vessar::GetLayerPlatform());
    p->transform().SetLocalScale(Vec3(6, 1, 3));
    auto* box = p->Add<platform::BoxCollider>();
    // With the object's scale the box is 6 x 0.1 x 3. Its centre lies 0.05 below the origin, which
    // puts the top face exactly at height 0, where the towers stand.
    box->SetSize(Vec3(1, 0.1f, 1));
    box->SetCenter(Vec3(0, -0.05f, 0));
    platformTD = p->Add<PlatformTD>();
    // The outer waypoints lie at z = -1, the platform's first row, so the direct route runs along
    // that row and leaves the other two free.
    PathTD* path = MakeTestPath(engine, {{-6, 0, -1}, {0, 0, 0}, {6, 0, -1}});
    path->createPathLine = false;
    // The platform takes the place of the middle waypoint, which makes the path cross it. This has
    // to be done before MakeLevel brings the paths up.
    path->wpList[1] = &p->transform();

    SceneObject* building = engine.CreateObject("Building");
    build = building->Add<BuildManager>();
    build->gridSize = 1.0f;
    indicators = building->Add<IndicatorControl>();
    indicators->indicatorSelected = &Marker("Selected", true, platform::Primitive::Plane).transform();
    indicators->indicatorCursor = &Marker("Cursor", true, platform::Primitive::Plane).transform();
    indicators->rangeIndicator = &Marker("Circle", false, platform::Primitive::Disc).transform();
    indicators->rangeIndicatorCone = &Marker("Cone", false, platform::Primitive::Sector).transform();

    MakeLevel();  // brings the level up: paths, platforms, build manager, then the markers
    // Costs are listed as gold, then crystal. With 5 gold and 7 crystal the turret and the
    // harvester can be paid for, while the scanner lacks 2 crystal.
    turret = TowerTemplate(TowerType::Turret, 10, {2, 0});
    harvester = TowerTemplate(TowerType::Resource, 11, {1, 0});
    scanner = TowerTemplate(TowerType::Turret, 12, {1, 9});
    scanner->targeting.directionalTargeting = true;
    scanner->targeting.dirScanAngle = 30.0f;
    scanner->targeting.dirScanFOV = 90.0f;
    build->towerList = {&turret->object(), &harvester->object(), &scanner->object()};
    // The tower list is filled after the platform came up, so the platform is given it by hand.
    platformTD->VerifyTowers(build->towerList);
    engine.Frame(platform::Engine::kDefaultFrameDelta);  // first ticks: the samples and the grid
  }
  void TearDown() override {
    Vessar::onGameMessageE().Unsubscribe(messageToken_);
    Vessar::onDragNDropE().Unsubscribe(dragToken_);
    LevelFixture::TearDown();
  }

  // A marker template: a root with one drawn child (as the build-tile marker needs).
  SceneObject& Marker(const std::string& name, bool tile, platform::Primitive shape) {
    SceneObject* root = engine.CreateTemplate(name);
    SceneObject* child = engine.CreateObject("Shape", &root->transform());
    child->Add<platform::MeshFilter>()->primitive = shape;
    child->Add<platform::Renderer>()->material.translucent = !tile;
    return *root;
  }
  // Makes a template with a single level of range 4. The root and its barrel child both carry a
  // collider, so the samples test can see that colliders are removed from the whole tree and not
  // just from the root.
  UnitTower* TowerTemplate(TowerType kind, int prefabID, std::vector<int> cost) {
    SceneObject* t = engine.CreateTemplate("Tower" + std::to_string(prefabID));
    auto* tower = t->Add<UnitTower>();
    tower->type = kind;
    tower->prefabID = prefabID;
    UnitStat stat;
    stat.range = 4.0f;
    stat.cost = std::move(cost);
    tower->levels.stats = {stat};
    t->Add<platform::BoxCollider>()->SetSize(Vec3(0.8f, 1, 0.8f));
    SceneObject* barrel = engine.CreateObject("Barrel", &t->transform());
    barrel->Add<platform::BoxCollider>();
    return tower;
  }

  // The centre of a cell. The platform spans x from -3 to 3 and z from -1.5 to 1.5, so column 0 is
  // at -2.5 and row 0 at -1; Cell(3, 2) is (0.5, 0, 1).
  Vec3 Cell(int column, int row) const { return Vec3(-2.5f + static_cast<float>(column), 0, -1.0f + static_cast<float>(row)); }
  // Projects a world point to the screen and queues the pointer move there.
  void PointAt(const Vec3& world) {
    const Vec3 s = camera->WorldToScreen(world);
    engine.input().QueueMouseMove(platform::Vec2(s.x, s.y));
  }
  void Frame() { engine.Frame(platform::Engine::kDefaultFrameDelta); }
  // Press and release go into separate frames, so the game sees the button held for one frame
  // before it is let go.
  void Click(int button = platform::Input::kMouseLeft) {
    engine.input().QueueMouseButton(button, true);
    Frame();
    engine.input().QueueMouseButton(button, false);
    Frame();
  }
  // The amounts held, gold first and then crystal, to compare with a whole list at once.
  static std::vector<int> Amounts() {
    std::vector<int> amounts;
    for (const Rsc& r : ResourceManager::GetResourceList()) amounts.push_back(r.value);
    return amounts;
  }
  // Samples are UnitTowers too, so they are left out here; what remains are the towers actually
  // built.
  std::vector<UnitTower*> TowersInPlay() {
    std::vector<UnitTower*> list;
    for (UnitTower* t : engine.All<UnitTower>())
      if (!t->IsSampleTower()) list.push_back(t);
    return list;
  }
  platform::Color SelectedColour() const { return indicators->indicatorSelectedRenderer->material.GetColor("_Color"); }
  // A missing marker counts as not shown, and so does an active one under an inactive parent.
  bool Shown(const platform::Ref<SceneObject>& marker) const { return marker && marker->activeInTree(); }
  // Starts dragging tower index ID and lets the drag take the pointer.
  void StartDrag(int ID) {
    // In this mode BuildTower takes no build point and returns an empty string when the drag may
    // start. A failed ASSERT leaves this helper only, not the test that called it.
    build->buildMode = BuildMode::DragNDrop;
    ASSERT_EQ(BuildManager::BuildTower(ID, nullptr), "");
    Frame();
    ASSERT_TRUE(BuildManager::InDragNDrop());
  }
  // Checks each place that holds drag state: the manager, the class-wide tower flag, the sample,
  // the markers and the published events. The events must be exactly one start and one end, so a
  // test with several drags clears the record before each.
  void ExpectDragEndedCleanly(UnitTower* sample) {
    EXPECT_FALSE(BuildManager::InDragNDrop());
    EXPECT_FALSE(UnitTower::InDragNDrop());
    EXPECT_FALSE(sample->IsDragging());
    EXPECT_FALSE(sample->object().active());
    EXPECT_FALSE(indicators->inDragNDropPhase);
    EXPECT_FALSE(Shown(indicators->indicatorSelectedObj));
    EXPECT_EQ(drags, (std::vector<bool>{true, false}));
  }

  platform::Camera* camera = nullptr;
  PlatformTD* platformTD = nullptr;
  BuildManager* build = nullptr;
  IndicatorControl* indicators = nullptr;
  UnitTower* turret = nullptr;
  UnitTower* harvester = nullptr;
  UnitTower* scanner = nullptr;
  std::vector<std::string> messages;
  std::vector<bool> drags;

 private:
  std::uint64_t messageToken_ = 0, dragToken_ = 0;
};

TEST_F(BuildMarkersTest, MarkersStartHiddenUnderTheControlAndTileMarkersTakeTheGridSize) {
  // The loop goes over pointers to the references, so it looks at the control's own members and
  // not at copies of them.
  for (const platform::Ref<SceneObject>* m : {&indicators->indicatorSelectedObj, &indicators->indicatorCursorObj,
                                              &indicators->rangeIndicatorObj, &indicators->rangeIndicatorConeObj}) {
    ASSERT_TRUE(*m);
    SCOPED_TRACE((*m)->name);
    EXPECT_FALSE((*m)->active());
    EXPECT_EQ((*m)->transform().parent(), &indicators->transform());
  }
  EXPECT_EQ(indicators->indicatorSelectedObj->name, "TileIndicator_Selected");
  EXPECT_EQ(indicators->indicatorCursorObj->name, "TileIndicator_Cursor");
  // The grid size is 1, so a tile marker has a scale of 1 on each axis.
  EXPECT_EQ(indicators->indicatorSelectedObj->transform().localScale(), Vec3(1, 1, 1));
  ASSERT_TRUE(indicators->indicatorSelectedRenderer);
  // The renderer used for colouring sits on the marker's first child; the root made by Marker has
  // none.
  EXPECT_EQ(&indicators->indicatorSelectedRenderer->object(), &indicators->indicatorSelectedObj->transform().child(0)->object());
}

TEST_F(BuildMarkersTest, TheBuildTileMarkerIsGreenOnlyWhereATowerMayGo) {
  struct Case {
    const char* name;
    Vec3 at;
    int towerID;
    TileStatus status;
    bool shown;
    platform::Color colour;
  };
  // The entry cell is on the route, tower 99 is not in the build list, and z = 8 is far beyond the
  // platform's edge at 1.5.
  const Case cases[] = {
      {"free tile", Cell(3, 2), -1, TileStatus::Available, true, IndicatorControl::Green()},
      {"route entry", Cell(0, 0), -1, TileStatus::Blocked, true, IndicatorControl::Red()},
      {"type not allowed here", Cell(3, 2), 99, TileStatus::Unavailable, true, IndicatorControl::Red()},
      {"off every platform", Vec3(0, 0, 8), -1, TileStatus::NoPlatform, false, IndicatorControl::Green()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BuildInfo info = BuildManager::CheckBuildRay(platform::Ray{c.at + Vec3(0, 10, 0), Vec3(0, -1, 0)}, c.towerID);
    ASSERT_EQ(info.status, c.status);
    // Hides what the previous case showed; without it the last case could find a marker left over
    // from the one before.
    IndicatorControl::ClearBuildTileIndicator();
    IndicatorControl::SetBuildTileIndicator(info);
    EXPECT_EQ(Shown(indicators->indicatorSelectedObj), c.shown);
    // A hidden marker has no colour or position worth checking.
    if (!c.shown) continue;
    EXPECT_EQ(SelectedColour(), c.colour);
    EXPECT_EQ(indicators->indicatorSelectedObj->transform().position(), info.position);
  }
  // Point-and-build: the check itself shows the marker on an Available tile, hides it elsewhere.
  BuildManager::CheckBuildPoint(camera->WorldToScreen(Cell(3, 2)));
  EXPECT_TRUE(Shown(indicators->indicatorSelectedObj));
  BuildManager::CheckBuildPoint(camera->WorldToScreen(Cell(0, 0)));
  // The same blocked tile was shown in red when its result was handed over directly; the point
  // check hides the marker instead.
  EXPECT_FALSE(Shown(indicators->indicatorSelectedObj));
}

// A level that allows building only between waves asks the spawn manager, through the game
// context, whether creeps are in play.
TEST_F(BuildMarkersTest, BuildingBetweenWavesOnlyIsRefusedWhileTheSpawnManagerCountsCreeps) {
  build->disableBuildWhenInPlay = true;
  const platform::Ray down{Cell(3, 2) + Vec3(0, 10, 0), Vec3(0, -1, 0)};
  EXPECT_EQ(BuildManager::CheckBuildRay(down).status, TileStatus::Available) << "no spawn manager: no creeps";
  auto* spawn = engine.CreateObject("SpawnManager")->Add<SpawnManager>();
  EXPECT_EQ(BuildManager::CheckBuildRay(down).status, TileStatus::Available);
  // The count is set by hand and no frame runs, so the answer must come from reading it at the
  // moment of the check.
  spawn->activeUnitCount = 1;
  EXPECT_EQ(BuildManager::CheckBuildRay(down).status, TileStatus::NotInBuildPhase);
  build->disableBuildWhenInPlay = false;
  // The count is still 1, so it is the setting alone that lifts the refusal.
  EXPECT_EQ(BuildManager::CheckBuildRay(down).status, TileStatus::Available);
}

TEST_F(BuildMarkersTest, TheCursorMarkerFollowsThePointerOverFreeTilesOnly) {
  // The pointer is off centre but still within the cell, so the marker has to snap to the centre,
  // (1.5, 0, 0).
  PointAt(Cell(4, 1) + Vec3(0.3f, 0, -0.2f));
  Frame();
  ASSERT_TRUE(Shown(indicators->indicatorCursorObj));
  EXPECT_EQ(indicators->indicatorCursorObj->transform().position(), Cell(4, 1));

  SceneObject* rock = engine.CreateObject("Rock");
  // Raised by half its height of 1, the rock stands on the platform; at 0.6 wide it stays within
  // its own cell.
  rock->transform().SetPosition(Cell(5, 2) + Vec3(0, 0.5f, 0));
  rock->Add<platform::BoxCollider>()->SetSize(Vec3(0.6f, 1, 0.6f));
  PointAt(Cell(5, 2));
  Frame();
  EXPECT_FALSE(Shown(indicators->indicatorCursorObj)) << "an obstacle takes the tile";

  PointAt(Vec3(0, 0, 8));
  Frame();
  EXPECT_FALSE(Shown(indicators->indicatorCursorObj)) << "no platform under the pointer";

  // Brings the marker back on a known tile, so that the check after the drag begins can tell a
  // marker that stayed from one that moved.
  PointAt(Cell(4, 1));
  Frame();
  IndicatorControl::SetDragNDropPhase(true);
  PointAt(Cell(2, 2));
  Frame();
  EXPECT_EQ(indicators->indicatorCursorObj->transform().position(), Cell(4, 1)) << "a drag keeps the cursor marker";
}

TEST_F(BuildMarkersTest, ASelectedTowerShowsItsRangeAsACircleOrACone) {
  // Placed directly from the template, without the build manager, so nothing is charged and no
  // sample is involved.
  UnitTower* plain = engine.Instantiate(turret->object(), Cell(3, 2), platform::Identity())->Get<UnitTower>();
  GameControl::SelectTower(plain);
  ASSERT_TRUE(Shown(indicators->rangeIndicatorObj));
  EXPECT_FALSE(Shown(indicators->rangeIndicatorConeObj));
  // The marker hangs under the tower it belongs to, which is why it has to be taken back before
  // that tower goes.
  EXPECT_EQ(indicators->rangeIndicatorObj->transform().parent(), &plain->transform());
  // The marker is scaled by the diameter: a range of 4 gives 8 across, and the height stays 1.
  EXPECT_EQ(indicators->rangeIndicatorObj->transform().worldScale(), Vec3(8, 1, 8));  // range 4
  EXPECT_TRUE(Shown(indicators->indicatorSelectedObj));
  EXPECT_EQ(SelectedColour(), IndicatorControl::Green());

  // The tower faces 90 degrees and scans at 30, so the cone should stand at 30 relative to the
  // tower and at 120 in the world.
  UnitTower* aimed = engine.Instantiate(scanner->object(), Cell(4, 2), platform::Euler(0, 90, 0))->Get<UnitTower>();
  GameControl::SelectTower(aimed);
  EXPECT_FALSE(Shown(indicators->rangeIndicatorObj));
  // Selecting a tower of the other kind sends the circle back under the control.
  EXPECT_EQ(indicators->rangeIndicatorObj->transform().parent(), &indicators->transform());
  ASSERT_TRUE(Shown(indicators->rangeIndicatorConeObj));
  platform::Transform& cone = indicators->rangeIndicatorConeObj->transform();
  EXPECT_NEAR(cone.localEulerDegrees().y, 30.0f, 1e-3f);
  EXPECT_NEAR(cone.eulerDegrees().y, 120.0f, 1e-2f);  // the tower's heading plus its scan angle
  // The sector takes its opening angle from the template's dirScanFOV of 90.
  EXPECT_EQ(indicators->rangeIndicatorConeObj->FindInChildren<platform::MeshFilter>()->angle, 90.0f);
  // Writing the field does not turn the cone; that happens when TowerScanAngleChanged is called
  // for the tower on show.
  aimed->targeting.dirScanAngle = 45.0f;
  IndicatorControl::TowerScanAngleChanged(plain);  // not the tower shown: no change
  EXPECT_NEAR(cone.localEulerDegrees().y, 30.0f, 1e-3f);
  IndicatorControl::TowerScanAngleChanged(aimed);
  EXPECT_NEAR(cone.localEulerDegrees().y, 45.0f, 1e-3f);

  // The shown tower leaves play: the markers hide and come home instead of going with it.
  IndicatorControl::TowerRemoved(aimed);
  EXPECT_FALSE(Shown(indicators->rangeIndicatorConeObj));
  EXPECT_FALSE(Shown(indicators->indicatorSelectedObj));
  // A marker still parented to the tower would be destroyed along with it.
  EXPECT_EQ(cone.parent(), &indicators->transform());
  EXPECT_EQ(IndicatorControl::GetCurrentTower(), nullptr);

  // Resource and block towers have no range to draw, so selecting one leaves the circle and the
  // tile marker hidden.
  for (UnitTower* kind : {harvester, TowerTemplate(TowerType::Block, 13, {0, 0})}) {
    SCOPED_TRACE(static_cast<int>(kind->type));
    UnitTower* t = engine.Instantiate(kind->object(), Cell(5, 2), platform::Identity())->Get<UnitTower>();
    GameControl::SelectTower(t);
    EXPECT_FALSE(Shown(indicators->rangeIndicatorObj));
    EXPECT_FALSE(Shown(indicators->indicatorSelectedObj));
  }
}

// A tower that hides its children while it is sold hides the range marker standing under it too;
// the marker comes back as authored the next time a range is shown.
TEST_F(BuildMarkersTest, ARangeMarkerHiddenWithASoldTowerIsShownAgainLater) {
  UnitTower* hiding = TowerTemplate(TowerType::Turret, 15, {0, 0});
  hiding->hideWhenBuilding = true;
  // Selling takes 0.2 s, long enough for the frame after Sell to find the tower still there with
  // its children hidden.
  hiding->levels.stats[0].unBuildDuration = 0.2f;
  UnitTower* sold = engine.Instantiate(hiding->object(), Cell(3, 2), platform::Identity())->Get<UnitTower>();
  // The build manager did not place this tower, so it is initialised by hand.
  sold->InitTower(1);
  GameControl::SelectTower(sold);
  // The renderer is kept by pointer so that the same one can be followed while its marker moves
  // from tower to control and on to the next tower.
  platform::Renderer* look = indicators->rangeIndicatorObj->FindInChildren<platform::Renderer>();
  ASSERT_TRUE(look->enabled());
  // The sale removes the tower, so it is watched through a Ref, which can be tested afterwards
  // where a plain pointer would dangle.
  const platform::Ref<UnitTower> soldRef = sold;
  sold->Sell();
  Frame();
  // The marker is hidden here through its renderer, not by deactivating its object. Activating the
  // object again would therefore not be enough to bring it back.
  EXPECT_FALSE(look->enabled());
  // One second is well past the 0.2 s the sale takes.
  RunUntil(engine.time().time + 1.0);
  ASSERT_TRUE(!soldRef || soldRef->destroyed);
  EXPECT_EQ(indicators->rangeIndicatorObj->transform().parent(), &indicators->transform());

  UnitTower* next = engine.Instantiate(turret->object(), Cell(4, 2), platform::Identity())->Get<UnitTower>();
  GameControl::SelectTower(next);
  EXPECT_TRUE(Shown(indicators->rangeIndicatorObj));
  EXPECT_TRUE(look->enabled());
}

TEST_F(BuildMarkersTest, SamplesArePreviewsThatNeverEnterPlay) {
  ASSERT_EQ(build->sampleTowerList.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    UnitTower* sample = BuildManager::GetSampleTower(i);
    ASSERT_NE(sample, nullptr);
    EXPECT_TRUE(sample->IsSampleTower());
    EXPECT_FALSE(sample->object().active());
    // A sample remembers the template it was copied from, which is how a lookup by tower finds it.
    EXPECT_EQ(sample->srcTower.get(), build->towerList[static_cast<std::size_t>(i)].get());
    std::vector<platform::Collider*> colliders;
    sample->object().FindAllInChildren(colliders, true);
    // Rays and range queries work on colliders, so a preview without them cannot be hit or found.
    EXPECT_TRUE(colliders.empty());
    EXPECT_EQ(BuildManager::GetSampleTower(build->towerList[static_cast<std::size_t>(i)]->Get<UnitTower>()), sample);
  }
  // One past the end and -1 both give null, so callers may pass an index that is not in the list.
  EXPECT_EQ(BuildManager::GetSampleTower(3), nullptr);
  EXPECT_EQ(BuildManager::GetSampleTower(-1), nullptr);
  EXPECT_EQ(BuildManager::GetSampleTower(turret)->GetCost(), (std::vector<int>{2, 0}));

  // Hover: the sample shows on the build point with its range; the same ID again leaves it there.
  const BuildInfo first = BuildManager::CheckBuildRay(platform::Ray{Cell(3, 2) + Vec3(0, 10, 0), Vec3(0, -1, 0)});
  // A second tile, used to tell a sample that stays put from one that moves.
  const BuildInfo second = BuildManager::CheckBuildRay(platform::Ray{Cell(5, 1) + Vec3(0, 10, 0), Vec3(0, -1, 0)});
  BuildManager::ShowSampleTower(kTurret, nullptr);
  // Without a build point there is nowhere to stand the sample, and the current ID stays at -1,
  // meaning none.
  EXPECT_EQ(build->currentSampleID, -1);
  BuildManager::ShowSampleTower(kTurret, &first);
  UnitTower* sample = BuildManager::GetSampleTower(kTurret);
  EXPECT_EQ(build->currentSampleID, kTurret);
  EXPECT_TRUE(sample->object().active());
  EXPECT_EQ(sample->transform().position(), first.position);
  EXPECT_EQ(IndicatorControl::GetCurrentTower(), sample);
  BuildManager::ShowSampleTower(kTurret, &second);
  // Showing the same ID again does nothing, even with another build point: the sample must be
  // cleared before it can move.
  EXPECT_EQ(sample->transform().position(), first.position);
  // It draws no fire: nothing that looks for towers finds it.
  EXPECT_TRUE(Vessar::GetUnitInRange(first.position, 3.0f, platform::Physics::LayerBit(Vessar::GetLayerTower())).empty());
  EXPECT_EQ(UnitTower::Select(camera->WorldToScreen(first.position)), nullptr);
  // Two seconds of play give a sample that wrongly came to life the time to register; its instance
  // ID must still be -1.
  RunUntil(engine.time().time + 2.0);
  EXPECT_EQ(sample->instanceID, -1);
  EXPECT_TRUE(TowersInPlay().empty());

  // Another ID swaps the samples. The scanner costs more crystal than is held, yet its preview is
  // still shown.
  BuildManager::ShowSampleTower(kScanner, &second);
  EXPECT_FALSE(sample->object().active());
  EXPECT_EQ(build->currentSampleID, kScanner);
  BuildManager::ClearSampleTower();
  EXPECT_EQ(build->currentSampleID, -1);
  EXPECT_FALSE(BuildManager::GetSampleTower(kScanner)->object().active());

  // Building in point-and-build mode clears the sample on show and charges the build price.
  BuildManager::ShowSampleTower(kTurret, &first);
  EXPECT_EQ(BuildManager::BuildTower(kTurret, &first), "");
  EXPECT_EQ(build->currentSampleID, -1);
  EXPECT_FALSE(sample->object().active());
  // 5 - 2 = 3 gold, and the crystal is untouched.
  EXPECT_EQ(Amounts(), (std::vector<int>{3, 7}));
  EXPECT_FALSE(Shown(indicators->indicatorSelectedObj)) << "a build hides the build-tile marker";
}

TEST_F(BuildMarkersTest, ADropOnAFreeTileBuildsThereAndOnlyThenSpends) {
  StartDrag(kTurret);
  UnitTower* sample = BuildManager::GetSampleTower(kTurret);
  EXPECT_TRUE(sample->object().active());
  EXPECT_TRUE(indicators->inDragNDropPhase);
  EXPECT_EQ(Amounts(), (std::vector<int>{5, 7})) << "nothing is spent when the drag starts";

  // Off the centre of the cell on purpose: the sample has to snap to it.
  PointAt(Cell(3, 1) + Vec3(0.2f, 0, 0.3f));
  Frame();
  EXPECT_EQ(sample->transform().position(), Cell(3, 1));
  ASSERT_TRUE(Shown(indicators->indicatorSelectedObj));
  EXPECT_EQ(SelectedColour(), IndicatorControl::Green());
  PointAt(Cell(0, 0));  // the route's entry
  Frame();
  // The drag goes on over a blocked tile, and only the colour tells the player that a drop there
  // would fail.
  EXPECT_EQ(SelectedColour(), IndicatorControl::Red());
  // While it is dragged, the sample must stay out of tower searches just as a hovering one does.
  EXPECT_TRUE(Vessar::GetUnitInRange(Cell(0, 0), 3.0f, platform::Physics::LayerBit(Vessar::GetLayerTower())).empty());

  // Back to the free tile, with a frame to take up the new position before the button is pressed.
  PointAt(Cell(3, 1));
  Frame();
  Click();
  const std::vector<UnitTower*> built = TowersInPlay();
  ASSERT_EQ(built.size(), 1u);
  // The drop makes a new tower, and the sample stays behind for the next drag.
  EXPECT_NE(built[0], sample);
  EXPECT_EQ(built[0]->transform().position(), Cell(3, 1));
  EXPECT_EQ(built[0]->instanceID, 1);
  EXPECT_EQ(Amounts(), (std::vector<int>{3, 7}));
  EXPECT_TRUE(messages.empty());
  ExpectDragEndedCleanly(sample);
}

TEST_F(BuildMarkersTest, ATouchDragBuildsWhereTheFingerLiftsAndACancelledTouchBuildsNothing) {
  build->buildMode = BuildMode::DragNDrop;
  struct Case {
    const char* name;
    platform::TouchEvent end;
    Vec3 tile;
    // How many towers stand after the case, counted over the whole test and not per case.
    std::size_t towers;
  };
  // Both cases expect 1: the lifted finger builds the first tower, and the cancelled touch must
  // leave the count there rather than make it 2.
  for (const Case& c : {Case{"lifted", platform::TouchEvent::Up, Cell(4, 2), 1},
                        Case{"cancelled", platform::TouchEvent::Cancel, Cell(5, 2), 1}}) {
    SCOPED_TRACE(c.name);
    drags.clear();
    // The finger goes down beside the platform (z = 5), as it would on a button, so the start of
    // the touch cannot pick a tile.
    const Vec3 start = camera->WorldToScreen(Vec3(0, 0, 5));
    engine.input().QueueTouch(7, platform::TouchEvent::Down, platform::Vec2(start.x, start.y));
    Frame();
    // The last argument is the touch ID queued above; it ties the drag to that finger.
    ASSERT_EQ(BuildManager::BuildTower(kTurret, nullptr, 7), "");
    Frame();
    ASSERT_TRUE(BuildManager::InDragNDrop());
    const Vec3 over = camera->WorldToScreen(c.tile);
    engine.input().QueueTouch(7, platform::TouchEvent::Move, platform::Vec2(over.x, over.y));
    Frame();
    UnitTower* sample = BuildManager::GetSampleTower(kTurret);
    EXPECT_EQ(sample->transform().position(), c.tile);
    engine.input().QueueTouch(7, c.end, platform::Vec2(over.x, over.y));
    // The first frame delivers the end of the touch, and the second lets the drag finish closing
    // before its state is checked.
    Frame();
    Frame();
    EXPECT_EQ(TowersInPlay().size(), c.towers);
    ExpectDragEndedCleanly(sample);
  }
  // A cancelled touch is not a failed drop, so it gives no message.
  EXPECT_TRUE(messages.empty());
}

TEST_F(BuildMarkersTest, ADropWhereNoTowerMayGoBuildsNothingAndSaysWhy) {
  struct Case {
    const char* name;
    Vec3 at;
  };
  // One point is on the platform but blocked, the other has no platform at all; both must give the
  // same message.
  for (const Case& c : {Case{"route entry", Cell(0, 0)}, Case{"over nothing at all", Vec3(40, 0, 40)}}) {
    SCOPED_TRACE(c.name);
    // Messages and drag events pile up in the fixture, so each case starts with empty lists.
    messages.clear();
    drags.clear();
    StartDrag(kTurret);
    UnitTower* sample = BuildManager::GetSampleTower(kTurret);
    PointAt(c.at);
    Frame();
    Click();
    EXPECT_TRUE(TowersInPlay().empty());
    // Comparing the whole list also catches a message sent twice.
    EXPECT_EQ(messages, (std::vector<std::string>{"Invalid build position"}));
    EXPECT_EQ(Amounts(), (std::vector<int>{5, 7}));
    ExpectDragEndedCleanly(sample);
  }
}

TEST_F(BuildMarkersTest, EscapeARightClickOrTheCancelControlEndsADragUnbuilt) {
  enum class Cancel { Escape, RightClick, CancelControl };
  struct Case {
    const char* name;
    Cancel how;
  };
  const Case cases[] = {{"Escape", Cancel::Escape}, {"right click", Cancel::RightClick}, {"cancel control", Cancel::CancelControl}};
  // The pointer rests on a free tile in each case, so a cancel taken for a drop would build a
  // tower and be noticed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    drags.clear();
    StartDrag(kTurret);
    PointAt(Cell(3, 1));
    Frame();
    switch (c.how) {
      case Cancel::Escape:
        engine.input().QueueKey(platform::Key::Escape, true);
        Frame();
        engine.input().QueueKey(platform::Key::Escape, false);
        Frame();
        break;
      case Cancel::RightClick: Click(platform::Input::kMouseRight); break;
      case Cancel::CancelControl:
        // Called directly, as a cancel button would do, followed by a frame to let the drag close.
        BuildManager::ExitDragNDrop();
        Frame();
        break;
    }
    EXPECT_TRUE(TowersInPlay().empty());
    // Giving up a drag is the player's choice, so no message explains it.
    EXPECT_TRUE(messages.empty());
    ExpectDragEndedCleanly(BuildManager::GetSampleTower(kTurret));
  }
}
TEST_F(BuildMarkersTest, ADragThatCannotBePaidForDoesNotStart) {
  build->buildMode = BuildMode::DragNDrop;
  // The scanner's one gold is covered, so crystal is what stops it; the 1 at the end matches
  // crystal's place in the cost list.
  EXPECT_EQ(BuildManager::BuildTower(kScanner, nullptr), "Insufficient Resource   1");  // 9 crystal of 7
  // The harvester is affordable at one gold. It is refused because spawning has not begun.
  EXPECT_EQ(BuildManager::BuildTower(kHarvester, nullptr), "Cant Build Tower before spawn start");
  // Three towers are listed, so index 7 is out of range and must be turned down before it is used.
  EXPECT_EQ(BuildManager::BuildTower(7, nullptr), "Invalid tower");
  EXPECT_FALSE(indicators->inDragNDropPhase);
  // A drag takes hold on the frame after BuildTower, so a frame has to pass before its absence
  // means anything.
  Frame();
  EXPECT_FALSE(BuildManager::InDragNDrop());
  EXPECT_TRUE(drags.empty());
  // Without build information the inner call has no position, and it answers with a message
  // instead of building.
  EXPECT_EQ(BuildManager::_BuildTower(turret, nullptr), "Invalid build position");
}

TEST_F(BuildMarkersTest, ADragStartedAgainReplacesTheFirstAndALevelEndingMidDragLeavesNoDragBehind) {
  StartDrag(kTurret);
  // Asked for again while the first drag is still running.
  ASSERT_EQ(BuildManager::BuildTower(kTurret, nullptr), "");
  Frame();
  int dragging = 0;
  for (const platform::Ref<UnitTower>& s : build->sampleTowerList) dragging += s->IsDragging() ? 1 : 0;
  EXPECT_EQ(dragging, 1);
  EXPECT_TRUE(BuildManager::InDragNDrop());
  // The first drag is closed before the second opens, so listeners see true, false, true and not
  // two starts in a row.
  EXPECT_EQ(drags, (std::vector<bool>{true, false, true}));
  PointAt(Cell(3, 1));
  Frame();
  Click();
  EXPECT_EQ(TowersInPlay().size(), 1u) << "one drop, one tower";

  // This drag is left open on purpose, so that the level can be taken away underneath it.
  StartDrag(kTurret);

  // The level goes while the drag runs: the class-wide flag must not stay set for the next one.
  engine.Destroy(&build->object());
  // The frame lets the destruction take its course.
  Frame();
  EXPECT_FALSE(UnitTower::InDragNDrop());
}

// The template of a tower with further levels prices its upgrade; a build pays the first level.
TEST_F(BuildMarkersTest, ABuildPaysTheFirstLevelsPriceNotTheUpgrades) {
  UnitTower* twoLevels = TowerTemplate(TowerType::Turret, 14, {1, 0});
  // Copied from the first level so that the two differ in price alone: 1 gold to build, 4 to
  // upgrade.
  UnitStat next = twoLevels->levels.stats[0];
  next.cost = {4, 0};
  twoLevels->levels.stats.push_back(next);
  // Adding a tower to a running level has to extend both the build list and the samples, so the
  // new one is found at index 3 in each.
  BuildManager::AddNewTower(twoLevels);
  ASSERT_EQ(build->towerList.size(), 4u);
  ASSERT_EQ(BuildManager::GetSampleTower(3)->srcTower.get(), &twoLevels->object());
  const BuildInfo info = BuildManager::CheckBuildRay(platform::Ray{Cell(3, 2) + Vec3(0, 10, 0), Vec3(0, -1, 0)});
  ASSERT_EQ(info.status, TileStatus::Available);
  EXPECT_EQ(BuildManager::BuildTower(3, &info), "");
  // 5 - 1 = 4 gold. Charging the upgrade's price would leave 1.
  EXPECT_EQ(Amounts(), (std::vector<int>{4, 7}));
}

// A level whose indicator control has no marker templates still builds and selects: nothing is drawn.
TEST(IndicatorControlTest, WithoutMarkerTemplatesEveryOperationDoesNothing) {
  platform::RegisterEngineComponents();
  RegisterGameComponents();
  // This test needs no fixture markers, so it uses the smaller level helper with a platform of 4 x
  // 2 cells.
  PlatformLevel level(4, 2);
  auto* indicators = level.engine.CreateObject("Indicators")->Add<IndicatorControl>();
  // Initialised before the level starts, with its template fields left unset.
  indicators->Init();
  level.Start();
  auto* tower = level.engine.CreateObject("Tower")->Add<UnitTower>();
  BuildInfo info = BuildManager::CheckBuildRay(platform::Ray{level.CellCentre(2, 1) + Vec3(0, 5, 0), Vec3(0, -1, 0)});
  IndicatorControl::SetBuildTileIndicator(info);
  IndicatorControl::SetIndicatorCursor(Vec3(0), platform::Identity());
  IndicatorControl::ShowTowerRangeIndicator(tower);
  // The control keeps track of the selected tower even when it has nothing to draw for it.
  EXPECT_EQ(IndicatorControl::GetCurrentTower(), tower);
  IndicatorControl::TowerScanAngleChanged(tower);
  IndicatorControl::TowerRemoved(tower);
  IndicatorControl::ClearIndicatorCursor();
  EXPECT_EQ(IndicatorControl::GetCurrentTower(), nullptr);
  // Markers would be children of the control, so none means none were made.
  EXPECT_EQ(indicators->transform().numChildren(), 0);
}

TEST(PathLineCrossingTest, TheLineAcrossAPlatformFollowsItsRouteAndItsChanges) {
  platform::RegisterEngineComponents();
  RegisterGameComponents();
  platform::Resources::SetRoot(VESSAR_ASSETS);
  PlatformLevel level(6, 3);
  // Has to be set before Start, since the line is created as the level comes up.
  level.path->createPathLine = true;
  level.Start();
  level.engine.RunFor(0.1);
  platform::Transform* holder = level.path->transform().Find("PathLine");
  ASSERT_NE(holder, nullptr);
  auto* line = holder->object().Get<PathLine>();
  ASSERT_NE(line, nullptr);
  // Index 0 is the plain first waypoint; index 1 is the platform, and so the one with a line
  // across it.
  EXPECT_EQ(line->GetRouteLine(0), nullptr);
  platform::LineRenderer* across = line->GetRouteLine(1);
  ASSERT_NE(across, nullptr);
  const SubPath& sub = level.sub();
  // Two points are the least that make a line, and the checks on its ends need both.
  ASSERT_GE(RouteSize(sub.path), 2u);
  EXPECT_EQ(across->GetWorldPosition(0), sub.startN->pos);
  EXPECT_EQ(across->GetWorldPosition(static_cast<int>(across->positions.size()) - 1), sub.endN->pos);
  // The line has one point for each node of the route.
  EXPECT_EQ(across->positions.size(), sub.path->size());

  // A tower across the straight route: the line bends with the new route.
  auto* tower = level.engine.CreateObject("Tower")->Add<UnitTower>();
  const Vec3 at = level.CellCentre(2, 0);
  // The tower must leave a way through, or there would be no new route for the line to follow.
  ASSERT_FALSE(level.platformTD->CheckForBlock(at));
  level.platformTD->BuildTower(at, *tower);
  // Gives the line time to take up the new route before it is compared point by point.
  level.engine.RunFor(0.1);
  ASSERT_EQ(across->positions.size(), sub.path->size());
  for (std::size_t i = 0; i < sub.path->size(); ++i) EXPECT_EQ(across->GetWorldPosition(static_cast<int>(i)), (*sub.path)[i]);

  // The lines into and out of the platform meet its entry and exit nodes.
  std::vector<platform::LineRenderer*> lines;
  holder->object().FindAllInChildren(lines);
  // The line across the platform comes first, then the one leading in, then the one leading out.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], across);
  // The line leading in ends where the route starts, and the line leading out starts where the
  // route ends, so no gap shows at the platform's edges.
  EXPECT_EQ(lines[1]->GetWorldPosition(1), sub.startN->pos);
  EXPECT_EQ(lines[2]->GetWorldPosition(0), sub.endN->pos);
}

TEST(AutoAdjustGridTest, TheTextureRepeatsOncePerGridCell) {
  platform::RegisterEngineComponents();
  RegisterGameComponents();
  platform::Engine engine;
  SceneObject* parent = engine.CreateObject("Parent");
  // The parent's scale has to count: the ground is 5 * 2 = 10 by 6 in the world, which at a cell
  // size of 2.5 gives 10 / 2.5 = 4 and 6 / 2.5 = 2.4 repeats.
  parent->transform().SetLocalScale(Vec3(2, 1, 1));
  SceneObject* ground = engine.CreateObject("Ground", &parent->transform());
  ground->transform().SetLocalScale(Vec3(5, 1, 6));
  auto* renderer = ground->Add<platform::Renderer>();
  ground->Add<AutoAdjustGrid>()->gridSize = 2.5f;
  SceneObject* bare = engine.CreateObject("Bare");
  bare->Add<AutoAdjustGrid>()->gridSize = 0.0f;  // no renderer: nothing to fit, no complaint
  // Capturing starts before the first frame, so that what the components log as they start is
  // kept.
  platform::LogCapture log;
  engine.Frame(platform::Engine::kDefaultFrameDelta);
  EXPECT_EQ(renderer->material.GetTextureScale("_MainTex"), platform::Vec2(4.0f, 2.4f));

  // With a renderer there is a texture to fit, so a grid size of 0 is reported and the scale stays
  // at 1 instead of being divided by zero.
  SceneObject* flat = engine.CreateObject("Flat");
  auto* flatRenderer = flat->Add<platform::Renderer>();
  flat->Add<AutoAdjustGrid>()->gridSize = 0.0f;
  engine.Frame(platform::Engine::kDefaultFrameDelta);
  EXPECT_EQ(flatRenderer->material.GetTextureScale("_MainTex"), platform::Vec2(1.0f, 1.0f));
  EXPECT_TRUE(log.Contains("gridSize 0 must be above 0"));
}

}  // namespace
}  // namespace vessar::test
