/*
 * Checks how a camera maps between screen and world, and how the main and listening cameras are
 * chosen. Screen points turn into rays that start on the near plane, and world points turn into
 * screen positions whose z is the depth ahead of the camera, so the two directions are tested as
 * inverses. Camera selection reads flags on the cameras of the engine it is given, and must
 * reflect changes at once, without a frame in between.
 */
#include "platform/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/BoxCollider.h"
#include "platform/Engine.h"
#include "platform/Physics.h"

namespace vessar::platform {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  // Gives each camera its own object, so that a test can deactivate or destroy one without
  // touching another. The euler angles are in degrees.
  Camera* MakeCamera(const Vec3& pos, const Vec3& euler, bool isMain = true) {
    SceneObject* o = engine.CreateObject("Camera");
    o->transform().SetPositionAndRotation(pos, Euler(euler));
    auto* c = o->Add<Camera>();
    c->isMain = isMain;
    return c;
  }
  Engine engine;
};

TEST_F(CameraTest, ScreenCentreRayPointsAlongForward) {
  // The expected values below assume a 1280 by 720 screen, whose centre is (640, 360).
  const Vec3 angles[] = {{0, 0, 0}, {30, 45, 0}, {60, -120, 0}, {-10, 200, 15}};
  for (const Vec3& e : angles) {
    Camera* cam = MakeCamera({3, 10, -7}, e);
    const Ray ray = cam->ScreenToRay({640, 360, 0});
    // Compared with forward rather than fixed vectors, so the check holds for any rotation, roll
    // included.
    EXPECT_NEAR(glm::distance(ray.direction, cam->transform().forward()), 0.0f, 1e-5f);
    // The ray leaves from the near plane.
    EXPECT_NEAR(glm::distance(ray.origin, cam->transform().position() + ray.direction * cam->nearClip), 0.0f, 1e-5f);
    engine.Destroy(&cam->object());
  }
}

TEST_F(CameraTest, ScreenEdgesSpanTheFieldOfView) {
  Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  cam->fieldOfView = 60.0f;
  const Ray top = cam->ScreenToRay({640, 720, 0});
  // The field of view is vertical: 60 degrees from bottom to top puts the top edge 30 degrees off
  // forward.
  EXPECT_NEAR(Angle(top.direction, Forward()), 30.0f, 1e-3f);
  EXPECT_GT(top.direction.y, 0.0f);  // screen y grows upwards
  const Ray right = cam->ScreenToRay({1280, 360, 0});
  // The horizontal half angle follows from the aspect ratio through the tangent: tan 30 is 0.577,
  // times 1.778 gives 1.026, or about 45.7 degrees.
  const float horizontal = std::atan(std::tan(30.0f * kDeg2Rad) * 1280.0f / 720.0f) * kRad2Deg;
  EXPECT_NEAR(Angle(right.direction, Forward()), horizontal, 1e-3f);
  EXPECT_GT(right.direction.x, 0.0f);
  // A smaller screen of the same shape gives the same rays.
  engine.screen() = Screen{640, 360};
  // On the smaller screen x 640 is the right edge and y 180 the middle. The camera must use the
  // engine's current screen size, not one remembered from its creation.
  EXPECT_NEAR(glm::distance(cam->ScreenToRay({640, 180, 0}).direction, right.direction), 0.0f, 1e-6f);
}

TEST_F(CameraTest, WorldToScreenInvertsScreenPointToRay) {
  Camera* cam = MakeCamera({2, 15, -10}, {50, 20, 0});
  cam->fieldOfView = 45.0f;
  const Vec3 ahead = cam->transform().position() + cam->transform().forward() * 12.0f;
  const Vec3 centre = cam->WorldToScreen(ahead);
  EXPECT_NEAR(centre.x, 640.0f, 1e-2f);
  EXPECT_NEAR(centre.y, 360.0f, 1e-2f);
  // z is the distance along forward, so a point 12 units straight ahead has depth 12.
  EXPECT_NEAR(centre.z, 12.0f, 1e-4f);

  for (const Vec3& p : {Vec3(0, 0, 0), Vec3(5, 1, 3), Vec3(-4, 2, 8)}) {
    const Vec3 s = cam->WorldToScreen(p);
    ASSERT_GT(s.z, 0.0f);
    const Ray ray = cam->ScreenToRay(s);
    // Measured from the ray's origin on the near plane. That origin lies on the line from the
    // camera to p, so the direction is the same as from the camera itself.
    const Vec3 toPoint = glm::normalize(p - ray.origin);
    EXPECT_NEAR(glm::distance(toPoint, ray.direction), 0.0f, 1e-4f);
    // The depth in s.z is what makes the way back exact; x and y alone fix only a ray.
    EXPECT_NEAR(glm::distance(cam->ScreenToWorldPoint(s), p), 0.0f, 1e-3f);
  }
  // Behind the camera: negative depth.
  EXPECT_LT(cam->WorldToScreen(cam->transform().position() - cam->transform().forward()).z, 0.0f);
}

TEST_F(CameraTest, RayThroughTheScreenFindsWhatIsShown) {
  // From 20 up and 20 back, a 45 degree downward pitch looks straight at the world origin, where
  // the tower stands.
  Camera* cam = MakeCamera({0, 20, -20}, {45, 0, 0});
  SceneObject* tower = engine.CreateObject("Tower");
  tower->SetLayer(29);
  tower->Add<BoxCollider>();
  const Vec3 screen = cam->WorldToScreen({0, 0, 0});
  RayHit hit;
  ASSERT_TRUE(engine.physics().RayCast(cam->ScreenToRay(screen), hit, Physics::kInfinity, Physics::LayerBit(29)));
  EXPECT_EQ(&hit.collider->object(), tower);
}

TEST_F(CameraTest, MainCameraIsTheFirstActiveOneMarkedMain) {
  EXPECT_EQ(Camera::Main(engine), nullptr);
  Camera* strategic = MakeCamera({0, 0, 0}, {0, 0, 0});
  strategic->audioListener = true;
  // Created unmarked and disabled, so strategic is the only candidate until the handover.
  Camera* fps = MakeCamera({0, 0, 0}, {0, 0, 0}, false);
  fps->SetEnabled(false);
  EXPECT_EQ(Camera::Main(engine), strategic);
  EXPECT_EQ(Camera::Listener(engine), strategic);

  // Handing the view to the first-person camera.
  fps->SetEnabled(true);
  // The view and the listener are separate flags, so a handover sets both on one camera and clears
  // both on the other.
  fps->isMain = true;
  fps->audioListener = true;
  strategic->isMain = false;
  strategic->audioListener = false;
  EXPECT_EQ(Camera::Main(engine), fps);
  EXPECT_EQ(Camera::Listener(engine), fps);
  EXPECT_EQ(Camera::AllCameras(engine).size(), 2u);

  // strategic is still enabled but no longer marked, and Main does not fall back to an unmarked
  // camera.
  fps->object().SetActive(false);
  EXPECT_EQ(Camera::Main(engine), nullptr);
  strategic->isMain = true;
  EXPECT_EQ(Camera::Main(engine), strategic);
  // No frame runs before the next check, so a destroyed camera must drop out immediately.
  engine.Destroy(&strategic->object());
  EXPECT_EQ(Camera::Main(engine), nullptr);

  // The main camera is asked of an engine: another engine's, made later, is not this one's.
  Engine other;
  Camera* elsewhere = other.CreateObject("cam")->Add<Camera>();
  elsewhere->isMain = true;
  EXPECT_EQ(Camera::Main(engine), nullptr);
  EXPECT_EQ(Camera::Main(other), elsewhere);
}

TEST(CameraListTest, EachEngineSeesItsOwnCameras) {
  // Two engines alive at once (a level and a preview): neither sees the other's cameras.
  auto first = std::make_unique<Engine>();
  Camera* a = first->CreateObject("A")->Add<Camera>();
  a->isMain = true;
  Engine second;
  Camera* b = second.CreateObject("B")->Add<Camera>();
  b->isMain = true;
  EXPECT_EQ(Camera::Main(*first), a);
  EXPECT_EQ(Camera::Main(second), b);
  EXPECT_EQ(Camera::AllCameras(second), std::vector<Camera*>{b});
  // Destroys camera a with its engine, so a must not be used from here on; the second engine's
  // lookup has to be unaffected.
  first.reset();
  EXPECT_EQ(Camera::Main(second), b);
}

}  // namespace
}  // namespace vessar::platform
