// The strategy camera on injected input: drags with inertia, keys, screen edges, the wheel,
// pinches, right-drag turns, limits, obstacle avoidance, first-person stillness and the blur
// fades; long or fast-forwarded frames must not throw the coast or the pinch backwards.
#include <gtest/gtest.h>

#include <cmath>

#include "LevelFixture.h"
#include "game/GameComponents.h"
#include "core/GameContext.h"
#include "core/GameSpeed.h"
#include "core/Vessar.h"
#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Input.h"
#include "platform/ScreenBlur.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "presentation/CameraControl.h"
#include "presentation/CameraFlingListener.h"
#include "ui/UIMainControl.h"

namespace vessar::test {
namespace {

using platform::Input;
using platform::Key;
using platform::TouchEvent;
using platform::Vec2;
using platform::Vec3;

// Puts a CameraControl on a rig object with a child camera in a live engine, queues input events,
// steps fixed frames and then reads back the rig's position, the camera's local z and the
// control's own fields. Input acts only once a frame has run, so each check follows a
// queue-then-frame pair. The expected values are worked out from the frame length, which ties them
// to the control's rates and to the order in which it moves and decays. The active control and the
// game speed are class-wide state, so the fixture resets the speed around each test. The last
// tests cover the pause and resume path through the interface, and the calls made with no control
// present.
constexpr float kFrame = 1.0f / 60.0f;

class CameraControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::RegisterEngineComponents();
    RegisterGameComponents();
    // The speed multiple is static and outlives the engine of one test, so it is set here and
    // again in TearDown; a left-over 20 would shrink every key pan.
    GameSpeed::Set(1);
    rig = engine.CreateObject("CameraRig");
    rig->transform().SetRotation(platform::Euler(45.0f, 0.0f, 0.0f));
    platform::SceneObject* cam = engine.CreateObject("Main Camera", &rig->transform());
    // The camera sits on the rig's local z axis, so zoom is a negative z: -20 is 20 units behind
    // the rig, and a larger value is closer.
    cam->transform().SetLocalPosition({0.0f, 0.0f, -20.0f});
    camera = cam->Add<platform::Camera>();
    camera->isMain = true;
    blur = cam->Add<platform::ScreenBlur>();
    blur->SetEnabled(false);
    control = rig->Add<CameraControl>();
    // The ground limits are wide enough that the pans in these tests do not reach them; tests
    // about the limits narrow them again.
    control->minPosX = control->minPosZ = -100.0f;
    control->maxPosX = control->maxPosZ = 100.0f;
    control->maxZoomDistance = 40.0f;
    // The first frame lets the control find its camera and blur and take its starting zoom; tests
    // read those fields without stepping again.
    engine.Frame(kFrame);
  }
  void TearDown() override { GameSpeed::Set(1); }

  void Frames(int n, float delta = kFrame) {
    for (int i = 0; i < n; ++i) engine.Frame(delta);
  }
  // Delivers one event and runs one frame, so consecutive calls are consecutive frames of a drag.
  // Two-finger tests queue their events directly instead, because both fingers must move within
  // the same frame.
  void Finger(TouchEvent event, Vec2 p, int id = 1) {
    engine.input().QueueTouch(id, event, p);
    engine.Frame(kFrame);
  }
  // A full-screen panel that takes the pointer.
  void CoverWithPanel() {
    platform::SceneObject* canvas = engine.CreateObject("Canvas");
    canvas->Add<platform::RectTransform>();
    canvas->Add<platform::Canvas>();
    platform::SceneObject* panel = engine.CreateObject("Panel", &canvas->transform());
    auto* rect = panel->Add<platform::RectTransform>();
    // Anchors from 0 to 1 with no extra size stretch the panel over its whole parent.
    rect->SetAnchors(Vec2(0.0f), Vec2(1.0f));
    rect->SetSize(Vec2(0.0f));
    panel->Add<platform::Image>();
  }
  Vec3 RigAt() const { return rig->transform().position(); }
  float CameraZ() const { return camera->transform().localPosition().z; }

  platform::Engine engine;
  platform::SceneObject* rig = nullptr;
  platform::Camera* camera = nullptr;
  platform::ScreenBlur* blur = nullptr;
  CameraControl* control = nullptr;
};

TEST_F(CameraControlTest, TheRigFindsItsCameraAndItsBlur) {
  EXPECT_EQ(CameraControl::Instance(), control);
  EXPECT_EQ(control->camT.get(), &camera->transform());
  EXPECT_EQ(control->blurEffect.get(), blur);
  EXPECT_FLOAT_EQ(control->currentZoom, -20.0f);
}

TEST_F(CameraControlTest, DragMovesTheGroundWithTheFingerAndCoastsAfterTheLift) {
  Finger(TouchEvent::Down, {500.0f, 300.0f});
  Finger(TouchEvent::Move, {520.0f, 300.0f});
  // A drag needs a previous point to measure from. The first moved frame stores 520, and the next
  // one measures 540 - 520 = 20 pixels.
  EXPECT_EQ(RigAt(), Vec3(0.0f)) << "the first moved frame only records the finger";
  Finger(TouchEvent::Move, {540.0f, 300.0f});
  // 20 pixels to the right: magnitude 2, the rig goes left (the ground follows the finger).
  EXPECT_NEAR(RigAt().x, -2.0f * 5.0f * kFrame, 1e-5f);
  EXPECT_NEAR(RigAt().z, 0.0f, 1e-6f);
  // The rig moves with the full magnitude first and the decay follows: 2 × (1 - 10/60) = 1.667 is
  // left for the next frame. Decaying first would shorten the step checked above.
  EXPECT_NEAR(control->moveMagnitude, 2.0f * (1.0f - 10.0f * kFrame), 1e-5f);

  Finger(TouchEvent::Up, {540.0f, 300.0f});
  // Read after the frame of the lift, so the next frame is pure coasting with no finger down.
  const float before = RigAt().x;
  const float magnitude = control->moveMagnitude;
  engine.Frame(kFrame);
  EXPECT_NEAR(RigAt().x, before - magnitude * 5.0f * kFrame, 1e-5f) << "it coasts";
  EXPECT_NEAR(control->moveMagnitude, magnitude * (1.0f - 10.0f * kFrame), 1e-6f);
  // The marker replaces the last finger position, so a later touch is not measured from where this
  // one ended.
  EXPECT_EQ(control->lastTouchPos, Vec3(CameraControl::kNoTouch));
  // Ten seconds of decay by a factor of 0.833 a frame leaves practically nothing, and the rig must
  // still end up further left.
  Frames(600);
  EXPECT_LT(control->moveMagnitude, 1e-6f);
  EXPECT_LT(RigAt().x, before);
}

TEST_F(CameraControlTest, ADragUpTheScreenMovesTheRigBackAlongItsYaw) {
  // With a yaw of 90 degrees, screen directions and world axes no longer agree, so a pan that
  // ignored the yaw would show up in z instead of x.
  rig->transform().SetRotation(platform::Euler(45.0f, 90.0f, 0.0f));
  Finger(TouchEvent::Down, {500.0f, 300.0f});
  Finger(TouchEvent::Move, {500.0f, 310.0f});
  Finger(TouchEvent::Move, {500.0f, 330.0f});
  // Up the screen is the rig's forward, turned 90 degrees: +x; the rig goes the other way.
  EXPECT_LT(RigAt().x, -1e-3f);
  EXPECT_NEAR(RigAt().z, 0.0f, 1e-5f);
}

TEST_F(CameraControlTest, ADragOnThePanelsDoesNotPan) {
  CoverWithPanel();
  engine.Frame(kFrame);
  Finger(TouchEvent::Down, {500.0f, 300.0f});
  Finger(TouchEvent::Move, {520.0f, 300.0f});
  // Off the panel these 40 pixels would give a magnitude of 4; here it has to stay exactly zero.
  Finger(TouchEvent::Move, {560.0f, 300.0f});
  EXPECT_EQ(RigAt(), Vec3(0.0f));
  EXPECT_EQ(control->moveMagnitude, 0.0f);
}

TEST_F(CameraControlTest, AFingerThatCrossesAPanelDoesNotJumpTheViewAcrossIt) {
  // A panel over the middle third of the screen.
  platform::SceneObject* canvas = engine.CreateObject("Canvas");
  canvas->Add<platform::RectTransform>();
  canvas->Add<platform::Canvas>();
  platform::SceneObject* panel = engine.CreateObject("Panel", &canvas->transform());
  auto* rect = panel->Add<platform::RectTransform>();
  // On a screen 1280 wide the panel spans about x 422 to 845, so 110 and 1000 are outside it and
  // 600 is inside.
  rect->SetAnchors(Vec2(0.33f, 0.0f), Vec2(0.66f, 1.0f));
  rect->SetSize(Vec2(0.0f));
  panel->Add<platform::Image>();
  engine.Frame(kFrame);
  Finger(TouchEvent::Down, {100.0f, 300.0f});
  Finger(TouchEvent::Move, {110.0f, 300.0f});
  Finger(TouchEvent::Move, {600.0f, 300.0f});  // over the panel
  Finger(TouchEvent::Move, {1000.0f, 300.0f});  // off it: recorded afresh
  // From 110 to 1000 is 890 pixels, which at 0.1 per pixel would be a magnitude of 89. Passing
  // over the panel must drop the stored point, so that 1000 only becomes the new start.
  EXPECT_LT(control->moveMagnitude, 1.0f) << "no fling of 89 pixels a frame";
  Finger(TouchEvent::Move, {1010.0f, 300.0f});
  // Panning resumes from the fresh point: 1010 - 1000 = 10 pixels, magnitude 1, less one frame of
  // decay.
  EXPECT_NEAR(control->moveMagnitude, 1.0f * (1.0f - 10.0f * kFrame), 1e-4f);
}

// The camera tells the interface of a fling (the tower view closes on it) through the listener
// registered in the game context; a pan is no fling.
TEST_F(CameraControlTest, AFlingIsToldToTheListenerInTheGameContext) {
  struct FlingCount final : CameraFlingListener {
    int flings = 0;
    void OnCameraFling() override { ++flings; }
  } listener;
  Finger(TouchEvent::Down, {100.0f, 300.0f});
  Finger(TouchEvent::Move, {400.0f, 300.0f});  // a fling with no listener: nothing to tell
  Finger(TouchEvent::Up, {400.0f, 300.0f});
  // A second of frames lets the coast of the first fling die down before the listener is
  // registered.
  Frames(60);
  GameContext::Of(engine).SetInstance<CameraFlingListener>(&listener);
  Finger(TouchEvent::Down, {100.0f, 300.0f});
  Finger(TouchEvent::Move, {150.0f, 300.0f});  // 50 pixels in a frame: a pan
  EXPECT_EQ(listener.flings, 0);
  Finger(TouchEvent::Move, {400.0f, 300.0f});  // 250 pixels in a frame
  // The count goes up in the same frame as the fast move, and 50 pixels stay below the threshold
  // while 250 exceed it.
  EXPECT_EQ(listener.flings, 1);
  // The listener is a local and the engine outlives it, so the context has to let go of the
  // pointer before the test returns.
  GameContext::Of(engine).SetInstance<CameraFlingListener>(nullptr);
}

TEST_F(CameraControlTest, AZeroPanVectorStaysZero) {
  Finger(TouchEvent::Down, {500.0f, 300.0f});
  // Setting the stored point by hand makes the next move measure a distance of exactly zero.
  // Normalizing such a vector would divide by zero and give NaN.
  control->lastTouchPos = Vec3(520.0f, 300.0f, 0.0f);  // where the finger is about to be
  Finger(TouchEvent::Move, {520.0f, 300.0f});
  EXPECT_EQ(control->moveDir, Vec3(0.0f));
  EXPECT_EQ(control->moveMagnitude, 0.0f);
  // A NaN direction would spread into the rig's position on the following frames, so a few are run
  // before checking that it is finite.
  Frames(3);
  EXPECT_TRUE(std::isfinite(RigAt().x) && std::isfinite(RigAt().z));
  EXPECT_EQ(RigAt(), Vec3(0.0f));
}

TEST_F(CameraControlTest, LongAndFastForwardedFramesStopTheCoastInsteadOfReversingIt) {
  struct Case {
    float delta;
    float timeScale;
  };
  // Each delta makes the plain decay factor negative: 1 - 10 × 0.2 = -1 would swing back and forth
  // for ever, and 1 - 10/3 = -2.33 would grow with each swing. The last two cases add a
  // fast-forwarded and a stopped game clock.
  const Case cases[] = {{0.2f, 1.0f}, {1.0f / 3.0f, 1.0f}, {1.0f / 3.0f, 2.5f}, {1.0f / 3.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "delta " << c.delta << " time scale " << c.timeScale);
    rig->transform().SetPosition(Vec3(0.0f));
    engine.time().timeScale = c.timeScale;
    // The coast and the pinch are set directly, as if the fingers had just lifted, so nothing but
    // the decay acts during the loop.
    control->moveDir = Vec3(1.0f, 0.0f, 0.0f);
    control->moveMagnitude = 5.0f;
    control->touchZoomSpeed = 30.0f;
    float lastX = 0.0f;
    for (int i = 0; i < 20; ++i) {
      engine.Frame(c.delta);
      EXPECT_GE(control->moveMagnitude, 0.0f);
      EXPECT_GE(control->touchZoomSpeed, 0.0f);
      EXPECT_GE(RigAt().x, lastX - 1e-6f) << "never back";
      lastX = RigAt().x;
    }
    // The bound is 10 units. One step of 1/3 s at magnitude 5 covers 5 × 5 × 0.333 = 8.3, so a
    // single long step fits but repeated swings do not.
    EXPECT_LT(RigAt().x, 5.0f * 5.0f * 0.4f) << "no swing that grows";
    // The camera must also stay between the farthest distance of 40 and the nearest of 8, even
    // when one long step would carry the zoom past them.
    EXPECT_GE(CameraZ(), -40.0f);
    EXPECT_LE(CameraZ(), -8.0f);
  }
  engine.time().timeScale = 1.0f;
}

TEST_F(CameraControlTest, KeysPanAtTheSameRealPaceAtEverySpeedAndWhilePaused) {
  struct Case {
    float timeScale;
    int multiple;
    float step;  // of one 1/60 s frame
  };
  // Keys pan 5 units per second of the step listed here. A time scale of 2.5 does not lengthen the
  // step, while scales below 1 use the fixed paused step. At speed 5 a frame counts for a fifth,
  // so five frames pan as far as one at speed 1.
  const Case cases[] = {{1.0f, 1, kFrame},
                        {2.5f, 1, kFrame},
                        {0.0f, 1, CameraControl::kPausedStep},
                        {0.5f, 1, CameraControl::kPausedStep},
                        {1.0f, 5, kFrame / 5.0f},
                        {1.0f, 20, kFrame / 20.0f}};
  engine.input().QueueKey(Key::RightArrow, true);
  // The key goes down here and stays down, so each case below measures the difference over one
  // frame, not the total.
  engine.Frame(kFrame);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "time scale " << c.timeScale << " speed " << c.multiple);
    engine.time().timeScale = c.timeScale;
    GameSpeed::Set(c.multiple);
    const float x = RigAt().x;
    engine.Frame(kFrame);
    EXPECT_NEAR(RigAt().x - x, 5.0f * c.step, 1e-5f);
    EXPECT_NEAR(RigAt().z, 0.0f, 1e-5f);
  }
}

TEST_F(CameraControlTest, KeysPanAlongTheRigsYaw) {
  rig->transform().SetRotation(platform::Euler(45.0f, 90.0f, 0.0f));
  engine.input().QueueKey(Key::W, true);
  Frames(10);
  // Forward turned by 90 degrees is +x.
  EXPECT_NEAR(RigAt().x, 10 * 5.0f * kFrame, 1e-4f);
  EXPECT_NEAR(RigAt().z, 0.0f, 1e-4f);
}

TEST_F(CameraControlTest, TheMouseAtAScreenEdgePans) {
  control->enableMousePanning = true;
  struct Case {
    float x, y;
    float fx, fz;
  };
  // The factors multiply the usual 5 units a second: 3 on the very border, 1 within 10 pixels of
  // it and 0 from 11 pixels on. The axes are independent, so the corner pans at 3 on both.
  const Case cases[] = {{0.0f, 360.0f, -3.0f, 0.0f},   {5.0f, 360.0f, -1.0f, 0.0f},  {10.0f, 360.0f, -1.0f, 0.0f},
                        {11.0f, 360.0f, 0.0f, 0.0f},   {1275.0f, 360.0f, 1.0f, 0.0f}, {1280.0f, 360.0f, 3.0f, 0.0f},
                        {640.0f, 0.0f, 0.0f, -3.0f},   {640.0f, 715.0f, 0.0f, 1.0f}, {0.0f, 720.0f, -3.0f, 3.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mouse at " << c.x << ", " << c.y);
    engine.input().QueueMouseMove({c.x, c.y});
    const Vec3 before = RigAt();
    engine.Frame(kFrame);
    EXPECT_NEAR(RigAt().x - before.x, 5.0f * kFrame * c.fx, 1e-5f);
    EXPECT_NEAR(RigAt().z - before.z, 5.0f * kFrame * c.fz, 1e-5f);
  }
}

TEST_F(CameraControlTest, NoMouseNoEdgePanning) {
  // The default (0, 0) is itself a screen corner and would pan at factor 3 on both axes if it were
  // taken for a real pointer.
  control->enableMousePanning = true;  // a touch screen: the pointer never reported, (0, 0)
  Frames(5);
  EXPECT_EQ(RigAt(), Vec3(0.0f));
}

TEST_F(CameraControlTest, TheWheelSetsTheTargetAtOnceAndTheCameraEasesTowardsIt) {
  engine.input().QueueScroll(4.0f);  // 4 notches × 0.1 × zoom speed 5: 2 units closer
  engine.Frame(kFrame);
  // This field is the target, not the camera's place; the camera covers 4/60 of the remaining 2
  // units in the first frame and reaches about -19.87.
  EXPECT_FLOAT_EQ(control->currentZoom, -18.0f);
  EXPECT_NEAR(CameraZ(), -20.0f + 2.0f * 4.0f * kFrame, 1e-4f);
  Frames(300);
  EXPECT_NEAR(CameraZ(), -18.0f, 1e-3f);

  // This would move the target by 500 units, so only the clamp can give -40; the opposite scroll
  // below tests the near end in the same way.
  engine.input().QueueScroll(-1000.0f);
  engine.Frame(kFrame);
  EXPECT_FLOAT_EQ(control->currentZoom, -40.0f) << "clamped to the farthest distance";
  engine.input().QueueScroll(1000.0f);
  engine.Frame(kFrame);
  EXPECT_FLOAT_EQ(control->currentZoom, -8.0f) << "clamped to the nearest distance";
}

TEST_F(CameraControlTest, WhilePausedTheCameraDoesNotApproachItsZoomTarget) {
  engine.time().timeScale = 0.0f;
  engine.input().QueueScroll(4.0f);
  Frames(10);
  // The target takes the wheel even on a stopped clock; only the easing depends on game time and
  // waits for the resume.
  EXPECT_FLOAT_EQ(control->currentZoom, -18.0f);
  EXPECT_FLOAT_EQ(CameraZ(), -20.0f);
  engine.time().timeScale = 1.0f;
}

TEST_F(CameraControlTest, TheWheelOverAPanelScrollsThePanelNotTheView) {
  CoverWithPanel();
  // The pointer has to be over the panel before the wheel turns, so it gets a frame of its own.
  engine.input().QueueMouseMove({640.0f, 360.0f});
  engine.Frame(kFrame);
  engine.input().QueueScroll(4.0f);
  engine.Frame(kFrame);
  EXPECT_FLOAT_EQ(control->currentZoom, -20.0f);
}

TEST_F(CameraControlTest, APinchApartBringsTheCameraCloserAndCoasts) {
  engine.input().QueueTouch(1, TouchEvent::Down, {600.0f, 360.0f});
  engine.input().QueueTouch(2, TouchEvent::Down, {700.0f, 360.0f});
  engine.Frame(kFrame);
  engine.input().QueueTouch(1, TouchEvent::Move, {590.0f, 360.0f});
  engine.input().QueueTouch(2, TouchEvent::Move, {710.0f, 360.0f});
  engine.Frame(kFrame);
  // The gap grows from 100 to 120 pixels, a speed of 20. The zoom uses it in full, 20 × 5/60 =
  // 1.667 units closer, and only then does it decay to 20 × 0.75 = 15.
  EXPECT_NEAR(control->touchZoomSpeed, 20.0f * (1.0f - 15.0f * kFrame), 1e-4f);
  EXPECT_NEAR(control->currentZoom, -20.0f + kFrame * 5.0f * 20.0f, 1e-4f);
  EXPECT_EQ(RigAt(), Vec3(0.0f)) << "two fingers do not pan";
  const float zoom = control->currentZoom;
  // The fingers now rest, so any further approach comes from the remaining speed alone.
  Frames(5);
  EXPECT_GT(control->currentZoom, zoom);
}

TEST_F(CameraControlTest, FingersThatTurnTheirLineAreNoPinch) {
  engine.input().QueueTouch(1, TouchEvent::Down, {600.0f, 360.0f});
  engine.input().QueueTouch(2, TouchEvent::Down, {700.0f, 360.0f});
  engine.Frame(kFrame);
  // The gap grows from 100 to 120 just as in the pinch above, but the line between the fingers
  // turns from level to upright. The change in distance alone must not count as a pinch.
  engine.input().QueueTouch(1, TouchEvent::Move, {650.0f, 300.0f});
  engine.input().QueueTouch(2, TouchEvent::Move, {650.0f, 420.0f});
  engine.Frame(kFrame);
  EXPECT_EQ(control->touchZoomSpeed, 0.0f);
}

TEST_F(CameraControlTest, TwoFingersDraggedTogetherTurnTheViewWithinThePitchLimits) {
  control->enableTouchRotate = true;
  // Pinch zoom is off, so the two-finger gesture can only turn the view.
  control->enableTouchZoom = false;
  engine.input().QueueTouch(1, TouchEvent::Down, {600.0f, 360.0f});
  engine.input().QueueTouch(2, TouchEvent::Down, {700.0f, 360.0f});
  engine.Frame(kFrame);
  engine.input().QueueTouch(1, TouchEvent::Move, {610.0f, 360.0f});
  engine.input().QueueTouch(2, TouchEvent::Move, {710.0f, 360.0f});
  engine.Frame(kFrame);
  // 10 pixels to the side turn the view by 1 degree, that is 0.1 degree per pixel.
  EXPECT_NEAR(control->yaw(), 1.0f, 1e-3f);
  EXPECT_NEAR(control->pitch(), 45.0f, 1e-3f);
  // The fingers climb 600 pixels in all, worth 60 degrees. From 45 that would reach -15, so the
  // pitch must stop at the lower limit of 10.
  for (int i = 0; i < 60; ++i) {
    engine.input().QueueTouch(1, TouchEvent::Move, {610.0f, 370.0f + i * 10.0f});
    engine.input().QueueTouch(2, TouchEvent::Move, {710.0f, 370.0f + i * 10.0f});
    engine.Frame(kFrame);
  }
  EXPECT_NEAR(control->pitch(), 10.0f, 1e-3f);
}

TEST_F(CameraControlTest, ARightDragTurnsTheViewAndAnswersAtOnceAfterALimit) {
  const float height = 720.0f;
  engine.input().QueueMouseMove({100.0f, 100.0f});
  engine.input().QueueMouseButton(Input::kMouseRight, true);
  engine.Frame(kFrame);
  engine.input().QueueMouseMove({130.0f, 90.0f});
  engine.Frame(kFrame);
  EXPECT_NEAR(control->yaw(), 30.0f, 1e-3f);
  // The mouse turns 1 degree per pixel, and moving down raises the pitch. The small last term is
  // 0.1 × 45 / 720 = 0.00625 degrees, which is more than the tolerance, so leaving it out would
  // fail.
  EXPECT_NEAR(control->pitch(), 45.0f + 10.0f - 0.1f * 45.0f / height, 1e-3f);

  engine.input().QueueMouseMove({130.0f, -100.0f});  // 190 pixels down: far past 89
  engine.Frame(kFrame);
  EXPECT_NEAR(control->pitch(), 89.0f, 1e-3f);
  // Without a limit the pitch would be near 245. The 156 degrees beyond 89 must not be stored, or
  // the mouse would have to travel back through them before the view reacted.
  engine.input().QueueMouseMove({130.0f, -90.0f});  // back up by 10: at once 10 below the limit
  engine.Frame(kFrame);
  // 10 below the limit, give or take the drift term of the moved start.
  EXPECT_NEAR(control->pitch(), 79.0f, 0.05f);
  engine.input().QueueMouseButton(Input::kMouseRight, false);
  // The release and a large move arrive in the same frame, and the move must not turn the view any
  // more.
  engine.input().QueueMouseMove({900.0f, 500.0f});
  engine.Frame(kFrame);
  EXPECT_NEAR(control->pitch(), 79.0f, 0.05f) << "released: the mouse no longer turns it";
}

TEST_F(CameraControlTest, AuthoredLimitsAreKeptWithinWhatTheViewCanShow) {
  platform::SceneObject* other = engine.CreateObject("OtherRig");
  platform::SceneObject* cam = engine.CreateObject("Cam", &other->transform());
  cam->transform().SetLocalPosition({0.0f, 0.0f, -5.0f});
  cam->Add<platform::Camera>();
  auto* c = other->Add<CameraControl>();
  // The limits are set after the component is added but before its first frame, which is when they
  // are brought into range.
  c->minRotateAngle = -30.0f;
  c->maxRotateAngle = 120.0f;
  c->minZoomDistance = 0.2f;
  engine.Frame(kFrame);
  // The most recently started control becomes the class-wide one, although the fixture's rig still
  // exists.
  EXPECT_EQ(CameraControl::Instance(), c);
  EXPECT_FLOAT_EQ(c->minRotateAngle, 10.0f);
  EXPECT_FLOAT_EQ(c->maxRotateAngle, 89.0f);
  EXPECT_FLOAT_EQ(c->minZoomDistance, 1.0f);
}

TEST_F(CameraControlTest, TheRigStaysInsideItsGroundRectangle) {
  control->minPosX = -5.0f;
  control->maxPosX = 5.0f;
  control->minPosZ = -2.0f;
  control->maxPosZ = 3.0f;
  rig->transform().SetPosition({40.0f, 7.0f, -40.0f});
  // No input is needed: the limits are applied in a plain frame, to x and z only.
  engine.Frame(kFrame);
  EXPECT_EQ(RigAt(), Vec3(5.0f, 7.0f, -2.0f)) << "the height stays";
  CameraControl::SetPosition({-50.0f, 0.0f, 50.0f});
  // The static call writes the position as given, outside the rectangle; the clamp follows in the
  // next frame.
  EXPECT_EQ(RigAt(), Vec3(-50.0f, 0.0f, 50.0f)) << "placed at once";
  engine.Frame(kFrame);
  EXPECT_EQ(RigAt(), Vec3(-5.0f, 0.0f, 3.0f)) << "and kept from the next frame";
}

TEST_F(CameraControlTest, AWallBetweenRigAndCameraPullsTheCameraInFront) {
  control->avoidClipping = true;
  // The camera sits 20 back along the rig's look, pitched 45 degrees; a wall across that line at
  // 10 units from the rig.
  const Vec3 back = rig->transform().rotation() * Vec3(0.0f, 0.0f, -1.0f);
  platform::SceneObject* wall = engine.CreateObject("Wall");
  // The wall shares the rig's rotation, so it stands square across the line to the camera. With a
  // thickness of 0.2 its near face lies at 10 - 0.1 = 9.9 units.
  wall->transform().SetPositionAndRotation(back * 10.0f, rig->transform().rotation());
  wall->Add<platform::BoxCollider>()->SetSize({20.0f, 20.0f, 0.2f});
  Frames(120);
  EXPECT_TRUE(control->obstacle);
  // The camera stops at 85 percent of the distance to the wall, 0.85 × 9.9 = 8.415, which leaves a
  // gap in front of the face.
  EXPECT_NEAR(CameraZ(), -0.85f * 9.9f, 0.05f);
  engine.Destroy(wall);
  // With the wall gone the camera eases back to -20, so avoiding the obstacle must not have
  // overwritten the zoom target.
  Frames(300);
  EXPECT_FALSE(control->obstacle);
  EXPECT_NEAR(CameraZ(), -20.0f, 1e-2f);
}

TEST_F(CameraControlTest, FirstPersonModeHoldsTheCameraStill) {
  Vessar::OnFPSMode(true);
  EXPECT_TRUE(control->fpsOn);
  engine.input().QueueKey(Key::RightArrow, true);
  engine.input().QueueScroll(4.0f);
  Frames(5);
  // First-person mode also blocks direct placement, not just keys and the wheel.
  CameraControl::SetPosition({3.0f, 0.0f, 3.0f});
  EXPECT_EQ(RigAt(), Vec3(0.0f));
  EXPECT_FLOAT_EQ(control->currentZoom, -20.0f);
  Vessar::OnFPSMode(false);
  // The arrow key is still held from before, so one frame after leaving the mode is enough to pan.
  Frames(1);
  EXPECT_GT(RigAt().x, 0.0f);
}

TEST_F(CameraControlTest, BlurFadesRunInRealTimeAndTheLastOneWins) {
  engine.time().timeScale = 0.0f;  // a pause: game time stands still
  CameraControl::TurnBlurOn();
  EXPECT_TRUE(blur->enabled());
  // Eight frames are 0.13 s, partway through the fade; ten more bring it to 0.3 s, where it has to
  // be complete. A fade on game time would still be at its start.
  Frames(8);
  EXPECT_GT(blur->blurSize(), 0.5f);
  EXPECT_LT(blur->blurSize(), 2.0f);
  Frames(10);
  EXPECT_FLOAT_EQ(blur->blurSize(), 2.0f);
  EXPECT_TRUE(blur->enabled());

  // Resumed before the fade in ended: the fade out takes over and the picture ends clear.
  CameraControl::TurnBlurOff();
  Frames(20);
  CameraControl::TurnBlurOn();
  // Two frames leave the fade in unfinished when the fade out begins. If both kept running, the
  // older one could push the size back up to 2.
  Frames(2);
  CameraControl::TurnBlurOff();
  Frames(30);
  EXPECT_FLOAT_EQ(blur->blurSize(), 0.0f);
  // A finished fade out also disables the effect, whereas a finished fade in leaves it enabled.
  EXPECT_FALSE(blur->enabled());

  platform::SceneObject* ui = engine.CreateObject("UIBlur");
  auto* uiBlur = ui->Add<platform::ScreenBlur>();
  CameraControl::FadeBlur(uiBlur, 0.0f, 2.0f);
  // The null call must not disturb the fade started just before it: that blur still reaches 2.
  CameraControl::FadeBlur(nullptr, 0.0f, 2.0f);  // nothing to fade: nothing happens
  Frames(20);
  EXPECT_FLOAT_EQ(uiBlur->blurSize(), 2.0f);
  engine.time().timeScale = 1.0f;
}

// The interface's transitions through the camera control: both blurs come with the pause and go
// with the resume, also when the resume follows at once.
class CameraBlurLevelTest : public LevelFixture {};

TEST_F(CameraBlurLevelTest, PauseBlursBothPicturesAndResumeClearsThem) {
  MakeLevel();
  platform::SceneObject* rig = engine.CreateObject("CameraRig");
  platform::SceneObject* cam = engine.CreateObject("Main Camera", &rig->transform());
  cam->transform().SetLocalPosition({0.0f, 0.0f, -20.0f});
  cam->Add<platform::Camera>()->isMain = true;
  auto* cameraBlur = cam->Add<platform::ScreenBlur>();
  // The blur starts disabled, so finding it enabled later shows that the pause switched it on.
  cameraBlur->SetEnabled(false);
  rig->Add<CameraControl>();
  platform::SceneObject* ui = engine.CreateObject("UI");
  auto* uiBlur = ui->Add<platform::ScreenBlur>();
  uiBlur->SetEnabled(false);
  // The interface has its own blur beside the camera's, and one pause has to drive both.
  ui->Add<UIMainControl>()->uiBlurEffect = uiBlur;
  engine.Frame(kFrame);

  UIMainControl::PauseGame();
  // Half a second is longer than a fade takes, so both are finished when checked.
  engine.RunFor(0.5, kFrame);
  EXPECT_TRUE(cameraBlur->enabled());
  EXPECT_FLOAT_EQ(cameraBlur->blurSize(), 2.0f);
  EXPECT_FLOAT_EQ(uiBlur->blurSize(), 2.0f);
  UIMainControl::ResumeGame();
  engine.RunFor(0.5, kFrame);
  EXPECT_FALSE(cameraBlur->enabled());
  EXPECT_FALSE(uiBlur->enabled());

  UIMainControl::PauseGame();
  // A single frame between pause and resume means the fade in has barely begun when the fade out
  // replaces it.
  engine.Frame(kFrame);
  UIMainControl::ResumeGame();
  engine.RunFor(0.5, kFrame);
  EXPECT_FALSE(cameraBlur->enabled()) << "the fade in does not outlast the fade out";
  EXPECT_FLOAT_EQ(cameraBlur->blurSize(), 0.0f);
  EXPECT_FALSE(uiBlur->enabled());
}

TEST(CameraControlNeutralTest, WithoutACameraControlTheClassWideOperationsDoNothing) {
  // This test uses no fixture and no engine. The instance is class-wide, so controls from earlier
  // tests in the same process must have cleared it; otherwise the assertion ends the test before
  // the calls run.
  ASSERT_EQ(CameraControl::Instance(), nullptr);
  // There is no state to compare afterwards; each call passes by returning without touching a
  // missing control.
  CameraControl::SetPosition({1.0f, 2.0f, 3.0f});
  CameraControl::TurnBlurOn();
  CameraControl::TurnBlurOff();
  CameraControl::FadeBlur(nullptr, 0.0f, 2.0f);
  CameraControl::Enable();
  CameraControl::Disable();
}

}  // namespace
}  // namespace vessar::test
