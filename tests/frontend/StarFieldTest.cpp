// The star field behind a camera: fixed on the sky, so it turns with the camera and stays put
// when the camera only moves.
#include <gtest/gtest.h>

#include "frontend/StarField.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace vessar::frontend {
namespace {

class StarFieldTest : public ::testing::Test {
 protected:
  StarFieldTest() {
    camera = engine.CreateObject("Camera")->Add<platform::Camera>();
  }
  // Projects the field from the camera's present pose into a new list, so a test can keep the
  // result of one pose and compare it with the next.
  std::vector<ScreenQuad> Stars() {
    std::vector<ScreenQuad> quads;
    field.Build(ViewOf(*camera, 1280.0f / 720.0f), 1280, 720, quads);
    return quads;
  }
  platform::Engine engine;
  platform::Camera* camera = nullptr;
  StarField field;
};

TEST_F(StarFieldTest, StarsTurnWithTheCameraButDoNotMoveWithIt) {
  const std::vector<ScreenQuad> ahead = Stars();
  ASSERT_GT(ahead.size(), 20u);
  for (const ScreenQuad& q : ahead) {
    // A star may stick out over the edge: the far side of its quad is tested against each border,
    // so overlap is enough.
    EXPECT_GE(q.max.x, 0.0f);
    EXPECT_LE(q.min.x, 1280.0f);
    EXPECT_GE(q.max.y, 0.0f);
    EXPECT_LE(q.min.y, 720.0f);
  }
  camera->transform().SetPosition({300.0f, -50.0f, 1000.0f});
  const std::vector<ScreenQuad> moved = Stars();
  ASSERT_EQ(moved.size(), ahead.size());
  // Matching by index relies on the unturned view yielding the same stars in the same order; the
  // tolerance leaves room for float rounding.
  for (std::size_t i = 0; i < ahead.size(); ++i) EXPECT_NEAR(moved[i].min.x, ahead[i].min.x, 1e-2f);

  camera->transform().SetRotation(platform::Euler(0.0f, 10.0f, 0.0f));
  const std::vector<ScreenQuad> turned = Stars();
  ASSERT_FALSE(turned.empty());
  EXPECT_NE(turned.front().min.x, ahead.front().min.x) << "a turn to the right moves the sky left";

  // The camera is still turned here, so a second field must give the same count and the same first
  // star for that pose.
  StarField same;
  std::vector<ScreenQuad> again;
  same.Build(ViewOf(*camera, 1280.0f / 720.0f), 1280, 720, again);
  ASSERT_EQ(again.size(), turned.size()) << "the same sky every run";
  EXPECT_EQ(again.front().min, turned.front().min);
}

}  // namespace
}  // namespace vessar::frontend
