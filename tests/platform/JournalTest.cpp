// The level journal: what a game killed in a level leaves, read back to its last whole action,
// and what is refused (damaged, cut inside its header, another build), moved aside, never lost.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Journal.h"

namespace vessar::platform {
namespace {

namespace fs = std::filesystem;

fs::path TempFolder(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("vessar-journal-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A timeline with every field away from its default, so a field lost on the way shows.
Timeline SomeTimeline() {
  Timeline t;
  t.time.time = 12.345678901234;
  t.time.realTime = 13.5;
  t.time.frameDelta = 1.0f / 60.0f;
  t.time.realDelta = 1.0f / 60.0f;
  t.time.fixedStep = 0.015f;
  t.time.timeScale = 2.5f;
  t.time.frameCount = 741;
  t.time.fixedStepCount = 823;
  t.fixedTime = 12.34;
  t.fixedAccumulator = 0.0056789;
  Random random(99);
  t.play = random.state();
  random.NextBits();
  t.look = random.state();
  return t;
}

void ExpectSameTimeline(const Timeline& a, const Timeline& b) {
  EXPECT_EQ(a.time.time, b.time.time);
  EXPECT_EQ(a.time.realTime, b.time.realTime);
  EXPECT_EQ(a.time.frameDelta, b.time.frameDelta);
  EXPECT_EQ(a.time.realDelta, b.time.realDelta);
  EXPECT_EQ(a.time.fixedStep, b.time.fixedStep);
  EXPECT_EQ(a.time.timeScale, b.time.timeScale);
  EXPECT_EQ(a.time.frameCount, b.time.frameCount);
  EXPECT_EQ(a.time.fixedStepCount, b.time.fixedStepCount);
  EXPECT_EQ(a.fixedTime, b.fixedTime);
  EXPECT_EQ(a.fixedAccumulator, b.fixedAccumulator);
  EXPECT_EQ(a.play, b.play);
  EXPECT_EQ(a.look, b.look);
}

// Every action is on disk the moment it is given: a kill loses none of them, and the journal
// reads back to just past the last one (or to its last "played" line, when that is later).
TEST(JournalTest, AKilledGameLeavesEveryActionGivenBeforeTheKill) {
  const fs::path dir = TempFolder("killed");
  const fs::path path = dir / Journal::kFileName;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Journal journal(path, "build-1");
    if (!journal.Begin("Vessar_Demo_Maze", 5, SomeTimeline())) std::_Exit(1);
    for (std::int64_t frame = 0; frame < 100; ++frame) {
      if (frame % 7 == 3) journal.Add(frame, InputEvent::Mouse({float(frame), 2.5f}));
      journal.Played(frame + 1);
    }
    std::raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  const Journal::Found found = Journal(path, "build-1").Read();
  ASSERT_EQ(found.status, Journal::Found::Status::Resumable) << found.problem;
  EXPECT_EQ(found.log.scene, "Vessar_Demo_Maze");
  EXPECT_EQ(found.log.seed, 5u);
  EXPECT_EQ(found.log.build, "build-1");
  ASSERT_TRUE(found.log.start);
  ExpectSameTimeline(*found.log.start, SomeTimeline());
  ASSERT_EQ(found.log.events.size(), 14u);  // frames 3, 10, ... 94: all of them
  EXPECT_EQ(found.log.events.back(), (LoggedInput{94, InputEvent::Mouse({94.0f, 2.5f})}));
  EXPECT_EQ(found.log.endFrame, 95);  // past the last action; the last "played" line says 60
  fs::remove_all(dir);
}

// The whole journal written as a level goes, and the frames of play and the actions that each
// byte of it holds when cut there.
struct Written {
  std::string text;
  std::size_t headerEnd = 0;                // bytes of the header, through its random line
  std::vector<std::size_t> eventEnds;       // bytes through each event's line
  std::vector<std::size_t> playedEnds;      // bytes through each "played" line
  std::vector<std::int64_t> playedFrames;
  std::vector<LoggedInput> events;
};

Written WriteJournal(const fs::path& path) {
  Written w;
  Journal journal(path, "build-1");
  EXPECT_TRUE(journal.Begin("Vessar_Demo_FixedPath", 3, SomeTimeline()));
  w.headerEnd = fs::file_size(path);
  for (std::int64_t frame = 0; frame < 200; ++frame) {
    if (frame % 45 == 2) {
      const InputEvent e = frame % 2 ? InputEvent::KeyChange(Key::Escape, true) : InputEvent::Button(0, frame % 4 == 0);
      journal.Add(frame, e);
      w.events.push_back({frame, e});
      w.eventEnds.push_back(fs::file_size(path));
    }
    const std::size_t before = fs::file_size(path);
    journal.Played(frame + 1);
    if (fs::file_size(path) != before) {
      w.playedEnds.push_back(fs::file_size(path));
      w.playedFrames.push_back(frame + 1);
    }
  }
  w.text = Contents(path);
  return w;
}

TEST(JournalTest, AJournalCutAtAnyByteResumesToItsLastWholeActionOrIsRefused) {
  const fs::path dir = TempFolder("cut");
  const Written w = WriteJournal(dir / Journal::kFileName);
  ASSERT_EQ(w.events.size(), 5u);
  ASSERT_EQ(w.playedFrames, (std::vector<std::int64_t>{60, 120, 180}));
  for (std::size_t cut = 0; cut <= w.text.size(); ++cut) {
    SCOPED_TRACE("cut after byte " + std::to_string(cut));
    const Journal::Found found = Journal::Parse(w.text.substr(0, cut), "journal", "build-1");
    if (cut < w.headerEnd) {
      ASSERT_EQ(found.status, Journal::Found::Status::Refused);
      EXPECT_EQ(found.problem.rfind("journal:", 0), 0u) << found.problem;
      continue;
    }
    ASSERT_EQ(found.status, Journal::Found::Status::Resumable) << found.problem;
    std::vector<LoggedInput> whole;
    for (std::size_t i = 0; i < w.events.size(); ++i)
      if (w.eventEnds[i] <= cut) whole.push_back(w.events[i]);
    std::int64_t played = 0;
    for (std::size_t i = 0; i < w.playedEnds.size(); ++i)
      if (w.playedEnds[i] <= cut) played = w.playedFrames[i];
    EXPECT_EQ(found.log.events, whole);
    EXPECT_EQ(found.log.endFrame, std::max(played, whole.empty() ? 0 : whole.back().frame + 1));
  }
  fs::remove_all(dir);
}

TEST(JournalTest, ARefusalNamesTheFileAndWhatIsWrong) {
  const fs::path dir = TempFolder("refused");
  const Written w = WriteJournal(dir / Journal::kFileName);
  struct Case {
    const char* name;
    std::string text;
    const char* build;
    const char* expected;
  };
  std::string damaged = w.text;
  damaged.replace(damaged.find("frame 47 "), 9, "frame 4x ");
  const std::string endless = w.text + "played 1000000000000\n";
  const Case cases[] = {
      {"another build", w.text, "build-2",
       "written by another build of the game (build-1; this one is build-2)"},
      {"a damaged line", damaged, "build-1", ": an event line starts with 'frame F'"},
      {"more frames than its lines hold", endless, "build-1",
       "claims 1000000000000 frames of play, more than its 4 played lines can hold"},
      {"empty", "", "build-1", "the journal was cut before its first line was whole"},
      {"no build line", "vessar-input 1\nscene S\nseed 1\nclock 0 0 0 0 0.02 1 0 0 0 0\nrandom 0000000000000001 0000000000000002 0000000000000003 "
                            "0000000000000004 0000000000000005 0000000000000006 0000000000000007 0000000000000008\n",
       "build-1", "the journal was cut before its header was whole"},
      {"an input log, not a journal", "vessar-input 1\nscene S\nseed 1\nend 5\n", "build-1",
       "the journal was cut before its header was whole"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = dir / "case.log";
    std::ofstream(path, std::ios::binary) << c.text;
    const Journal::Found found = Journal(path, c.build).Read();
    EXPECT_EQ(found.status, Journal::Found::Status::Refused);
    EXPECT_EQ(found.problem.rfind(path.string() + ":", 0), 0u) << found.problem;
    EXPECT_NE(found.problem.find(c.expected), std::string::npos) << found.problem;
  }
  EXPECT_EQ(Journal(dir / "none.log", "build-1").Read().status, Journal::Found::Status::None);
  fs::remove_all(dir);
}

// A refused journal is kept beside the others for whoever wants to look, never over one moved
// aside before; the rest of the folder is left as it was.
TEST(JournalTest, ARefusedJournalIsMovedAsideAndNothingElseIsTouched) {
  const fs::path dir = TempFolder("aside");
  const fs::path path = dir / Journal::kFileName;
  std::ofstream(dir / "store.db") << "progress";
  const Journal journal(path, "build-1");
  for (const char* expected : {".refused", ".refused-2"}) {
    SCOPED_TRACE(expected);
    std::ofstream(path) << "vessar-input 1\ngarbage " << expected << "\n";
    std::string error;
    const fs::path aside = journal.MoveAside(error);
    EXPECT_EQ(aside, fs::path(path.string() + expected)) << error;
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(Contents(aside), std::string("vessar-input 1\ngarbage ") + expected + "\n");
  }
  EXPECT_EQ(Contents(dir / "store.db"), "progress");
  std::string error;
  EXPECT_TRUE(journal.MoveAside(error).empty());  // nothing left to move
  EXPECT_NE(error.find(path.string() + ": cannot move the journal aside"), std::string::npos) << error;
  fs::remove_all(dir);
}

// A new level replaces the journal before it; the end of the level removes it.
TEST(JournalTest, BeginReplacesTheJournalAndRemoveDeletesIt) {
  const fs::path dir = TempFolder("replace");
  const fs::path path = dir / Journal::kFileName;
  Journal journal(path, "build-1");
  ASSERT_TRUE(journal.Begin("First", 1, SomeTimeline()));
  journal.Add(4, InputEvent::Scroll(1.0f));
  ASSERT_TRUE(journal.Begin("Second", 2, SomeTimeline()));
  journal.Add(0, InputEvent::Scroll(-1.0f));
  Journal::Found found = journal.Read();
  ASSERT_EQ(found.status, Journal::Found::Status::Resumable) << found.problem;
  EXPECT_EQ(found.log.scene, "Second");
  EXPECT_EQ(found.log.events, (std::vector<LoggedInput>{{0, InputEvent::Scroll(-1.0f)}}));
  EXPECT_TRUE(journal.keeping());
  journal.Remove();
  EXPECT_FALSE(journal.keeping());
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(journal.Read().status, Journal::Found::Status::None);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vessar::platform
