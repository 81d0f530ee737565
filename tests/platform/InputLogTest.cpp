/*
 * Checks the text form of recorded input in both directions: logs are written, read back and
 * compared field by field, and malformed texts must be refused with a message that names the line.
 * A finished log is then replayed frame by frame into an Input and a Screen. The last tests use
 * the writer that records to a file during play, ended by a kill, by a normal close and by a
 * failing write. Throughout, endFrame is a count of frames, so it lies one past the last frame
 * that can hold an event.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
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
  // Neither value is exact in binary, so digits dropped in writing would show in the equality
  // check below.
  log.Add(0, InputEvent::Mouse({0.1f, 599.3333f}));
  log.Add(3, InputEvent::KeyChange(Key::Space, true));
  log.Add(3, InputEvent::Button(Input::kMouseRight, true));
  log.Add(4, InputEvent::Scroll(-1.25f));
  log.Add(9, InputEvent::Finger(2, TouchEvent::Cancel, {12.5f, 7.0f}));
  log.Add(9, InputEvent::KeyChange(Key::F12, false));
  // The last events lie in frame 9, so 10 is the smallest end the reader accepts.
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

// The header's optional lines: the build, the engine's timeline to the last bit of every clock
// and random word, and the store's entries; a log without them (any log written before them)
// reads as before.
TEST(InputLogTest, TheBuildAndTheTimelineReadBackExactlyAndMayBeLeftOut) {
  InputLog log;
  log.scene = "Vessar_Demo_Maze";
  log.build = "vessar-0123456789abcdef-fedcba9876543210";
  Timeline start;
  // As a double this is 0.30000000000000004, which needs 17 significant digits to read back the
  // same.
  start.time.time = 0.1 + 0.2;
  start.time.realTime = 1e-17;
  start.time.frameDelta = 1.0f / 3.0f;
  start.time.timeScale = 0.0f;
  // This is 2^53 + 1, which a double cannot hold: a count read by way of a double would come back
  // as 9007199254740992.
  start.time.frameCount = 9007199254740993;
  start.time.fixedStepCount = 77;
  start.fixedTime = 123456.789;
  start.fixedAccumulator = 0.0166666666666667;
  // The last two words lie beyond the signed 64-bit range, so they survive only if written and
  // read as unsigned.
  start.play = {0, 1, 0xffffffffffffffffull, 0x8000000000000000ull};
  start.look = {5, 6, 7, 8};
  log.start = start;
  log.store = {{"Vessar_UnlockedPerkCount", 2}, {"Vessar_Level_BestLife_Vessar_Demo_Maze", -1}};
  log.Add(2, InputEvent::Scroll(1.0f));
  log.endFrame = 3;
  std::stringstream text;
  log.Write(text);
  InputLog back;
  std::string error;
  ASSERT_TRUE(back.Read(text, "log", error)) << error;
  EXPECT_EQ(back.build, log.build);
  ASSERT_TRUE(back.start);
  EXPECT_EQ(back.start->time.time, start.time.time);
  EXPECT_EQ(back.start->time.realTime, start.time.realTime);
  EXPECT_EQ(back.start->time.frameDelta, start.time.frameDelta);
  EXPECT_EQ(back.start->time.timeScale, start.time.timeScale);
  EXPECT_EQ(back.start->time.frameCount, start.time.frameCount);
  EXPECT_EQ(back.start->time.fixedStepCount, start.time.fixedStepCount);
  EXPECT_EQ(back.start->fixedTime, start.fixedTime);
  EXPECT_EQ(back.start->fixedAccumulator, start.fixedAccumulator);
  EXPECT_EQ(back.start->play, start.play);
  EXPECT_EQ(back.start->look, start.look);
  EXPECT_EQ(back.store, log.store);
  EXPECT_EQ(back.events, log.events);

  // Read goes into the same object on purpose: it still holds the build, timeline and store from
  // above, so the empty values below show that Read clears what the new text leaves out.
  std::istringstream old("vessar-input 1\nscene S\nseed 4\nframe 0 scroll 1\nend 2\n");
  ASSERT_TRUE(back.Read(old, "old", error)) << error;
  EXPECT_EQ(back.build, "");
  EXPECT_FALSE(back.start);
  EXPECT_TRUE(back.store.empty());
}

TEST(InputLogTest, AFaultNamesTheLineAndWhatIsWrong) {
  struct Case {
    const char* text;
    const char* expected;
  };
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
      {"vessar-input 1\nseed 12abc\nend 1\n", "log:2: the seed line needs a whole number"},
      {"vessar-input 1\nseed -1\nend 1\n", "log:2: the seed line needs a whole number"},
      {"vessar-input 1\nseed 0x10\nend 1\n", "log:2: the seed line needs a whole number"},
      {"vessar-input 1\nseed 18446744073709551616\nend 1\n", "log:2: the seed line needs a whole number"},
      {"vessar-input 1\nseed 1 2\nend 1\n", "log:2: the seed line needs a whole number"},
      {"vessar-input 1\nframe 1x scroll 1\nend 5\n", "log:2: an event line starts with 'frame F'"},
      // A log cut after an event at the last frame number would count one frame past it.
      {"vessar-input 1\nframe 9223372036854775807 scroll 1\n",
       "log:2: an event line starts with 'frame F', F a whole number from 0 to 9223372036854775806"},
      {"vessar-input 1\nend 5x\n", "log:2: the end line needs a frame count"},
      {"vessar-input 1\nplayed 60\nframe 59 scroll 1\n", "log:3: an event lies before the frames already played"},
      {"vessar-input 1\nplayed 60\nplayed 30\n", "log:3: the played line needs a frame count, never less"},
      {"vessar-input 1\nplayed 60\nend 59\n", "log:3: the end line needs a frame count, no less than the frames played"},
      {"vessar-input 1\nend 5\nframe 6 scroll 1\n", "log:3: nothing may follow the end line"},
      {"vessar-input 1\nbuild a b\n", "log:2: the build line needs one build identifier"},
      {"vessar-input 1\nstore Vessar_UnlockedPerkCount\n", "log:2: the store line needs a key and a whole number"},
      {"vessar-input 1\nstore a 1.5\n", "log:2: the store line needs a key and a whole number"},
      {"vessar-input 1\nclock 0 0 0 0 0.02 1 0 0 0\n", "log:2: the clock line needs the game and real time"},
      {"vessar-input 1\nclock 0 0 0 0 0.02 inf 0 0 0 0\n", "log:2: the clock line needs the game and real time"},
      {"vessar-input 1\nrandom 1 2 3 4 5 6 7 8\n", "log:2: the random line needs eight words of 16 hexadecimal"},
      {"vessar-input 1\nclock 0 0 0 0 0.02 1 0 0 0 0\nend 1\n", "log:3: a clock line needs a random line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::istringstream in(c.text);
    InputLog log;
    std::string error;
    EXPECT_FALSE(log.Read(in, "log", error));
    // rfind from position 0 matches only at the start, so a case may give just the beginning of a
    // longer message.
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

  // The order within a frame matters: ApplyFrame queues the events, BeginFrame takes them in, and
  // only then do the key and pointer queries answer for this frame.
  replay.ApplyFrame(0, input, screen);
  input.BeginFrame();
  EXPECT_EQ(screen.width, 640);
  EXPECT_EQ(screen.height, 360);
  // Frame 1 has no events; the key press logged for frame 2 must not arrive early.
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
  // The last event is in frame 3, but the recording ran for 5 frames, so frame 4 must still be
  // played before the replay is over.
  EXPECT_FALSE(replay.Finished(4));
  EXPECT_TRUE(replay.Finished(5));
}

// A recording cut short (no end line) still reads: it reaches its last "played" line, or just past
// its last event, whichever is later.
TEST(InputLogTest, ALogWithoutItsEndLineReadsAsFarAsItGot) {
  // With no end line the later of two marks counts: the last played line gives 120 in the second
  // case, and the event in frame 70 gives 70 + 1 = 71 in the third, past its played 60.
  const struct {
    const char* text;
    std::int64_t endFrame;
  } cases[] = {
      {"vessar-input 1\nscene S\nseed 3\n", 0},
      {"vessar-input 1\nscene S\nseed 3\nplayed 60\nplayed 120\n", 120},
      {"vessar-input 1\nscene S\nseed 3\nplayed 60\nframe 70 scroll 1\n", 71},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::istringstream in(c.text);
    InputLog log;
    std::string error;
    ASSERT_TRUE(log.Read(in, "log", error)) << error;
    EXPECT_TRUE(log.cut);
    EXPECT_EQ(log.endFrame, c.endFrame);
    EXPECT_EQ(log.scene, "S");
    EXPECT_EQ(log.seed, 3u);
  }
  std::istringstream whole("vessar-input 1\nplayed 60\nend 61\n");
  InputLog log;
  std::string error;
  ASSERT_TRUE(log.Read(whole, "log", error)) << error;
  EXPECT_FALSE(log.cut);
  EXPECT_EQ(log.endFrame, 61);
}

// The process id keeps test programs that run at the same time from sharing a file.
std::filesystem::path TempLog(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("vessar-" + std::to_string(::getpid()) + "-" + name + ".log");
}

// The writer's log reads back as the whole log would, and a program killed while it records
// leaves everything up to the last second of play it handed over.
TEST(InputLogTest, TheWriterKeepsWhatWasPlayedWhenTheProgramIsKilled) {
  // Worked out before the fork, because the child has a process id of its own and would name
  // another file.
  const std::filesystem::path path = TempLog("killed");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child must never return into the test framework, or it would run the remaining tests a
  // second time. It therefore leaves by _Exit or by the signal, and reports a failed Open through
  // its exit status instead of an assertion.
  if (child == 0) {
    InputLogWriter writer;
    if (!writer.Open(path.string(), "Vessar_Demo_FixedPath", 9)) std::_Exit(1);
    for (std::int64_t frame = 0; frame < 150; ++frame) {
      // Events fall in frames 5, 15, ... 145, alternating down and up: 5 % 20 is 5, a press, and
      // 115 % 20 is 15, a release, as the last check on the events expects.
      if (frame % 10 == 5) writer.Add(frame, InputEvent::KeyChange(Key::Space, frame % 20 == 5));
      // Played takes the number of frames finished, so frame 0 reports 1.
      writer.Played(frame + 1);
    }
    std::raise(SIGKILL);  // never closed: no end line, and the last 30 frames not yet handed over
  }
  int status = 0;
  // Waiting first means the child has written all it ever will before the log is loaded.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Tells the intended kill from the _Exit(1) of a failed Open.
  ASSERT_TRUE(WIFSIGNALED(status));
  InputLog log;
  std::string error;
  ASSERT_TRUE(log.Load(path.string(), error)) << error;
  std::filesystem::remove(path);
  EXPECT_TRUE(log.cut);
  // Of the 150 frames played, 120 reached the file; the events in frames 125, 135 and 145 are lost
  // with the rest, which leaves 12 of 15.
  EXPECT_EQ(log.endFrame, 120);
  EXPECT_EQ(log.scene, "Vessar_Demo_FixedPath");
  EXPECT_EQ(log.seed, 9u);
  ASSERT_EQ(log.events.size(), 12u);  // frames 5, 15, ... 115
  EXPECT_EQ(log.events.back(), (LoggedInput{115, InputEvent::KeyChange(Key::Space, false)}));

  // The same path again, this time closed properly. The log object is reused too, so Load has to
  // reset cut and replace the twelve old events.
  InputLogWriter writer;
  ASSERT_TRUE(writer.Open(path.string(), "S", 1));
  writer.Add(0, InputEvent::Scroll(2.0f));
  EXPECT_TRUE(writer.Played(60));
  EXPECT_TRUE(writer.Close(61));
  ASSERT_TRUE(log.Load(path.string(), error)) << error;
  std::filesystem::remove(path);
  EXPECT_FALSE(log.cut);
  EXPECT_EQ(log.endFrame, 61);
  EXPECT_EQ(log.events, (std::vector<LoggedInput>{{0, InputEvent::Scroll(2.0f)}}));
}

// A full disk is never a silent empty log: the first write that fails says so, and so does
// every call after it.
TEST(InputLogTest, AWriteThatFailsIsKeptAndEndsTheWriting) {
  InputLogWriter full;
  // On Linux this device opens normally and fails each write with "no space left". A true result
  // from Open thus says only that the file opened; a caller must ask failed() to learn whether the
  // header was written.
  ASSERT_TRUE(full.Open("/dev/full", "S", 1));  // the file opens; the header cannot be written
  EXPECT_TRUE(full.failed());
  EXPECT_FALSE(full.writing());
  EXPECT_NE(full.error().find("/dev/full: cannot write the input log (No space left on device)"), std::string::npos)
      << full.error();
  // After the failure both calls return false, so a caller that checks only the result of Played
  // or Close still learns of it.
  EXPECT_FALSE(full.Played(60));
  EXPECT_FALSE(full.Close(61));

  // Here the folder does not exist, so Open itself returns false, and the error again gives the
  // path and the system's reason.
  InputLogWriter nowhere;
  EXPECT_FALSE(nowhere.Open("/nonexistent-folder/play.log", "S", 1));
  EXPECT_NE(nowhere.error().find("/nonexistent-folder/play.log: cannot write the input log (No such file or directory)"),
            std::string::npos)
      << nowhere.error();
}

}  // namespace
}  // namespace vessar::platform
