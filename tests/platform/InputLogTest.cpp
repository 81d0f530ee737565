/*
 * Checks recorded input from text to replay: a written log reads back equal, malformed text is
 * refused with source name and line, and a replay feeds the events to Input and Screen. The text
 * is a header, then event lines in frame order, then an end line that closes it. On replay
 * ApplyFrame must come before the BeginFrame of the same frame, since BeginFrame turns what is
 * queued into the state that is queried.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/Input.h"
#include "platform/InputLog.h"
#include "platform/Screen.h"

namespace vessar::platform {
namespace {

TEST(InputLogTest, EveryKindOfEventReadsBackExactly) {
  InputLog log;
  log.scene = "Vessar_Demo_FixedPath";
  log.seed = 42;
  log.Add(0, InputEvent::ScreenSize(1024, 600));
  // Neither value has an exact binary form, so the text must carry enough digits to give the same
  // float back.
  log.Add(0, InputEvent::Mouse({0.1f, 599.3333f}));
  log.Add(3, InputEvent::KeyChange(Key::Space, true));
  log.Add(3, InputEvent::Button(Input::kMouseRight, true));
  log.Add(4, InputEvent::Scroll(-1.25f));
  log.Add(9, InputEvent::Finger(2, TouchEvent::Cancel, {12.5f, 7.0f}));
  log.Add(9, InputEvent::KeyChange(Key::F12, false));
  // The end is exclusive: with the last event in frame 9, 10 is the smallest end that Read
  // accepts.
  log.endFrame = 10;

  std::stringstream text;
  log.Write(text);
  InputLog back;
  std::string error;
  ASSERT_TRUE(back.Read(text, "log", error)) << error;
  EXPECT_EQ(back.scene, log.scene);
  EXPECT_EQ(back.seed, log.seed);
  EXPECT_EQ(back.endFrame, log.endFrame);
  EXPECT_EQ(back.events, log.events);  // floats exactly, not rounded
}

TEST(InputLogTest, AFaultNamesTheLineAndWhatIsWrong) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Lines count from 1, and 0 stands for a text without any. A missing end line is reported at the
  // last line read.
  const Case cases[] = {
      {"", "log:0: the file is empty"},
      {"vessar-input 2\n", "log:1: not an input log"},
      {"vessar-input 1\nframe 0 key Hyper down\nend 1\n", "log:2: unknown key 'Hyper'"},
      {"vessar-input 1\nframe 0 key A sideways\nend 1\n", "log:2: a key event ends in down or up"},
      {"vessar-input 1\nframe 0 button 9 down\nend 1\n", "log:2: a button event needs a button number 0-4"},
      {"vessar-input 1\nframe 0 mouse 1 nan\nend 1\n", "log:2: a mouse event needs x and y"},
      {"vessar-input 1\nframe 0 screen 0 10\nend 1\n", "log:2: a screen event needs a width and a height"},
      {"vessar-input 1\nframe 5 scroll 1\nframe 4 scroll 1\nend 9\n", "log:3: events must be in frame order"},
      {"vessar-input 1\nframe 5 scroll 1\nend 5\n", "log:3: an event lies at or after the end"},
      {"vessar-input 1\nframe 1 scroll 1 2\nend 5\n", "log:2: unexpected '2'"},
      {"vessar-input 1\nframe 1 scroll 1\n", "log:2: the log has no end line"},
      {"vessar-input 1\nend 5\nframe 6 scroll 1\n", "log:3: nothing may follow the end line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::istringstream in(c.text);
    InputLog log;
    std::string error;
    EXPECT_FALSE(log.Read(in, "log", error));
    // Finding the text at position 0 means the error starts with it; more detail may follow.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
  }
}

TEST(InputLogTest, ReplayQueuesEachFramesEventsBeforeThatFrame) {
  InputLog log;
  log.Add(0, InputEvent::ScreenSize(640, 360));
  log.Add(2, InputEvent::KeyChange(Key::A, true));
  log.Add(2, InputEvent::Mouse({5.0f, 6.0f}));
  log.Add(3, InputEvent::KeyChange(Key::A, false));
  log.endFrame = 5;
  InputReplay replay(log);
  Input input;
  Screen screen;

  replay.ApplyFrame(0, input, screen);
  input.BeginFrame();
  EXPECT_EQ(screen.width, 640);
  EXPECT_EQ(screen.height, 360);
  // Frame 1 has no events, so this shows that the key press of frame 2 is not queued early.
  replay.ApplyFrame(1, input, screen);
  input.BeginFrame();
  EXPECT_FALSE(input.KeyHeld(Key::A));
  replay.ApplyFrame(2, input, screen);
  input.BeginFrame();
  EXPECT_TRUE(input.KeyPressed(Key::A));
  EXPECT_EQ(input.pointerPosition(), Vec3(5.0f, 6.0f, 0.0f));
  replay.ApplyFrame(3, input, screen);
  input.BeginFrame();
  EXPECT_TRUE(input.KeyReleased(Key::A));
  // The last event is in frame 3, yet the replay runs until endFrame.
  EXPECT_FALSE(replay.Finished(4));
  EXPECT_TRUE(replay.Finished(5));
}

}  // namespace
}  // namespace vessar::platform
