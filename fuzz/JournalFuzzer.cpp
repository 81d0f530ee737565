// The level journal the desktop game keeps to resume a level after a crash, read as a start of
// the game reads it (Journal::Parse) and, when it can be resumed, resumed headless as the menu's
// offer does: its level loaded, its timeline given back, its input replayed, the level handed
// over paused and played on for a second. A journal is resumable or refused with what is wrong;
// cut at any byte, a resumable one resumes to one of its own earlier actions or is refused.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "FuzzPlay.h"
#include "LevelJournal.h"
#include "SimRun.h"
#include "platform/Journal.h"
#include "platform/Resources.h"

namespace {

using vessar::platform::Journal;

constexpr const char* kBuild = "fuzz-build";
// Longer journals are read and cut, not resumed: a resume replays every frame a journal says it
// played, at once.
constexpr std::int64_t kMostFramesResumed = 600;

void CheckRefusal(const Journal::Found& found, const std::string& label) {
  if (found.status != Journal::Found::Status::Refused || !found.problem.starts_with(label))
    vessar::fuzz::Fail("a journal neither resumable nor refused with its name: " + found.problem);
}

void Resume(const vessar::platform::InputLog& log) {
  using namespace vessar;
  sim::SimOptions options;
  options.program = "vessar";
  options.assets = fuzz::AssetFolder();
  options.scene = "Vessar_Menu";
  options.endWhenTimeStands = false;
  options.endAtResult = false;
  options.desktopMenus = true;
  sim::SimSession session(options);
  // The resumed level keeps a journal of its own, as in the game: in the target's own folder.
  Journal journal(fuzz::FreshFolder() / Journal::kFileName, kBuild);
  sim::LevelJournal keeper(session, journal);
  std::ostringstream out, err;
  if (!session.Start(out, err)) fuzz::Fail("the menu does not start: " + err.str());
  keeper.Started();
  keeper.RequestResume(log);
  for (int frame = 0; frame < 120 && session.Step(); ++frame) {
    keeper.AfterStep();
    if (keeper.readyToReplay()) {
      keeper.Replay();
      keeper.HandOver();
      frame = 60;  // a second more of the handed-over level
    }
  }
  session.Finish();
  if (std::getenv("VESSAR_FUZZ_VERBOSE")) std::cerr << out.str() << err.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vessar;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string label = "journal.log";
  const Journal::Found found = Journal::Parse(text, label, kBuild);
  if (found.status != Journal::Found::Status::Resumable) {
    CheckRefusal(found, label);
    return 0;
  }
  // A crash may cut the file anywhere; at most 64 cuts, so that long inputs stay quick.
  const std::size_t step = std::max<std::size_t>(1, size / 64);
  for (std::size_t at = 0; at < size; at += step) {
    const Journal::Found cut = Journal::Parse(text.substr(0, at), label, kBuild);
    if (cut.status != Journal::Found::Status::Resumable) {
      CheckRefusal(cut, label);
      continue;
    }
    const auto& events = cut.log.events;
    if (cut.log.scene != found.log.scene || cut.log.seed != found.log.seed || events.size() > found.log.events.size() ||
        !std::equal(events.begin(), events.end(), found.log.events.begin()))
      fuzz::Fail("a journal cut at byte " + std::to_string(at) + " resumes to what the whole one does not hold");
  }
  platform::Resources::ClearMemoryFiles();
  if (found.log.endFrame <= kMostFramesResumed) Resume(found.log);
  return 0;
}
