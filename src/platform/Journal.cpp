/*
 * Keeps an input log on disk for the level being played and reads it back on a later start. Begin
 * opens the log through the writer, Add and Played extend it, and Remove closes and deletes it. A
 * replacement is first written beside the existing journal and takes its place only in Commit.
 * Read loads the file and leaves the verdict to Parse, which works on text alone; MoveAside
 * renames a journal out of the way.
 */
#include "platform/Journal.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>
#include <system_error>

namespace vessar::platform {

Journal::Journal(std::filesystem::path path, std::string build) : path_(std::move(path)), build_(std::move(build)) {}

bool Journal::Begin(const std::string& scene, std::uint64_t seed, const Timeline& start,
                    std::vector<std::pair<std::string, int>> store, bool replacement) {
  // With `replacement` the journal at path_ stays untouched until Commit, so a crash before then
  // still leaves the old one to resume.
  writing_ = path_;
  if (replacement) writing_ += ".resuming";
  InputLog header;
  header.store = std::move(store);
  header.scene = scene;
  header.seed = seed;
  header.build = build_;
  header.start = start;
  return writer_.Open(writing_.string(), header, InputLogWriter::FlushMode::EveryEvent);
}

bool Journal::Commit() {
  // Nothing to rename before the first Begin, after a plain Begin, or once committed.
  if (writing_.empty() || writing_ == path_) return true;
  std::error_code code;
  std::filesystem::rename(writing_, path_, code);  // the open file goes on writing where it lies
  // On failure writing_ keeps the ".resuming" name, so Remove still finds that file.
  if (code) return false;
  writing_ = path_;
  return true;
}

void Journal::Add(std::int64_t frame, const InputEvent& event) { writer_.Add(frame, event); }

void Journal::Played(std::int64_t frames) { writer_.Played(frames); }

void Journal::Remove() {
  writer_.Abandon();
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
  // A replacement that was never committed lies under its own name and has to go too.
  if (!writing_.empty() && writing_ != path_) std::filesystem::remove(writing_, ignored);
  writing_ = path_;
}

Journal::Found Journal::Read() const {
  std::error_code error;
  // No file gives the default Found, whose status is None.
  if (!std::filesystem::exists(path_, error)) return {};
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    Found found;
    found.status = Found::Status::Refused;
    found.problem = fmt::format("{}: cannot read the journal", path_.string());
    return found;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path_.string(), build_);
}

Journal::Found Journal::Parse(const std::string& text, const std::string& label, const std::string& build) {
  Found found;
  // Refused until every check has passed, so an early return only has to set the problem.
  found.status = Found::Status::Refused;
  // Every line is written whole with its line end: what follows the last one is a torn line.
  const std::size_t whole = text.rfind('\n');
  if (whole == std::string::npos) {
    found.problem = fmt::format("{}: the journal was cut before its first line was whole", label);
    return found;
  }
  std::istringstream in(text.substr(0, whole + 1));
  std::string error;
  if (!found.log.Read(in, label, error)) {
    found.problem = fmt::format("{} (the journal is damaged)", error);
    return found;
  }
  const InputLog& log = found.log;
  // An input log may leave these out, but a journal cannot be matched to its build or resumed
  // without them.
  if (log.scene.empty() || log.build.empty() || !log.start) {
    found.problem = fmt::format("{}: the journal was cut before its header was whole (it needs a scene, a build, a "
                                "clock and a random line)",
                                label);
    return found;
  }
  if (log.build != build) {
    found.problem = fmt::format("{}: the journal was written by another build of the game ({}; this one is {})",
                                label, log.build, build);
    return found;
  }
  // A journal notes the frames behind it every kFramesPerWrite of them (a step at the highest
  // speed runs a few more): a count beyond what its lines can hold is damage, and resuming it
  // would replay for hours with the game frozen.
  std::int64_t playedLines = 0;
  // The bound at `whole` keeps a torn "played" line from being counted.
  for (std::size_t at = 0; (at = text.find("\nplayed ", at)) != std::string::npos && at < whole; ++at) ++playedLines;
  // Two intervals for each line plus one more: 3 played lines allow (3 + 1) * 2 * 60 = 480 frames,
  // none allow 120.
  const std::int64_t mostFrames = (playedLines + 1) * 2 * InputLogWriter::kFramesPerWrite;
  if (log.endFrame > mostFrames) {
    found.problem = fmt::format("{}: the journal claims {} frames of play, more than its {} played lines can hold "
                                "(the journal is damaged)",
                                label, log.endFrame, playedLines);
    return found;
  }
  found.status = Found::Status::Resumable;
  return found;
}

std::filesystem::path Journal::MoveAside(std::string& error) const {
  std::error_code code;
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path aside = path_;
    aside += n == 1 ? std::string(".refused") : fmt::format(".refused-{}", n);
    if (std::filesystem::exists(aside, code)) continue;
    std::filesystem::rename(path_, aside, code);
    // Leaves `code` set for the message below; running out of names leaves it clear.
    if (code) break;
    return aside;
  }
  error = fmt::format("{}: cannot move the journal aside ({})", path_.string(),
                      code ? code.message() : "too many journals moved aside already");
  return {};
}

}  // namespace vessar::platform
