/*
 * Checks that the point count bounds what can be written, with reads past it giving zero, and that
 * object-space points move with their object.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/LineRenderer.h"
#include "platform/Log.h"

using namespace vessar::platform;

namespace {

TEST(LineRendererTest, PointsOutsideTheLineAreRefusedWithAnError) {
  Engine engine;
  auto* line = engine.CreateObject("line")->Add<LineRenderer>();
  line->SetPositionCount(2);
  line->SetPosition(1, Vec3(4, 0, 0));
  LogCapture log;
  line->SetPosition(2, Vec3(9, 9, 9));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "LineRenderer"));
  EXPECT_EQ(line->positionCount(), 2);
  EXPECT_EQ(line->GetPosition(1), Vec3(4, 0, 0));
  EXPECT_EQ(line->GetPosition(5), Vec3(0, 0, 0));

  // The object's (0, 1, 0) is added to point 1, giving (4, 1, 0).
  line->useWorldSpace = false;
  line->transform().SetPosition(Vec3(0, 1, 0));
  EXPECT_EQ(line->GetWorldPosition(1), Vec3(4, 1, 0));
}

}  // namespace
