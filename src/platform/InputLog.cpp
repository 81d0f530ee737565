/*
 * Turns a recorded run of input into a line-based text log, reads it back and feeds it into a run
 * again. Writing goes through HeaderText and EventText, whether InputLog::Write saves a whole log
 * or InputLogWriter appends lines while a game runs. InputLog::Read parses line by line and checks
 * that frames never go backwards, and InputReplay::ApplyFrame then hands the events to Input and
 * Screen. The text functions and the parsers must agree word for word and in order. A writer is
 * opened, given events and frame counts, then closed; a log without its end line still reads,
 * marked as cut.
 */
#include "platform/InputLog.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/Screen.h"

namespace vessar::platform {
namespace {

// Read compares the whole first line with this text, so a trailing space or another number is
// refused.
constexpr const char* kMagic = "vessar-input 1";

// TouchFromName searches through these same words, so a name changed here changes for writing and
// reading together. A new touch event must also be added to the list there.
const char* TouchName(TouchEvent e) {
  switch (e) {
    case TouchEvent::Down: return "down";
    case TouchEvent::Move: return "move";
    case TouchEvent::Up: return "up";
    case TouchEvent::Cancel: return "cancel";
  }
  return "down";
}

bool TouchFromName(const std::string& name, TouchEvent& out) {
  for (TouchEvent e : {TouchEvent::Down, TouchEvent::Move, TouchEvent::Up, TouchEvent::Cancel}) {
    if (name == TouchName(e)) {
      out = e;
      return true;
    }
  }
  return false;
}

// Only the exact lower-case words count; for another word `down` keeps its value.
bool DownUp(const std::string& word, bool& down) {
  if (word != "down" && word != "up") return false;
  down = word == "down";
  return true;
}

// Shortest text that reads back to the same float, so a replay sees the very same numbers.
std::string Number(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The overload keeps clock values in double precision: a third is written as 0.3333333333333333,
// where the float version would give 0.33333334. The longest shortest form of a double has 24
// characters, so the buffer cannot run out and the result needs no error check.
std::string Number(double value) {
  char buffer[40];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The whole word must be used up, so "1.5x" fails because parsing stops at the x. from_chars also
// accepts "inf" and "nan", which the isfinite test turns away.
template <typename Real>
bool ReadReal(std::istringstream& in, Real& out) {
  std::string word;
  if (!(in >> word)) return false;
  const auto result = std::from_chars(word.data(), word.data() + word.size(), out);
  return result.ec == std::errc() && result.ptr == word.data() + word.size() && std::isfinite(out);
}

bool ReadFloat(std::istringstream& in, float& out) {
  std::string word;
  if (!(in >> word)) return false;
  const auto result = std::from_chars(word.data(), word.data() + word.size(), out);
  return result.ec == std::errc() && result.ptr == word.data() + word.size() && std::isfinite(out);
}

// The whole next word must be the number ("12abc", "-1", "0x10" and "1e3" are not).
template <typename Integer>
bool ReadWhole(std::istringstream& in, Integer& out) {
  std::string word;
  if (!(in >> word)) return false;
  // A number too large for Integer fails here too, such as 18446744073709551616 for a 64-bit seed.
  // With a signed Integer a leading minus is read, which is why the frame line tests for negative
  // values itself while a store value may be negative.
  const auto result = std::from_chars(word.data(), word.data() + word.size(), out);
  return result.ec == std::errc() && result.ptr == word.data() + word.size();
}

// This consumes a word if one is left, so it comes last in a line's checks. Trailing blanks are
// accepted.
bool AtLineEnd(std::istringstream& in) {
  std::string word;
  return !(in >> word);
}

// "clock TIME REALTIME FRAMEDELTA REALDELTA FIXEDSTEP TIMESCALE FRAMES FIXEDSTEPS FIXEDTIME
// ACCUMULATOR", then "random" with the play stream's four words and the presentation stream's.
std::string TimelineText(const Timeline& t) {
  std::string text = fmt::format("clock {} {} {} {} {} {} {} {} {} {}\nrandom", Number(t.time.time),
                                 Number(t.time.realTime), Number(t.time.frameDelta), Number(t.time.realDelta),
                                 Number(t.time.fixedStep), Number(t.time.timeScale), t.time.frameCount,
                                 t.time.fixedStepCount, Number(t.fixedTime), Number(t.fixedAccumulator));
  // Padding to 16 digits gives each word a fixed width (255 becomes 00000000000000ff), which
  // ReadRandomWords relies on to notice a shortened word.
  for (std::uint64_t word : t.play) text += fmt::format(" {:016x}", word);
  for (std::uint64_t word : t.look) text += fmt::format(" {:016x}", word);
  return text + "\n";
}

// && runs left to right, so this chain fixes the field order, which must match TimelineText. A
// failure midway leaves the earlier fields set in `t`; Read then gives up without using it.
bool ReadClock(std::istringstream& in, Timeline& t) {
  return ReadReal(in, t.time.time) && ReadReal(in, t.time.realTime) && ReadReal(in, t.time.frameDelta) &&
         ReadReal(in, t.time.realDelta) && ReadReal(in, t.time.fixedStep) && ReadReal(in, t.time.timeScale) &&
         ReadWhole(in, t.time.frameCount) && ReadWhole(in, t.time.fixedStepCount) && ReadReal(in, t.fixedTime) &&
         ReadReal(in, t.fixedAccumulator) && AtLineEnd(in);
}

bool ReadRandomWords(std::istringstream& in, Timeline& t) {
  for (Random::State* state : {&t.play, &t.look}) {
    for (std::uint64_t& word : *state) {
      std::string text;
      if (!(in >> text) || text.size() != 16) return false;
      const auto result = std::from_chars(text.data(), text.data() + text.size(), word, 16);
      if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    }
  }
  return AtLineEnd(in);
}

// The scene, the build and each store key are written as they are but read back as a single word,
// so they must not contain blanks. An empty build gets no line because Read would refuse a build
// line without a word.
std::string HeaderText(const InputLog& log) {
  std::string text = fmt::format("{}\nscene {}\nseed {}\n", kMagic, log.scene, log.seed);
  if (!log.build.empty()) text += fmt::format("build {}\n", log.build);
  if (log.start) text += TimelineText(*log.start);
  for (const auto& [key, value] : log.store) text += fmt::format("store {} {}\n", key, value);
  return text;
}

// Each form here has its counterpart in ParseEvent. Screen sizes are kept as floats in `position`
// and written as whole pixels, since ParseEvent reads them as integers.
std::string EventText(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::Key:
      return fmt::format("key {} {}", KeyName(static_cast<Key>(e.code)), e.down ? "down" : "up");
    case InputEvent::Kind::MouseMove:
      return fmt::format("mouse {} {}", Number(e.position.x), Number(e.position.y));
    case InputEvent::Kind::MouseButton:
      return fmt::format("button {} {}", e.code, e.down ? "down" : "up");
    case InputEvent::Kind::Scroll:
      return fmt::format("scroll {}", Number(e.amount));
    case InputEvent::Kind::Touch:
      return fmt::format("touch {} {} {} {}", e.code, TouchName(e.touch), Number(e.position.x), Number(e.position.y));
    case InputEvent::Kind::Screen:
      return fmt::format("screen {} {}", static_cast<int>(e.position.x), static_cast<int>(e.position.y));
  }
  return "";
}

// Parses the part of an event line after "frame F"; "" when it is well formed.
std::string ParseEvent(std::istringstream& in, InputEvent& e) {
  std::string kind, word;
  in >> kind;
  if (kind == "key") {
    if (!(in >> word)) return "a key event needs a key name";
    const Key key = KeyFromName(word);
    // KeyFromName gives None for an unknown name, so None itself can never be read as an event.
    // Case does not matter: "space" and "Space" give the same key.
    if (key == Key::None) return fmt::format("unknown key '{}'", word);
    if (!(in >> word) || !DownUp(word, e.down)) return "a key event ends in down or up";
    e.kind = InputEvent::Kind::Key;
    e.code = static_cast<int>(key);
  } else if (kind == "mouse") {
    e.kind = InputEvent::Kind::MouseMove;
    if (!ReadFloat(in, e.position.x) || !ReadFloat(in, e.position.y)) return "a mouse event needs x and y";
  } else if (kind == "button") {
    e.kind = InputEvent::Kind::MouseButton;
    if (!(in >> e.code) || e.code < 0 || e.code >= Input::kMouseButtons)
      return fmt::format("a button event needs a button number 0-{}", Input::kMouseButtons - 1);
    if (!(in >> word) || !DownUp(word, e.down)) return "a button event ends in down or up";
  } else if (kind == "scroll") {
    e.kind = InputEvent::Kind::Scroll;
    if (!ReadFloat(in, e.amount)) return "a scroll event needs a number of notches";
  } else if (kind == "touch") {
    e.kind = InputEvent::Kind::Touch;
    if (!(in >> e.code)) return "a touch event needs a finger id";
    if (!(in >> word) || !TouchFromName(word, e.touch)) return "a touch event needs down, move, up or cancel";
    if (!ReadFloat(in, e.position.x) || !ReadFloat(in, e.position.y)) return "a touch event needs x and y";
  } else if (kind == "screen") {
    e.kind = InputEvent::Kind::Screen;
    int w = 0, h = 0;
    // Sizes up to 16384 are represented exactly by a float, so storing them in `position` and
    // casting back loses nothing.
    if (!(in >> w >> h) || w < 1 || h < 1 || w > 16384 || h > 16384)
      return "a screen event needs a width and a height of 1-16384 pixels";
    e.position = Vec2(static_cast<float>(w), static_cast<float>(h));
  } else {
    // A line that stops after its frame number also ends here, with `kind` empty.
    return fmt::format("unknown event '{}'", kind);
  }
  // One check serves every kind of event: "key A down twice" is refused with 'twice' in the
  // message.
  if (in >> word) return fmt::format("unexpected '{}' at the end of the line", word);
  return "";
}

}  // namespace

// Key, mouse and touch events are only queued and take effect at the next Input::BeginFrame,
// whereas a screen size changes at once.
void ApplyInputEvent(const InputEvent& e, Input& input, Screen& screen) {
  switch (e.kind) {
    case InputEvent::Kind::Key: input.QueueKey(static_cast<Key>(e.code), e.down); break;
    case InputEvent::Kind::MouseMove: input.QueueMouseMove(e.position); break;
    case InputEvent::Kind::MouseButton: input.QueueMouseButton(e.code, e.down); break;
    case InputEvent::Kind::Scroll: input.QueueScroll(e.amount); break;
    case InputEvent::Kind::Touch: input.QueueTouch(e.code, e.touch, e.position); break;
    case InputEvent::Kind::Screen:
      screen.width = static_cast<int>(e.position.x);
      screen.height = static_cast<int>(e.position.y);
      break;
  }
}

// No "played" lines are written here: the end line alone gives the length of the run.
void InputLog::Write(std::ostream& out) const {
  out << HeaderText(*this);
  for (const LoggedInput& logged : events) out << "frame " << logged.frame << " " << EventText(logged.event) << "\n";
  out << "end " << endFrame << "\n";
}

bool InputLog::Read(std::istream& in, const std::string& label, std::string& error) {
  *this = InputLog();
  std::string line;
  int number = 0;
  bool ended = false;
  bool clock = false, randomWords = false;
  // Kept apart from `start` until the whole log is read, because the clock and random lines each
  // fill one half of it.
  Timeline timeline;
  std::int64_t played = 0;  // the last "played" count
  // Every refusal goes through here, giving messages such as "run.log:3: unknown line 'foo'". The
  // log may then be partly filled, so callers must not use it after false.
  auto fault = [&](const std::string& what) {
    error = fmt::format("{}:{}: {}", label, number, what);
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    if (number == 1) {
      if (line != kMagic) return fault(fmt::format("not an input log (the first line must be '{}')", kMagic));
      continue;
    }
    std::istringstream words(line);
    std::string head;
    if (!(words >> head)) continue;  // blank line
    if (ended) return fault("nothing may follow the end line");
    if (head == "scene") {
      if (!(words >> scene) || !AtLineEnd(words)) return fault("the scene line needs one scene name");
    } else if (head == "seed") {
      if (!ReadWhole(words, seed) || !AtLineEnd(words))
        return fault("the seed line needs a whole number from 0 to 18446744073709551615");
    } else if (head == "build") {
      if (!(words >> build) || !AtLineEnd(words)) return fault("the build line needs one build identifier");
    } else if (head == "clock") {
      if (!ReadClock(words, timeline))
        return fault("the clock line needs the game and real time, the two deltas, the fixed step, the time "
                     "scale, the frame and fixed-step counts, the fixed time and the accumulator");
      clock = true;
    } else if (head == "random") {
      if (!ReadRandomWords(words, timeline))
        return fault("the random line needs eight words of 16 hexadecimal digits (the play and presentation streams)");
      randomWords = true;
    } else if (head == "store") {
      std::pair<std::string, int> entry;
      if (!(words >> entry.first) || !ReadWhole(words, entry.second) || !AtLineEnd(words))
        return fault("the store line needs a key and a whole number");
      store.push_back(std::move(entry));
    } else if (head == "frame") {
      LoggedInput logged;
      // An event comes before its frame runs, so at least one frame follows it: the last frame
      // number has none after it (and a log cut after it would count past the largest number).
      if (!ReadWhole(words, logged.frame) || logged.frame < 0 || logged.frame == std::numeric_limits<std::int64_t>::max())
        return fault("an event line starts with 'frame F', F a whole number from 0 to 9223372036854775806");
      // Several events may share a frame; they keep their order in the file, and ApplyFrame
      // depends on frames never decreasing.
      if (!events.empty() && logged.frame < events.back().frame) return fault("events must be in frame order");
      // Frames count from 0, so "played 600" covers frames 0 to 599: a later event at 600 is
      // accepted, one at 599 is not.
      if (logged.frame < played) return fault("an event lies before the frames already played");
      const std::string what = ParseEvent(words, logged.event);
      if (!what.empty()) return fault(what);
      events.push_back(logged);
    } else if (head == "played") {
      std::int64_t count = 0;
      if (!ReadWhole(words, count) || count < played || !AtLineEnd(words))
        return fault("the played line needs a frame count, never less than the one before");
      // The same rule from the other side: after an event at frame 600 the count must be at least
      // 601.
      if (!events.empty() && events.back().frame >= count) return fault("an event lies at or after the frames played");
      played = count;
    } else if (head == "end") {
      if (!ReadWhole(words, endFrame) || endFrame < played || !AtLineEnd(words))
        return fault("the end line needs a frame count, no less than the frames played");
      if (!events.empty() && events.back().frame >= endFrame) return fault("an event lies at or after the end");
      ended = true;
    } else {
      return fault(fmt::format("unknown line '{}'", head));
    }
  }
  if (number == 0) return fault("the file is empty");
  // A start state needs both halves, since the clock without the random streams, or the reverse,
  // would not reproduce a run.
  if (clock != randomWords) return fault(clock ? "a clock line needs a random line" : "a random line needs a clock line");
  if (clock) start = timeline;
  if (!ended) {
    cut = true;
    // Without an end line the run is as long as the log can prove. With "played 600" and a last
    // event at frame 610 the end is 611, so that event's frame is still included; with neither it
    // is 0.
    endFrame = std::max(played, events.empty() ? 0 : events.back().frame + 1);
  }
  return true;
}

bool InputLog::Load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = fmt::format("{}: cannot read the input log", path);
    return false;
  }
  return Read(in, path, error);
}

// Closing this way writes neither pending lines nor an end line, so Read treats such a log as cut.
InputLogWriter::~InputLogWriter() {
  if (file_) std::fclose(file_);
}

bool InputLogWriter::Open(const std::string& path, const std::string& scene, std::uint64_t seed) {
  InputLog header;
  header.scene = scene;
  header.seed = seed;
  return Open(path, header);
}

bool InputLogWriter::Open(const std::string& path, const InputLog& header, FlushMode flush) {
  if (file_) std::fclose(file_);
  path_ = path;
  flush_ = flush;
  error_.clear();
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    error_ = fmt::format("{}: cannot write the input log ({})", path, std::strerror(errno));
    return false;
  }
  // setvbuf has to come before the first write to the stream.
  std::setvbuf(file_, nullptr, _IONBF, 0);  // the writer gathers its lines itself (Flush)
  pending_ = HeaderText(header);
  lastWritten_ = 0;
  Flush();
  return true;
}

// Unless every event is flushed, lines gather in `pending_` until Played or Close writes them.
// Frames must not decrease or lie below the last count written by Played, or Read refuses the log.
// Without an open file the event is dropped.
void InputLogWriter::Add(std::int64_t frame, const InputEvent& event) {
  if (!file_) return;
  pending_ += fmt::format("frame {} {}\n", frame, EventText(event));
  if (flush_ == FlushMode::EveryEvent) Flush();
}

bool InputLogWriter::Played(std::int64_t framesPlayed) {
  if (!file_) return !failed();
  // Frames without input would leave no trace in the log, so a count goes out every
  // kFramesPerWrite frames, together with the events gathered since. Calls in between cost no
  // write.
  if (framesPlayed - lastWritten_ < kFramesPerWrite) return true;
  pending_ += fmt::format("played {}\n", framesPlayed);
  lastWritten_ = framesPlayed;
  return Flush();
}

// `endFrame` is a count, so it must exceed the last event's frame.
bool InputLogWriter::Close(std::int64_t endFrame) {
  if (!file_) return !failed();
  pending_ += fmt::format("end {}\n", endFrame);
  if (!Flush()) return false;
  std::FILE* file = file_;
  // Cleared before fclose, because the stream is gone even when fclose fails and the destructor
  // must not close it again.
  file_ = nullptr;
  if (std::fclose(file) != 0) {
    error_ = fmt::format("{}: cannot write the input log ({})", path_, std::strerror(errno));
    return false;
  }
  return true;
}

// The file stays on disk with what was already flushed, and without an end line.
void InputLogWriter::Abandon() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  pending_.clear();
}

// Whole lines only, in one write, and out of the program's hands at once: a kill after this
// leaves every line so far in the file.
bool InputLogWriter::Flush() {
  // Needs an open file, which the callers check or have just opened. `pending_` may hold several
  // lines, and they leave in order.
  const bool written = std::fwrite(pending_.data(), 1, pending_.size(), file_) == pending_.size();
  if (!written || std::fflush(file_) != 0) {
    Fail(errno);
    return false;
  }
  pending_.clear();
  return true;
}

// The error number comes in as an argument because formatting and fclose may change errno. With
// `file_` null, later Add calls do nothing, and the message stays until the next Open.
void InputLogWriter::Fail(int number) {
  error_ = fmt::format("{}: cannot write the input log ({})", path_, std::strerror(number));
  std::fclose(file_);
  file_ = nullptr;
  pending_.clear();
}

void InputReplay::ApplyFrame(std::int64_t frame, Input& input, Screen& screen,
                             const std::function<void(std::int64_t, const InputEvent&)>& applied) {
  // `next_` only moves forward, so each event is applied once. With events at frames 3, 3 and 7, a
  // call for frame 5 applies the first two and a later call for 7 the third. `applied` receives
  // the frame being run, which can be later than the logged one.
  while (next_ < log_.events.size() && log_.events[next_].frame <= frame) {
    ApplyInputEvent(log_.events[next_].event, input, screen);
    if (applied) applied(frame, log_.events[next_].event);
    ++next_;
  }
}

}  // namespace vessar::platform
