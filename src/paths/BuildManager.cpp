/*
 * Decides where towers may stand, previews them and builds them on platform grids. Init gathers
 * the offered towers and hands them to the platforms; a pointer ray then becomes a BuildInfo
 * through CheckBuildRay and Check, and _BuildTower validates that record again before spending.
 * Two kinds of ID are in use: an index into towerList for building and samples, and a prefabID for
 * platforms and tile checks. The static methods work on the registered instance and return a
 * harmless default without one. Each tower entry is matched by a collider-free sample at the same
 * index, which serves as preview, drag object and price source.
 */
#include "paths/BuildManager.h"

#include <algorithm>

#include "core/GameControl.h"
#include "core/ManagerInstance.h"
#include "core/ResourceManager.h"
#include "core/Vessar.h"
#include "paths/CreepsInPlay.h"
#include "platform/Camera.h"
#include "paths/IndicatorControl.h"
#include "paths/PlatformTD.h"
#include "perks/PerkManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "units/UnitTower.h"
#include "units/Utility.h"

namespace vessar {

void BuildManager::DescribeFields(platform::FieldList<BuildManager>& f) {
  f.Add("buildMode", &BuildManager::buildMode,
        "how the player builds: PointNBuild (tap a tile, then pick a tower) or DragNDrop (drag a tower onto a tile)");
  f.Add("gridSize", &BuildManager::gridSize, "cell size of the build grid in world units (at least 0.25)");
  f.Add("disableBuildWhenInPlay", &BuildManager::disableBuildWhenInPlay, "no building while a wave is in play");
  f.Add("autoAdjustTextureToGrid", &BuildManager::autoAdjustTextureToGrid, "platform grid textures repeat once per cell");
  f.Add("unavailableTowerIDList", &BuildManager::unavailableTowerIDList, "prefabIDs of towers this level does not offer");
}

void BuildManager::OnCreate() {
  ManagerInstance::Register(*this);
  // The masks are worked out again in OnFirstTick and Init, so layer numbers that change in
  // between are picked up.
  SetMasks();
}

void BuildManager::OnDestroy() {
  // Only the registered manager ends the drag; destroying a second one must not cancel a drag that
  // belongs to the first.
  if (GameContext::Of(engine()).Instance<BuildManager>() == this) {
    // A drag in progress dies with its sample: the pointer goes back to the camera and panels.
    UnitTower::ExitDragNDrop();
  }
  ManagerInstance::Unregister(*this);
}

void BuildManager::OnFirstTick() {
  SetMasks();
  EnsureSamples();
}

// The masks are built up from one another and are mostly used inverted. ~maskAll finds everything
// but platforms and terrain, so a tower or creep makes a tile taken; ~maskIndicator also ignores
// towers, creeps and shots, which leaves only obstacles.
void BuildManager::SetMasks() {
  using platform::Physics;
  maskPlatform = Physics::LayerBit(Vessar::GetLayerPlatform());
  maskAll = maskPlatform;
  // A negative number means there is no terrain layer, and it must not be turned into a bit.
  if (Vessar::GetLayerTerrain() >= 0) maskAll |= Physics::LayerBit(Vessar::GetLayerTerrain());
  maskIndicator = maskAll | Physics::LayerBit(Vessar::GetLayerTower()) | Physics::LayerBit(Vessar::GetLayerCreep()) |
                  Physics::LayerBit(Vessar::GetLayerCreepF()) | Physics::LayerBit(Vessar::GetLayerShootObject());
}

void BuildManager::EnsureSamples() {
  // Starts after the samples already made, so repeated calls are cheap: with 5 towers and 3
  // samples only indices 3 and 4 are created. A template that yields no sample still gets a null
  // entry, since skipping it would shift each later sample to the wrong tower.
  for (std::size_t i = sampleTowerList.size(); i < towerList.size(); ++i) {
    const platform::SceneObject* tmpl = towerList[i].get();
    sampleTowerList.emplace_back(tmpl ? CreateSampleTower(*tmpl) : nullptr);
  }
}

UnitTower* BuildManager::CreateSampleTower(const platform::SceneObject& tmpl) {
  // The sample is a child of the manager's transform, so it belongs to the manager's part of the
  // scene tree.
  platform::SceneObject* made = engine().Instantiate(tmpl, &transform());
  UnitTower* sample = made ? made->Get<UnitTower>() : nullptr;
  if (!sample) return nullptr;
  // No collider: a preview is never hit, targeted, buffed or tapped.
  if (platform::Collider* own = made->Get<platform::Collider>()) engine().Destroy(own);
  Utility::DestroyColliderRecursively(*made);
  // Samples wait inactive until ShowSampleTower or a drag switches them on.
  made->SetActive(false);
  sample->SetAsSampleTower(tmpl.Get<UnitTower>());
  return sample;
}

// The order matters: the tower list and grid size must be final before the platforms are
// initialised, because each platform receives both.
void BuildManager::Init() {
  ManagerInstance::Register(*this);
  towerList.clear();
  for (const platform::Ref<platform::SceneObject>& entry : Vessar::GetTowerDBList()) {
    const platform::SceneObject* prefab = entry.get();
    const UnitTower* tower = prefab ? prefab->Get<UnitTower>() : nullptr;
    // Entries that are gone, are not towers or opt out of the build list are dropped before the
    // level's own exclusions apply.
    if (!tower || tower->disableInBuildManager) continue;
    const auto& off = unavailableTowerIDList;
    if (std::find(off.begin(), off.end(), tower->prefabID) != off.end()) continue;
    towerList.push_back(entry);
  }
  // Towers that bought perks unlocked (re-applied from the store before this); one the level
  // lists already is not listed twice.
  for (platform::SceneObject* unlocked : PerkManager::GetUnlockedTowerList()) {
    const bool listed = std::any_of(towerList.begin(), towerList.end(),
                                    [&](const platform::Ref<platform::SceneObject>& t) { return t.get() == unlocked; });
    if (!listed) towerList.emplace_back(unlocked);
  }
  gridSize = std::max(kMinGridSize, gridSize);
  SetMasks();
  buildPlatforms.clear();
  // Inactive platforms are included, so one that is switched on later already has its grid.
  for (PlatformTD* p : engine().All<PlatformTD>(/*includeInactive=*/true)) buildPlatforms.push_back(p);
  for (const platform::Ref<PlatformTD>& p : buildPlatforms) p->Init(GetGridSize(), autoAdjustTextureToGrid, towerList);
}

// The minimum is applied here as well as in Init, so a caller that comes before Init, or after the
// field is changed, never divides by a zero or negative size.
float BuildManager::GetGridSize() { return Instance() ? std::max(kMinGridSize, Instance()->gridSize) : kDefaultGridSize; }

int BuildManager::GetTowerCount() { return Instance() ? Instance()->towerCount : 0; }

std::vector<platform::Ref<platform::SceneObject>> BuildManager::GetTowerList() {
  return Instance() ? Instance()->towerList : std::vector<platform::Ref<platform::SceneObject>>{};
}

// Adopts a tower that the level already contains: it is snapped to the tile under it, turned with
// the platform and numbered like a built one, but nothing is spent and no tile check is made.
void BuildManager::PreBuildTower(UnitTower* tower) {
  if (!Instance() || !tower) return;
  const std::uint32_t platforms = platform::Physics::LayerBit(Vessar::GetLayerPlatform());
  std::vector<platform::Collider*> found;
  // The search reaches one cell around the tower, and the first collider returned decides the
  // platform.
  tower->engine().physics().SphereOverlap(tower->transform().position(), GetGridSize(), found, platforms);
  PlatformTD* platformTD = found.empty() ? nullptr : found.front()->object().Get<PlatformTD>();
  if (!platformTD) {
    // Without a platform the tower stays where it stands and takes no grid node.
    platform::Log::Info("no platform found for pre-placed tower");
  } else {
    const platform::Vec3 position = GetTilePos(*platformTD, tower->transform().position());
    tower->transform().SetPosition(position);
    tower->transform().SetRotation(platformTD->transform().rotation());
    platformTD->BuildTower(position, *tower);
  }
  // The count rises with or without a platform, and the new count becomes the tower's number.
  Instance()->towerCount += 1;
  tower->InitTower(Instance()->towerCount);
}

bool BuildManager::InDragNDrop() { return UseDragNDrop() && UnitTower::InDragNDrop(); }

void BuildManager::ExitDragNDrop() { UnitTower::ExitDragNDrop(); }

// Takes an index into towerList. Samples missing at the end of the list are made first, so a tower
// unlocked during play can be previewed at once.
UnitTower* BuildManager::GetSampleTower(int ID) {
  if (!Instance() || ID < 0) return nullptr;
  Instance()->EnsureSamples();
  if (ID >= static_cast<int>(Instance()->sampleTowerList.size())) return nullptr;
  return Instance()->sampleTowerList[static_cast<std::size_t>(ID)].get();
}

// Matches by prefabID, so a template or a built tower both lead to the sample of their type.
UnitTower* BuildManager::GetSampleTower(const UnitTower* tower) {
  if (!Instance() || !tower) return nullptr;
  Instance()->EnsureSamples();
  for (const platform::Ref<UnitTower>& sample : Instance()->sampleTowerList) {
    if (sample && sample->prefabID == tower->prefabID) return sample.get();
  }
  return nullptr;
}

void BuildManager::ShowSampleTower(int ID, const BuildInfo* buildInfo) {
  if (!Instance() || !buildInfo || ID == Instance()->currentSampleID) return;
  UnitTower* sample = GetSampleTower(ID);
  // Checked before the current preview is cleared, so an ID without a sample leaves the shown one
  // in place.
  if (!sample) return;
  ClearSampleTower();
  Instance()->currentSampleID = ID;
  const PlatformTD* on = buildInfo->platform.get();
  sample->transform().SetPositionAndRotation(buildInfo->position, on ? on->transform().rotation() : platform::Identity());
  GameControl::SelectTower(sample);
  sample->object().SetActive(true);
}

void BuildManager::ClearSampleTower() {
  // An ID of -1 means that no preview is shown, which makes repeated calls harmless.
  if (!Instance() || Instance()->currentSampleID < 0) return;
  if (UnitTower* sample = GetSampleTower(Instance()->currentSampleID)) sample->object().SetActive(false);
  Instance()->currentSampleID = -1;
}

// Moves the cursor marker to the tile under the pointer, or clears it when there is no camera, no
// build platform or an obstacle in the way. It judges no tower type and changes no build state.
void BuildManager::SetTileIndicator(const platform::Vec3& cursor) {
  if (!Instance()) return;
  BuildManager& bm = *Instance();
  const platform::Camera* camera = platform::Camera::Main(bm.engine());
  platform::RayHit hit;
  PlatformTD* platformTD = nullptr;
  platform::Physics& physics = bm.engine().physics();
  if (camera && physics.RayCast(camera->ScreenToRay(cursor), hit, platform::Physics::kInfinity, bm.maskPlatform)) {
    for (const platform::Ref<PlatformTD>& p : bm.buildPlatforms) {
      // The ray may hit a platform-layer collider that is not one of the level's build platforms;
      // such a hit counts as no platform.
      if (p && hit.transform() == &p->transform()) {
        platformTD = p.get();
        break;
      }
    }
  }
  if (!platformTD) {
    IndicatorControl::ClearIndicatorCursor();
    return;
  }
  const platform::Vec3 pos = GetTilePos(*platformTD, hit.point);
  // An obstacle on the tile hides the marker; towers, creeps and shots do not.
  if (physics.AnyInSphere(pos, 0.45f * GetGridSize(), ~bm.maskIndicator)) {
    IndicatorControl::ClearIndicatorCursor();
    return;
  }
  // A tile whose tower would cut every route is marked so before the player clicks it.
  IndicatorControl::SetIndicatorCursor(pos, platformTD->transform().rotation(), platformTD->IsTileBlocked(pos));
}

namespace {

// Whole cells from the platform's centre: index range [lo, hi] of tile centres along one side.
void CellRange(int cells, float off, float g, int& lo, int& hi) {
  // With 4 cells of size 2, off is 1 and half is 1.5, so the range is -1 to 2 and the centres,
  // index * g - off, are -3, -1, 1 and 3. With 3 cells, off is 0 and the range is -1 to 1.
  const float half = static_cast<float>(cells - 1) * 0.5f;
  lo = static_cast<int>(std::lround(off / g - half));
  hi = static_cast<int>(std::lround(off / g + half));
}

}  // namespace

// Snaps a world point to a tile centre: the point is moved into the platform's frame, rounded to a
// cell index on each side, then moved back. The result takes the platform's own height, not that
// of the hit.
platform::Vec3 BuildManager::GetTilePos(const PlatformTD& platform, const platform::Vec3& hitPos) {
  const float g = GetGridSize();
  const platform::Transform& t = platform.transform();
  // Only the turn about the vertical axis is used, so a tilt of the platform does not enter the
  // grid.
  const platform::Quat yaw = platform::AngleAxis(t.eulerDegrees().y, platform::Vec3(0, 1, 0));
  const platform::Vec3 v = glm::inverse(yaw) * (hitPos - t.position());
  const int nx = std::max(1, platform.columns());
  const int nz = std::max(1, platform.rows());
  // An even number of cells has a border, not a tile centre, at the platform's middle, so the grid
  // is shifted by half a cell.
  const float offX = nx % 2 == 0 ? g * 0.5f : 0.0f;
  const float offZ = nz % 2 == 0 ? g * 0.5f : 0.0f;
  int ix = static_cast<int>(std::nearbyint((v.x + offX) / g));
  int iz = static_cast<int>(std::nearbyint((v.z + offZ) / g));
  // A hit on the platform's very edge rounds half a cell outwards (to the even index) yet lies on
  // the platform: it takes the edge cell. A point beyond the edge snaps to a tile outside the grid,
  // which the build check refuses as off the platform.
  const float slack = 1e-4f * g;
  int lo = 0, hi = 0;
  CellRange(nx, offX, g, lo, hi);
  // With 4 cells of size 2, a hit at 4 gives 2.5, which rounds to 2 and stays. A hit at -4 gives
  // -1.5, which rounds to -2 and is clamped to -1, the edge tile centred on -3.
  if (std::fabs(v.x) <= static_cast<float>(nx) * g * 0.5f + slack) ix = std::clamp(ix, lo, hi);
  CellRange(nz, offZ, g, lo, hi);
  if (std::fabs(v.z) <= static_cast<float>(nz) * g * 0.5f + slack) iz = std::clamp(iz, lo, hi);
  return t.position() + yaw * platform::Vec3(static_cast<float>(ix) * g - offX, 0.0f, static_cast<float>(iz) * g - offZ);
}

// The zero direction used without a camera is the value that Check reads as not aimed, so the
// usual refusals and marker updates still run.
BuildInfo BuildManager::CheckBuildPoint(const platform::Vec3& pointer, int towerID) {
  const platform::Camera* camera = Instance() ? platform::Camera::Main(Instance()->engine()) : nullptr;
  // Without a camera no ray finds a platform: the same as pointing at nothing.
  const platform::Ray ray = camera ? camera->ScreenToRay(pointer)
                                   : platform::Ray{platform::Vec3(0.0f), platform::Vec3(0.0f, 0.0f, 0.0f)};
  return CheckBuildRay(ray, towerID);
}

// Searches by prefabID, unlike BuildTower, whose ID is a list index; mixing the two picks the
// wrong tower.
UnitTower* BuildManager::GetTowerPrefab(int prefabID) {
  if (!Instance()) return nullptr;
  for (const platform::Ref<platform::SceneObject>& entry : Instance()->towerList) {
    UnitTower* tower = entry ? entry->Get<UnitTower>() : nullptr;
    if (tower && tower->prefabID == prefabID) return tower;
  }
  return nullptr;
}

// Wraps Check with the level-wide rules and the tile marker. A negative towerID asks about the
// tile for any tower; otherwise it is a prefabID.
BuildInfo BuildManager::CheckBuildRay(const platform::Ray& ray, int towerID) {
  if (!Instance()) {
    BuildInfo info;
    info.status = TileStatus::NoPlatform;
    return info;
  }
  BuildManager& bm = *Instance();
  const CreepsInPlay* creeps = CreepsInPlay::Of(bm.engine());
  // One active creep is enough to refuse, and only when the level forbids building during play.
  if (bm.disableBuildWhenInPlay && creeps && creeps->ActiveCreepCount() >= 1) {
    // The markers keep their state.
    BuildInfo info;
    info.status = TileStatus::NotInBuildPhase;
    return info;
  }
  BuildInfo info = bm.Check(ray, towerID);
  // In drag-and-drop mode the drag sets the marker itself.
  if (!UseDragNDrop()) {
    if (info.status == TileStatus::Available) {
      IndicatorControl::SetBuildTileIndicator(info);
    } else {
      IndicatorControl::ClearBuildTileIndicator();
    }
  }
  return info;
}

// Tests run from cheap and general to costly and specific: platform, cell, tower type, free space,
// then route. A failed early test returns or skips the rest, so availableTowerIDList is filled
// only for a tile that is free and allows the requested type.
BuildInfo BuildManager::Check(const platform::Ray& ray, int towerID) {
  BuildInfo info;
  BuildManager& bm = *this;
  const float g = GetGridSize();
  platform::Physics& physics = engine().physics();
  platform::RayHit hit;
  PlatformTD* platformTD = nullptr;
  // A zero direction cannot hit anything, so the ray cast is skipped.
  const bool aimed = ray.direction != platform::Vec3(0.0f);
  if (aimed && physics.RayCast(ray, hit, platform::Physics::kInfinity, maskPlatform)) {
    for (const platform::Ref<PlatformTD>& p : bm.buildPlatforms) {
      if (p && hit.transform() == &p->transform()) {
        platformTD = p.get();
        break;
      }
    }
  }
  // A platform-layer collider that is no build platform offers no tile either.
  if (!platformTD) {
    info.status = TileStatus::NoPlatform;
    return info;
  }
  info.position = GetTilePos(*platformTD, hit.point);
  info.platform = platformTD;
  // The cell is stored so that _BuildTower can tell whether the same position still means the same
  // tile.
  info.cell = platformTD->CellAt(info.position);
  if (info.cell < 0) {
    info.status = TileStatus::NoPlatform;  // beyond the platform's edge: no tile of its grid
    return info;
  }
  if (towerID >= 0 && !platformTD->IsTowerAvailable(towerID)) info.status = TileStatus::Unavailable;
  if (info.status == TileStatus::Available) {
    // The radius stays under half a cell so that things on neighbouring tiles do not count: for a
    // grid size of 2 it is 0.9, while the tile's edge is 1 away.
    if (physics.AnyInSphere(info.position, 0.45f * g, ~maskAll)) {
      info.status = TileStatus::NoPlatform;  // the tile is taken
    } else {
      // Blocking matters only where creeps can walk. The list below is still filled for a blocked
      // tile, because the mine exception needs it.
      if (platformTD->IsWalkable() && platformTD->CheckForBlock(info.position)) info.status = TileStatus::Blocked;
      for (int prefabID : platformTD->availableTowerIDList) {
        // Turns each allowed prefabID into its index in towerList: if prefabID 12 is the third
        // entry, 2 is stored. IDs that the level does not offer are left out.
        for (std::size_t i = 0; i < bm.towerList.size(); ++i) {
          const UnitTower* tower = bm.towerList[i] ? bm.towerList[i]->Get<UnitTower>() : nullptr;
          if (tower && tower->prefabID == prefabID) {
            info.availableTowerIDList.push_back(static_cast<int>(i));
            break;
          }
        }
      }
    }
  }
  if (info.status == TileStatus::Blocked) {
    // A mine takes no node, so it may go on a tile that would block.
    if (towerID < 0) {
      // Keeps only mines when no type was asked for: of indices 0, 2 and 5 with a mine at 2, just
      // 2 remains and the tile becomes Available. With no mine it stays Blocked and the list ends
      // empty.
      std::erase_if(info.availableTowerIDList, [&](int i) {
        const UnitTower* tower = bm.towerList[static_cast<std::size_t>(i)]->Get<UnitTower>();
        return tower->type != TowerType::Mine;
      });
      if (!info.availableTowerIDList.empty()) info.status = TileStatus::Available;
    } else if (const UnitTower* tower = GetTowerPrefab(towerID); tower && tower->type == TowerType::Mine) {
      info.status = TileStatus::Available;
    }
  }
  return info;
}

// Returns an empty string on success and a message for the player otherwise. In drag-and-drop mode
// success means only that the drag has begun; bInfo is not used then, as the tile is not known
// yet.
std::string BuildManager::BuildTower(int ID, const BuildInfo* bInfo, int pointerID) {
  if (!Instance()) return "Invalid build position";
  if (ID < 0 || ID >= static_cast<int>(Instance()->towerList.size()) || !Instance()->towerList[static_cast<std::size_t>(ID)]) {
    return "Invalid tower";
  }
  if (UseDragNDrop()) return Instance()->StartDragNDrop(ID, pointerID);
  ClearSampleTower();
  return _BuildTower(Instance()->towerList[static_cast<std::size_t>(ID)]->Get<UnitTower>(), bInfo);
}

std::string BuildManager::StartDragNDrop(int ID, int pointerID) {
  UnitTower* sample = GetSampleTower(ID);
  if (!sample) return "Invalid tower";
  if (sample->type == TowerType::Resource && !GameControl::IsGameStarted()) return "Cant Build Tower before spawn start";
  // -1 means that the price can be met; any other result refuses the drag and is added to the
  // message.
  const int r = ResourceManager::HasSufficientResource(sample->GetCost());
  if (r != -1) return "Insufficient Resource   " + std::to_string(r);
  // One drag at a time: a drag still running ends, unbuilt, before this one starts.
  for (const platform::Ref<UnitTower>& other : sampleTowerList) {
    if (other && other->IsDragging()) EndDragNDrop(*other);
  }
  ClearSampleTower();
  IndicatorControl::SetDragNDropPhase(true);
  // The sample is switched on far away from the level, so it does not flash at the place where it
  // was last shown.
  sample->transform().SetPosition(platform::Vec3(9999.0f, 9999.0f, 9999.0f));
  sample->object().SetActive(true);
  StartDragNDropRoutine(*sample, pointerID);
  return "";
}

// The one place here where a new tower is paid for and created. It trusts nothing from bInfo
// beyond its position and cell, and checks both against the platform as it is now.
std::string BuildManager::_BuildTower(UnitTower* tower, const BuildInfo* bInfo) {
  if (!Instance()) return "Invalid build position";
  BuildManager& bm = *Instance();
  if (!bInfo) return UseDragNDrop() ? "Invalid build position" : "Select a Build Point First";
  if (bInfo->status != TileStatus::Available) return "Invalid build position";
  if (!tower) return "Invalid tower";
  if (tower->type == TowerType::Resource && !GameControl::IsGameStarted()) return "Cant Build Tower before spawn start";
  // The build price comes from the type's sample: the template itself would give its upgrade price.
  const UnitTower* sample = GetSampleTower(tower);
  if (!sample) return "Invalid tower";
  const std::vector<int> price = sample->GetCost();
  if (ResourceManager::HasSufficientResource(price) != -1) return "Insufficient Resource";

  // The record may be frames old: the tile must still be on its platform, allowed for this
  // type, free, and leave every route open.
  PlatformTD* platformTD = bInfo->platform.get();
  // A platform whose grid has changed may map the old position to another cell, so the two must
  // still agree.
  if (!platformTD || bInfo->cell < 0 || platformTD->CellAt(bInfo->position) != bInfo->cell) return "Invalid build position";
  if (!platformTD->IsTowerAvailable(tower->prefabID)) return "Invalid build position";
  if (bm.engine().physics().AnyInSphere(bInfo->position, 0.45f * GetGridSize(), ~bm.maskAll)) return "Invalid build position";
  if (tower->type != TowerType::Mine && platformTD->IsWalkable()) {
    // The nearest node must be the one of this very cell; another ID means that the tile has no
    // usable node of its own. Mines skip this because they occupy no node.
    const NodeTD* node = platformTD->GetNearestNode(bInfo->position);
    if (!node || node->ID != bInfo->cell || platformTD->CheckForBlock(bInfo->position)) return "Invalid build position";
  }

  ResourceManager::SpendResource(price);
  platform::SceneObject* made =
      bm.engine().Instantiate(tower->object(), bInfo->position, platformTD->transform().rotation());
  auto* built = made ? made->Get<UnitTower>() : nullptr;
  if (!built) return "Invalid tower";
  bm.towerCount += 1;
  // The count is raised first, so with 4 towers counted the new one is number 5. It is set up and
  // told to build before the platform records it.
  built->InitTower(bm.towerCount);
  built->Build();
  platformTD->BuildTower(bInfo->position, *built);
  IndicatorControl::ClearBuildTileIndicator();
  return "";
}

// Offers a tower unlocked during play. It is appended, so the indices already held by buttons or
// by a BuildInfo keep their meaning.
void BuildManager::AddNewTower(UnitTower* newTower) {
  if (!Instance() || !newTower) return;
  BuildManager& bm = *Instance();
  for (const platform::Ref<platform::SceneObject>& entry : bm.towerList) {
    // A tower already listed returns before anything is announced, so a repeated unlock has no
    // effect.
    if (entry.get() == &newTower->object()) return;
  }
  bm.towerList.push_back(&newTower->object());
  // The sample must exist before listeners hear of the tower, since they may ask for its preview
  // or price.
  bm.EnsureSamples();
  for (const platform::Ref<PlatformTD>& p : bm.buildPlatforms) {
    // Platforms hold prefabIDs, not list indices; without this entry Check would not list the new
    // tower for their tiles.
    if (p) p->availableTowerIDList.push_back(newTower->prefabID);
  }
  Vessar::OnNewBuildableTower(newTower);
}

}  // namespace vessar
