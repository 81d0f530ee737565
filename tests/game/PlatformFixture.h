#pragma once
// A level with one path crossing one build platform, built in code: spawn point, platform,
// destination. The platform is a thin box on the platform layer with its top at y = 0; obstacle
// boxes stand on it where a test puts them.
#include <vector>

#include "core/Vessar.h"
#include "paths/BuildManager.h"
#include "paths/NodeGenerator.h"
#include "paths/PathFinder.h"
#include "paths/PathTD.h"
#include "paths/PlatformTD.h"
#include "platform/BoxCollider.h"
#include "platform/Engine.h"

namespace vessar::test {

struct PlatformLevel {
  platform::Engine engine;
  BuildManager* build = nullptr;
  PathTD* path = nullptr;
  PlatformTD* platformTD = nullptr;

  // columns x rows cells of size g, centred at the origin; the path enters at the -x side and
  // leaves at the +x side, along row `laneRow`.
  PlatformLevel(int columns, int rows, float g = 1.0f, bool diagonal = false, int laneRow = 0) {
    build = engine.CreateObject("BuildManager")->Add<BuildManager>();
    build->gridSize = g;
    NodeGenerator::Init(engine)->connectDiagonalNeighbour = diagonal;
    PathFinder::Init(engine);
    platform::SceneObject* p = engine.CreateObject("Platform");
    p->SetLayer(Vessar::GetLayerPlatform());
    p->transform().SetLocalScale(platform::Vec3(static_cast<float>(columns) * g, 1.0f, static_cast<float>(rows) * g));
    auto* box = p->Add<platform::BoxCollider>();
    box->SetSize(platform::Vec3(1.0f, 0.1f, 1.0f));
    box->SetCenter(platform::Vec3(0.0f, -0.05f, 0.0f));
    platformTD = p->Add<PlatformTD>();

    const float halfX = static_cast<float>(columns) * g * 0.5f;
    const float laneZ = (static_cast<float>(laneRow) + 0.5f) * g - static_cast<float>(rows) * g * 0.5f;
    platform::SceneObject* root = engine.CreateObject("Path");
    path = root->Add<PathTD>();
    path->createPathLine = false;
    for (const platform::Vec3& at : {platform::Vec3(-halfX - 3.0f, 0, laneZ), platform::Vec3(0, 0, 0),
                                     platform::Vec3(halfX + 3.0f, 0, laneZ)}) {
      platform::SceneObject* wp = engine.CreateObject("WP", &root->transform());
      wp->transform().SetPosition(at);
      path->wpList.push_back(&wp->transform());
    }
    path->wpList[1] = &p->transform();
  }

  // An obstacle box of one cell at the centre of cell (column, row).
  void AddObstacle(int column, int row) {
    platform::SceneObject* o = engine.CreateObject("Obstacle");
    o->transform().SetPosition(CellCentre(column, row) + platform::Vec3(0, 0.5f, 0));
    o->Add<platform::BoxCollider>()->SetSize(platform::Vec3(0.6f * build->gridSize, 1.0f, 0.6f * build->gridSize));
  }

  platform::Vec3 CellCentre(int column, int row) const {
    const float g = build->gridSize;
    const platform::Vec3 s = platformTD->transform().localScale();
    return platform::Vec3(-s.x * 0.5f + (static_cast<float>(column) + 0.5f) * g, 0.0f,
                          -s.z * 0.5f + (static_cast<float>(row) + 0.5f) * g);
  }

  void Start() {
    path->Init();
    platformTD->Init(build->gridSize, false, {});
  }

  SubPath& sub() { return platformTD->subPathList.front(); }
};

}  // namespace vessar::test
