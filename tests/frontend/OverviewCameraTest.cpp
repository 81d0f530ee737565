/*
 * Places bare renderers in levels of different proportions, adds an overview camera, and checks
 * that each renderer's position projects onto the screen and between the clip planes.
 */
#include <gtest/gtest.h>

#include "OverviewCamera.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/MeshFilter.h"
#include "platform/Renderer.h"

namespace vessar::sim {
namespace {

using platform::Vec3;

TEST(OverviewCameraTest, ALevelWithoutACameraIsSeenWhole) {
  struct Case {
    const char* what;
    std::vector<Vec3> renderers;
    int width, height;
  };
  const Case cases[] = {
      {"wide level, wide screen", {{-30, 0, -8}, {30, 0, 8}, {0, 5, 0}}, 1280, 720},
      {"deep level, tall screen", {{-4, 0, -40}, {4, 0, 40}}, 480, 800},
      {"one object", {{3, 0, 3}}, 1280, 720},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::Engine engine;
    // Set before the camera is added, because the screen's proportions decide how much of the
    // level fits in view.
    engine.screen() = {c.width, c.height};
    for (const Vec3& p : c.renderers) {
      platform::SceneObject* o = engine.CreateObject("Thing");
      o->transform().SetPosition(p);
      o->Add<platform::Renderer>();
    }
    ASSERT_NE(AddOverviewCameraIfMissing(engine), nullptr);
    // The second call finds the camera made by the first, adds nothing and returns null.
    EXPECT_EQ(AddOverviewCameraIfMissing(engine), nullptr);  // one is enough
    const platform::Camera* camera = platform::Camera::Main(engine);
    ASSERT_NE(camera, nullptr);
    for (const Vec3& p : c.renderers) {
      // x and y are in pixels and z is the depth in front of the camera, which is why z is
      // compared with the clip distances.
      const Vec3 s = camera->WorldToScreen(p);
      EXPECT_GT(s.z, camera->nearClip);
      EXPECT_GE(s.x, 0.0f);
      EXPECT_LE(s.x, static_cast<float>(c.width));
      EXPECT_GE(s.y, 0.0f);
      EXPECT_LE(s.y, static_cast<float>(c.height));
      EXPECT_LT(s.z, camera->farClip);
    }
  }
}

}  // namespace
}  // namespace vessar::sim
