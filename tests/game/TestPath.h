#pragma once
// Paths built in code for tests: waypoints as child objects, initialised as at level start,
// without a path line (the tests that need one make it themselves).
#include <vector>

#include "paths/PathTD.h"
#include "platform/Engine.h"

namespace vessar::test {

inline PathTD* MakeTestPath(platform::Engine& engine, const std::vector<platform::Vec3>& points, bool loop = false,
                            int loopPoint = 0) {
  platform::SceneObject* root = engine.CreateObject("Path");
  auto* path = root->Add<PathTD>();
  path->createPathLine = false;
  for (const platform::Vec3& p : points) {
    platform::SceneObject* wp = engine.CreateObject("WP", &root->transform());
    wp->transform().SetPosition(p);
    path->wpList.push_back(&wp->transform());
  }
  path->loop = loop;
  path->loopPoint = loopPoint;
  path->Init();
  return path;
}

}  // namespace vessar::test
