// The desktop game's level journal, headless: a level entered from the menu and played by mouse
// leaves a journal that another game (which spent another while on its menu) resumes to the very
// same state and report, also from a journal cut short; and a journal cut at any byte of it
// resumes to its last whole action or is refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "BuildIdentity.h"
#include "LevelJournal.h"
#include "MazeByMouse.h"
#include "SimRun.h"
#include <fmt/format.h>

#include "core/GameControl.h"
#include "core/ResourceManager.h"
#include "perks/PerkProgress.h"
#include "waves/SpawnManager.h"
#include "platform/Engine.h"
#include "platform/Journal.h"

namespace vessar::test {
namespace {

namespace fs = std::filesystem;
using platform::Journal;

// From the menu into Maze (its second button), a cannon built, upgraded and sold, Escape twice,
// fast-forward and the speed button, then a second cannon that stays; the level is still in play
// at the end. The level's frame 0 is the session's frame 11 (the click goes down in frame 10),
// so its 1260 frames end on a "played" line.
const std::string kMazeByMouse = kMenuIntoMazeByMouse +
    "frame 660 button 0 down\nframe 662 button 0 up\n"
    "frame 700 mouse 1116 686\nframe 702 button 0 down\nframe 704 button 0 up\n"
    "frame 800 mouse 503 507\nframe 802 button 0 down\nframe 804 button 0 up\n"
    "frame 830 mouse 624 437\nframe 850 button 0 down\nframe 852 button 0 up\n"
    "end 1271\n";

fs::path TempPath(const std::string& name) {
  return fs::temp_directory_path() / ("vessar-level-journal-" + std::to_string(::getpid()) + "-" + name);
}

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

sim::SimOptions DesktopLike(const std::string& replay) {
  sim::SimOptions options;
  options.program = "test";
  options.assets = VESSAR_ASSETS;
  options.scene = "Vessar_Menu";
  options.seconds = std::numeric_limits<double>::infinity();
  options.report = "json";
  options.endWhenTimeStands = false;
  options.endAtResult = false;
  options.desktopMenus = true;
  options.replay = replay;
  return options;
}

// What the level's report says from its load on (the end of the run aside).
struct LevelReport {
  nlohmann::json events = nlohmann::json::array();
};

LevelReport LevelPart(const std::string& report) {
  const nlohmann::json json = nlohmann::json::parse(report);
  LevelReport level;
  bool inLevel = false;
  for (const nlohmann::json& e : json["events"]) {
    if (e["kind"] == "scene") inLevel = e["text"] == "loaded Vessar_Demo_Maze";
    if (inLevel && e["kind"] != "end") level.events.push_back(e);
  }
  return level;
}

// A json report written up to now: its events, closed.
std::string ReportSoFar(std::string text) {
  while (!text.empty() && (text.back() == ',' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text + "], \"summary\": {}}";
}

// The level as it stands: clocks, life, resources, waves and the creeps in play.
std::string LevelState(platform::Engine& engine) {
  std::string state = fmt::format("time {} fixed steps {} life {} wave {}", engine.time().time,
                                  engine.time().fixedStepCount, GameControl::GetPlayerLife(),
                                  SpawnManager::GetCurrentWaveID());
  for (const Rsc& rsc : ResourceManager::GetResourceList()) state += fmt::format(" {} {}", rsc.name, rsc.value);
  state += fmt::format(" creeps {}", SpawnManager::GetActiveUnitCount());
  return state;
}

struct Played {
  std::string state;
  LevelReport report;
  platform::Random::State random{};
  std::int64_t levelFrames = 0;
  bool pausedAfterHandOver = false;  // a resume handed over paused
  std::vector<int> perksAfterReplay;  // in the player's store
  platform::Random::State randomAfterHandOver{};
};

// The uninterrupted game: the log played from the menu to its end, its journal kept.
Played PlayThrough(const fs::path& log, const fs::path& journalPath) {
  Played played;
  std::ostringstream out, err;
  {
    sim::SimSession session(DesktopLike(log.string()));
    Journal journal(journalPath, "test-build");
    sim::LevelJournal keeper(session, journal);
    EXPECT_TRUE(session.Start(out, err)) << err.str();
    keeper.Started();
    while (session.Step()) keeper.AfterStep();
    EXPECT_TRUE(GameControl::IsGamePlaying());
    played.levelFrames = keeper.levelFrames();
    played.random = session.engine().timeline().play;
    played.state = LevelState(session.engine());
    session.Finish();
  }
  played.report = LevelPart(out.str());
  return played;
}

// Another game: a while on the menu, then the journal resumed there. `boughtSince`: perks the
// player bought in the level after it began, saved in the store already.
// `seconds`: the game stops at that game time, the replay with it.
Played Resume(const fs::path& journalPath, int menuFrames, const std::vector<int>& boughtSince = {},
              double seconds = std::numeric_limits<double>::infinity()) {
  Played played;
  std::ostringstream out, err;
  {
    sim::SimOptions options = DesktopLike("");
    options.seconds = seconds;
    sim::SimSession session(options);
    Journal journal(journalPath, "test-build");
    Journal::Found found = journal.Read();
    EXPECT_EQ(found.status, Journal::Found::Status::Resumable) << found.problem;
    sim::LevelJournal keeper(session, journal);
    EXPECT_TRUE(session.Start(out, err)) << err.str();
    keeper.Started();
    for (int i = 0; i < menuFrames; ++i) session.Step();
    EXPECT_TRUE(fs::exists(journalPath));  // the menu leaves the journal it offers alone
    if (!boughtSince.empty()) PerkProgress::Save(session.engine().store(), boughtSince);
    keeper.RequestResume(std::move(found.log));
    while (!keeper.readyToReplay() && session.frames() < menuFrames + 5) session.Step();
    EXPECT_TRUE(keeper.readyToReplay());
    keeper.Replay();
    played.levelFrames = keeper.levelFrames();
    played.random = session.engine().timeline().play;
    played.state = LevelState(session.engine());
    played.report = LevelPart(ReportSoFar(out.str()));
    played.perksAfterReplay = PerkProgress::Load(session.engine().store());
    keeper.HandOver();
    played.pausedAfterHandOver = GameControl::IsGamePaused();
    played.randomAfterHandOver = session.engine().timeline().play;
    session.End("resumed");
    session.Finish();
  }
  return played;
}

TEST(LevelJournalTest, AResumedLevelIsTheSameGameAsTheOneThatWasLeft) {
  const fs::path log = TempPath("maze.log"), journal = TempPath("journal.log");
  std::ofstream(log) << kMazeByMouse;
  const Played through = PlayThrough(log, journal);
  ASSERT_EQ(through.levelFrames, 1260);
  const std::string text = Contents(journal);
  ASSERT_NE(text.find("played 1260\n"), std::string::npos);

  // Perks bought in the level were in effect only from their purchase on: the replay sees the
  // store as the level began, and the player's store still has them afterwards.
  const Played resumed = Resume(journal, 37, {1, 6});
  EXPECT_EQ(resumed.perksAfterReplay, (std::vector<int>{1, 6}));
  EXPECT_EQ(resumed.levelFrames, through.levelFrames);
  EXPECT_EQ(resumed.random, through.random);
  EXPECT_EQ(resumed.state, through.state);
  EXPECT_EQ(resumed.report.events, through.report.events);
  EXPECT_GT(through.report.events.size(), 10u);  // the build, the upgrade, the sale, waves...
  EXPECT_TRUE(resumed.pausedAfterHandOver);
  // The resumed level keeps its journal: the same actions, then the pause it was handed over in;
  // resumed again, it is the same game once more.
  const Journal::Found again = Journal(journal, "test-build").Read();
  ASSERT_EQ(again.status, Journal::Found::Status::Resumable) << again.problem;
  EXPECT_EQ(again.log.scene, "Vessar_Demo_Maze");
  EXPECT_EQ(again.log.endFrame, through.levelFrames + 2);
  const Played twice = Resume(journal, 5);
  EXPECT_EQ(twice.levelFrames, through.levelFrames + 2);
  EXPECT_EQ(twice.random, resumed.randomAfterHandOver);
  fs::remove(log);
  fs::remove(journal);
}

// A journal cut inside a line resumes to the frame its last whole action or "played" line
// reached: the same game as the uninterrupted one stopped there.
TEST(LevelJournalTest, AJournalCutShortResumesAsTheGameWasAtItsLastWholeAction) {
  const fs::path full = TempPath("full.log"), journal = TempPath("cut.log");
  const fs::path log = TempPath("maze-cut.log");
  std::ofstream(log) << kMazeByMouse;
  PlayThrough(log, full);
  const std::string text = Contents(full);
  // Cut inside the line after the one that ends "played 600", so the resume stops at 600.
  const std::size_t played = text.find("played 600\n");
  ASSERT_NE(played, std::string::npos);
  const std::size_t cut = played + std::string("played 600\n").size() + 7;
  std::ofstream(journal, std::ios::binary) << text.substr(0, cut);
  const Journal::Found found = Journal(journal, "test-build").Read();
  ASSERT_EQ(found.status, Journal::Found::Status::Resumable) << found.problem;
  const std::int64_t frames = found.log.endFrame;
  ASSERT_GE(frames, 600);
  ASSERT_LT(frames, 660);

  // The uninterrupted game to that frame: the same log ending there.
  std::string shorter = kMazeByMouse;
  std::istringstream lines(shorter);
  std::string line, upTo;
  while (std::getline(lines, line)) {
    if (line.rfind("frame ", 0) == 0 && std::stoll(line.substr(6)) >= 11 + frames) continue;
    if (line.rfind("end ", 0) == 0) line = "end " + std::to_string(11 + frames);
    upTo += line + "\n";
  }
  std::ofstream(log) << upTo;
  const Played through = PlayThrough(log, full);
  ASSERT_EQ(through.levelFrames, frames);
  const Played resumed = Resume(journal, 3);
  EXPECT_EQ(resumed.levelFrames, frames);
  EXPECT_EQ(resumed.random, through.random);
  EXPECT_EQ(resumed.state, through.state);
  EXPECT_EQ(resumed.report.events, through.report.events);
  for (const fs::path& p : {full, journal, log}) fs::remove(p);
}

// A game that stops while it replays (a crash, a closed window) leaves the journal it was
// resuming as it was; the resumed level's own takes its place only once the replay is through.
TEST(LevelJournalTest, AGameThatStopsDuringTheReplayLeavesTheJournalItWasResuming) {
  const fs::path log = TempPath("maze-stop.log"), journal = TempPath("stop.log");
  std::ofstream(log) << kMazeByMouse;
  PlayThrough(log, journal);
  const std::string text = Contents(journal);
  const Played stopped = Resume(journal, 3, {}, 5.0);
  EXPECT_LT(stopped.levelFrames, 1260);
  EXPECT_EQ(Contents(journal), text);
  const Played resumed = Resume(journal, 3);
  EXPECT_EQ(resumed.levelFrames, 1260);
  EXPECT_NE(Contents(journal), text);  // the resumed level's journal, with its hand-over
  EXPECT_FALSE(fs::exists(journal.string() + ".resuming"));
  for (const fs::path& p : {log, journal, fs::path(journal.string() + ".resuming")}) fs::remove(p);
}

// Every byte of a journal the game wrote: either the header is not whole yet and it is refused,
// naming the file, or it resumes to exactly the whole actions before the cut.
TEST(LevelJournalTest, AGameJournalCutAtEveryByteResumesToItsLastWholeActionOrIsRefused) {
  const fs::path log = TempPath("maze-bytes.log"), journal = TempPath("bytes.log");
  std::ofstream(log) << kMazeByMouse;
  PlayThrough(log, journal);
  const std::string text = Contents(journal);
  const Journal::Found whole = Journal::Parse(text, "j", "test-build");
  ASSERT_EQ(whole.status, Journal::Found::Status::Resumable) << whole.problem;
  const std::size_t header = text.find("\nframe ") + 1;
  std::int64_t lastEnd = 0;
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    SCOPED_TRACE("cut after byte " + std::to_string(cut));
    const Journal::Found found = Journal::Parse(text.substr(0, cut), "j", "test-build");
    if (cut < header) {
      ASSERT_EQ(found.status, Journal::Found::Status::Refused);
      ASSERT_EQ(found.problem.rfind("j:", 0), 0u) << found.problem;
      continue;
    }
    ASSERT_EQ(found.status, Journal::Found::Status::Resumable) << found.problem;
    // Its actions are the whole journal's first ones, each line of them whole before the cut.
    const std::size_t n = found.log.events.size();
    ASSERT_LE(n, whole.log.events.size());
    ASSERT_TRUE(std::equal(found.log.events.begin(), found.log.events.end(), whole.log.events.begin()));
    std::size_t lineEnds = 0;
    for (std::size_t at = text.find("\nframe "); at != std::string::npos && at < cut;
         at = text.find("\nframe ", at + 1))
      if (text.find('\n', at + 1) < cut) ++lineEnds;
    ASSERT_EQ(n, lineEnds);
    ASSERT_GE(found.log.endFrame, lastEnd);  // never back
    lastEnd = found.log.endFrame;
  }
  EXPECT_EQ(lastEnd, whole.log.endFrame);
  fs::remove(log);
  fs::remove(journal);
}

// The content's identity follows every byte, file and name under the folder, and nothing else.
TEST(LevelJournalTest, TheContentIdentityChangesWithAnyFileAndOnlyThen) {
  const fs::path dir = TempPath("content");
  fs::remove_all(dir);
  fs::create_directories(dir / "Scenes");
  std::ofstream(dir / "Scenes" / "A.json") << "{\"objects\": []}";
  std::ofstream(dir / "B.txt") << "b";
  const std::string first = sim::ContentIdentity(dir);
  EXPECT_EQ(sim::ContentIdentity(dir), first);
  EXPECT_EQ(first.size(), 16u);
  struct Case {
    const char* name;
    std::function<void()> change, undo;
  };
  const Case cases[] = {
      {"a byte", [&] { std::ofstream(dir / "B.txt") << "c"; }, [&] { std::ofstream(dir / "B.txt") << "b"; }},
      {"a file added", [&] { std::ofstream(dir / "C.txt"); }, [&] { fs::remove(dir / "C.txt"); }},
      {"a name", [&] { fs::rename(dir / "B.txt", dir / "Scenes" / "B.txt"); },
       [&] { fs::rename(dir / "Scenes" / "B.txt", dir / "B.txt"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    EXPECT_NE(sim::ContentIdentity(dir), first);
    c.undo();
    EXPECT_EQ(sim::ContentIdentity(dir), first);
  }
  const std::string build = sim::BuildIdentity("/proc/self/exe", dir);
  EXPECT_EQ(build.rfind("vessar-", 0), 0u);
  EXPECT_EQ(build.substr(build.size() - 16), first);
  EXPECT_EQ(sim::BuildIdentity("/proc/self/exe", dir), build);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vessar::test
