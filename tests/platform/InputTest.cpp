/*
 * Checks how queued device events become per-frame state. Queue calls only collect; BeginFrame
 * folds them into keys, buttons, axes, pointer and touches, which then hold still until the next
 * BeginFrame. Where a press and its release arrive together, the release waits for the following
 * frame so that both can be seen. The last test lets the engine drive the same cycle, with a
 * component reading the state in OnFrame.
 */
#include "platform/Input.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace vessar::platform {
namespace {

struct KeyFrame {
  bool down, held, up;
};

KeyFrame Read(const Input& in, Key k) { return {in.KeyPressed(k), in.KeyHeld(k), in.KeyReleased(k)}; }

// A macro, so that a failure is reported at the line of the test using it. The do-while makes it
// one statement and keeps f local to each use.
#define EXPECT_KEY(in, key, d, h, u)            \
  do {                                          \
    const KeyFrame f = Read(in, key);           \
    EXPECT_EQ(f.down, d) << "down";             \
    EXPECT_EQ(f.held, h) << "held";             \
    EXPECT_EQ(f.up, u) << "up";                 \
  } while (false)

// Down and up are edges that last one frame, while held stays true from the press until the
// release. In the frame that reports up, held is already false.
TEST(InputTest, KeyDownHeldUpLastOneFrameEach) {
  Input in;
  in.QueueKey(Key::Escape, true);
  in.BeginFrame();
  EXPECT_KEY(in, Key::Escape, true, true, false);
  in.BeginFrame();
  EXPECT_KEY(in, Key::Escape, false, true, false);
  in.QueueKey(Key::Escape, true);  // key repeat changes nothing
  in.BeginFrame();
  EXPECT_KEY(in, Key::Escape, false, true, false);
  in.QueueKey(Key::Escape, false);
  in.BeginFrame();
  EXPECT_KEY(in, Key::Escape, false, false, true);
  in.BeginFrame();
  EXPECT_KEY(in, Key::Escape, false, false, false);
  // None and Count are not keys; asking for them answers false.
  EXPECT_FALSE(in.KeyPressed(Key::None));
  EXPECT_FALSE(in.KeyHeld(Key::Count));
}

TEST(InputTest, PressAndReleaseWithinOneFrameIsNotLost) {
  Input in;
  in.QueueKey(Key::R, true);
  in.QueueKey(Key::R, false);
  in.QueueKey(Key::Q, true);
  // Only the release of R is put off. Q was queued behind that release and still arrives in this
  // frame, so one delayed event does not hold up other keys.
  in.BeginFrame();
  EXPECT_KEY(in, Key::R, true, true, false);
  EXPECT_KEY(in, Key::Q, true, true, false);
  in.BeginFrame();
  EXPECT_KEY(in, Key::R, false, false, true);
  EXPECT_KEY(in, Key::Q, false, true, false);

  in.QueueMouseButton(Input::kMouseLeft, true);
  in.QueueMouseButton(Input::kMouseLeft, false);
  in.BeginFrame();
  EXPECT_TRUE(in.ButtonPressed(0));
  EXPECT_TRUE(in.ButtonHeld(0));
  EXPECT_FALSE(in.ButtonReleased(0));
  in.BeginFrame();
  EXPECT_FALSE(in.ButtonPressed(0));
  EXPECT_FALSE(in.ButtonHeld(0));
  EXPECT_TRUE(in.ButtonReleased(0));
  in.BeginFrame();
  EXPECT_FALSE(in.ButtonReleased(0));
  // Button numbers outside the range answer false, on both sides.
  EXPECT_FALSE(in.ButtonHeld(7));
  EXPECT_FALSE(in.ButtonPressed(-1));
}

TEST(InputTest, AxesFollowKeysMouseAndWheel) {
  Input in;
  in.BeginFrame();
  EXPECT_EQ(in.Axis("Horizontal"), 0.0f);
  in.QueueKey(Key::RightArrow, true);
  in.QueueKey(Key::S, true);
  in.BeginFrame();
  // The axis is at its full value in the frame of the press, with no ramp towards it.
  EXPECT_EQ(in.Axis("Horizontal"), 1.0f);
  EXPECT_EQ(in.AxisUnsmoothed("Vertical"), -1.0f);
  in.QueueKey(Key::A, true);  // both directions held cancel out
  in.QueueKey(Key::W, true);
  in.QueueKey(Key::S, false);
  in.BeginFrame();
  EXPECT_EQ(in.Axis("Horizontal"), 0.0f);
  EXPECT_EQ(in.Axis("Vertical"), 1.0f);

  // Gives the pointer a known start, so the next frame's movement is measured from (100, 50): x
  // gains 30 and 20, making 50, and y loses 10 twice, making -20.
  in.QueueMouseMove({100, 50});
  in.BeginFrame();
  in.QueueMouseMove({130, 40});
  in.QueueMouseMove({150, 30});  // moves within a frame add up
  in.QueueScroll(2.0f);
  in.BeginFrame();
  EXPECT_EQ(in.pointerPosition(), Vec3(150, 30, 0));
  EXPECT_FLOAT_EQ(in.Axis("Mouse X"), 50 * in.mouseSensitivity);
  EXPECT_FLOAT_EQ(in.Axis("Mouse Y"), -20 * in.mouseSensitivity);
  EXPECT_FLOAT_EQ(in.Axis("Mouse ScrollWheel"), 2 * in.scrollSensitivity);
  // A frame without events clears movement and wheel, but the pointer stays where it was.
  in.BeginFrame();
  EXPECT_EQ(in.Axis("Mouse X"), 0.0f);
  EXPECT_EQ(in.Axis("Mouse ScrollWheel"), 0.0f);
  EXPECT_EQ(in.pointerPosition(), Vec3(150, 30, 0));

  LogCapture log;
  // An unknown axis reads as 0, and asking twice logs one error, so a query repeated each frame
  // does not flood the log.
  EXPECT_EQ(in.Axis("Jump"), 0.0f);
  EXPECT_EQ(in.Axis("Jump"), 0.0f);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Input axis 'Jump' is not set up"));
}

TEST(InputTest, TouchPhasesRunBeganMovedEndedThenGone) {
  Input in;
  in.QueueTouch(3, TouchEvent::Down, {10, 10});
  in.BeginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  // GetTouch takes a position in the list, FindTouch a finger id; here finger 3 sits at index 0.
  EXPECT_EQ(in.GetTouch(0).fingerId, 3);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(in.GetTouch(0).deltaPosition, Vec2(0.0f));

  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);

  // The last position wins and the delta spans the whole frame, from (10, 10) to (20, 18).
  in.QueueTouch(3, TouchEvent::Move, {14, 13});
  in.QueueTouch(3, TouchEvent::Move, {20, 18});
  in.QueueTouch(5, TouchEvent::Down, {300, 300});
  in.BeginFrame();
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in.GetTouch(0).position, Vec2(20, 18));
  EXPECT_EQ(in.GetTouch(0).deltaPosition, Vec2(10, 8));
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Began);
  ASSERT_NE(in.FindTouch(5), nullptr);
  EXPECT_EQ(in.FindTouch(5)->position, Vec2(300, 300));

  // A lifted or cancelled finger stays listed for one more frame so that its end can be seen. The
  // lift may move it too: (20, 18) to (22, 18) gives (2, 0).
  in.QueueTouch(3, TouchEvent::Up, {22, 18});
  in.QueueTouch(5, TouchEvent::Cancel, {300, 300});
  in.BeginFrame();
  EXPECT_EQ(in.FindTouch(3)->phase, TouchPhase::Ended);
  EXPECT_EQ(in.FindTouch(3)->deltaPosition, Vec2(2, 0));
  EXPECT_EQ(in.FindTouch(5)->phase, TouchPhase::Canceled);
  in.BeginFrame();
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_EQ(in.FindTouch(3), nullptr);
}

TEST(InputTest, QuickTapShowsBeganThenEnded) {
  Input in;
  in.QueueTouch(0, TouchEvent::Down, {50, 60});
  in.QueueTouch(0, TouchEvent::Up, {50, 60});
  in.QueueTouch(0, TouchEvent::Down, {70, 80});  // a second tap of the same finger
  // Three events of one finger are spread over three frames, one phase each: Began at (50, 60),
  // Ended, then Began at (70, 80).
  in.BeginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  in.BeginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(in.GetTouch(0).position, Vec2(70, 80));
  // A lift of a finger that is not down is ignored.
  in.QueueTouch(9, TouchEvent::Up, {0, 0});
  in.BeginFrame();
  EXPECT_EQ(in.touchCount(), 1);

  LogCapture log;
  // An index out of range yields a placeholder touch with finger id -1 instead of failing.
  const Touch& none = in.GetTouch(4);
  EXPECT_EQ(none.fingerId, -1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Input.GetTouch: index 4 is out of range"));
}

TEST(InputTest, KeyNamesRoundTrip) {
  // Letter case does not matter, and an unknown name gives None.
  EXPECT_EQ(KeyFromName("escape"), Key::Escape);
  EXPECT_EQ(KeyFromName("SPACE"), Key::Space);
  EXPECT_EQ(KeyFromName("F12"), Key::F12);
  EXPECT_EQ(KeyFromName("Hyper"), Key::None);
  // Runs over the whole enum below Count, so a key left without a name, or two keys sharing one,
  // fails here.
  for (int k = 1; k < static_cast<int>(Key::Count); ++k)
    EXPECT_EQ(KeyFromName(KeyName(static_cast<Key>(k))), static_cast<Key>(k));
}

// Components read the state of the frame they run in.
class EscapeWatcher final : public Component {
  VESSAR_COMPONENT(EscapeWatcher)

 public:
  int downs = 0;
  void OnFrame() override { downs += engine().input().KeyPressed(Key::Escape) ? 1 : 0; }
};

TEST(InputTest, EngineFrameTurnsQueuedEventsIntoState) {
  Engine engine;
  auto* watcher = engine.CreateObject("Watcher")->Add<EscapeWatcher>();
  engine.input().QueueKey(Key::Escape, true);
  // However many frames fit into this time, the press counts once: the key stays held, but
  // KeyPressed is true in its first frame alone.
  engine.RunFor(0.5);
  EXPECT_EQ(watcher->downs, 1);
  EXPECT_TRUE(engine.input().cursorVisible());
  engine.input().SetCursorVisible(false);
  EXPECT_FALSE(engine.input().cursorVisible());
}

}  // namespace
}  // namespace vessar::platform
