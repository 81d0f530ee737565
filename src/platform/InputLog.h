#pragma once
// A record of the input a player gave, logic frame by logic frame, so that a run can be played
// again: the same scene, seed and input log give the same game in the window and headless.
//
// Text, one line each: a header ("vessar-input 1", "scene NAME", "seed N", and two lines a log may
// leave out: "build ID", the program and content it was written by, and "clock ..." with
// "random ..." together, the engine's timeline when the scene came alive), then events
// ("frame F key Space down", "frame F mouse X Y", "frame F button 0 up", "frame F scroll 1.5",
// "frame F touch ID down|move|up|cancel X Y", "frame F screen W H"), then "end F": the number of
// logic frames the run played. An event of frame F is queued before logic frame F (counted from
// 0) runs. Positions are engine pixels (origin bottom-left).
//
// A recording is written as play goes (InputLogWriter): once a second of play it adds "played F"
// (F logic frames are behind it) and hands the file to the system, so a program that is killed
// or crashes leaves a log cut short that still replays, up to its last "played" line.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include <optional>

#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Timeline.h"

namespace vessar::platform {

struct Screen;

struct InputEvent {
  enum class Kind { Key, MouseMove, MouseButton, Scroll, Touch, Screen };
  Kind kind = Kind::Key;
  int code = 0;  // key, button or finger id
  bool down = false;
  TouchEvent touch = TouchEvent::Down;
  Vec2 position{0.0f};  // mouse, touch; the screen size for Kind::Screen
  float amount = 0.0f;  // scroll notches

  static InputEvent KeyChange(Key key, bool isDown) { return {Kind::Key, static_cast<int>(key), isDown, {}, {}, 0.0f}; }
  static InputEvent Mouse(const Vec2& at) { return {Kind::MouseMove, 0, false, {}, at, 0.0f}; }
  static InputEvent Button(int button, bool isDown) { return {Kind::MouseButton, button, isDown, {}, {}, 0.0f}; }
  static InputEvent Scroll(float notches) { return {Kind::Scroll, 0, false, {}, {}, notches}; }
  static InputEvent Finger(int id, TouchEvent what, const Vec2& at) { return {Kind::Touch, id, false, what, at, 0.0f}; }
  static InputEvent ScreenSize(int width, int height) {
    return {Kind::Screen, 0, false, {}, Vec2(static_cast<float>(width), static_cast<float>(height)), 0.0f};
  }
  bool operator==(const InputEvent&) const = default;
};

// Queues the event into the input (or sets the screen size, which takes effect at once).
void ApplyInputEvent(const InputEvent& event, Input& input, Screen& screen);

struct LoggedInput {
  std::int64_t frame = 0;
  InputEvent event;
  bool operator==(const LoggedInput&) const = default;
};

class InputLog {
 public:
  std::string scene;
  std::uint64_t seed = 1;
  std::string build;  // "" when the log does not say which build wrote it
  // The engine's timeline when the scene came alive; none: a fresh engine seeded with `seed`.
  std::optional<Timeline> start;
  std::vector<LoggedInput> events;  // in frame order
  std::int64_t endFrame = 0;        // logic frames the recorded run played
  // No end line: the recording was cut short, and endFrame is as far as it is known to have got
  // (its last "played" line, or just past its last event).
  bool cut = false;

  void Add(std::int64_t frame, const InputEvent& event) { events.push_back({frame, event}); }

  void Write(std::ostream& out) const;
  // Reads a log; on a fault returns false and sets `error` to "LABEL:LINE: what is wrong".
  bool Read(std::istream& in, const std::string& label, std::string& error);
  bool Load(const std::string& path, std::string& error);
};

// Writes a log while the run plays: the header at once, each event as it is given, and the
// played frames once a second of play, so that little is lost if the program never gets to Close.
// A write that fails (a full disk) is kept in `error()` and ends the writing.
class InputLogWriter {
 public:
  // Once a second of play the log is handed to the system.
  static constexpr std::int64_t kFramesPerWrite = 60;

  InputLogWriter() = default;
  ~InputLogWriter();
  InputLogWriter(const InputLogWriter&) = delete;
  InputLogWriter& operator=(const InputLogWriter&) = delete;

  // How soon an event is handed to the system: with the next "played" line, or at once (a
  // journal, which must hold every action given before a crash).
  enum class FlushMode { EverySecond, EveryEvent };

  // Creates (or empties) the file, false with error() when it cannot; then writes the header,
  // which may fail as any later write (failed()).
  bool Open(const std::string& path, const std::string& scene, std::uint64_t seed);
  // The same with the header of `header` (scene, seed, build, start; its events are not written).
  bool Open(const std::string& path, const InputLog& header, FlushMode flush = FlushMode::EverySecond);
  // An event queued before logic frame `frame`; frames never go back.
  void Add(std::int64_t frame, const InputEvent& event);
  // `framesPlayed` logic frames are behind the run; every kFramesPerWrite of them are written.
  // False once writing has failed.
  bool Played(std::int64_t framesPlayed);
  // Writes the end line and closes the file; false once writing has failed.
  bool Close(std::int64_t endFrame);
  // Closes the file as it stands, writing nothing more (a journal about to be removed).
  void Abandon();

  bool writing() const { return file_ != nullptr; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  bool Flush();
  void Fail(int number);

  std::FILE* file_ = nullptr;
  std::string path_;
  FlushMode flush_ = FlushMode::EverySecond;
  std::string pending_;  // whole lines not yet handed to the system
  std::int64_t lastWritten_ = 0;
  std::string error_;
};

// Hands out a log's events frame by frame.
class InputReplay {
 public:
  explicit InputReplay(const InputLog& log) : log_(log) {}
  // Applies every event of `frame`, each told to `applied` if given; frames must be asked for
  // in order.
  void ApplyFrame(std::int64_t frame, Input& input, Screen& screen,
                  const std::function<void(std::int64_t, const InputEvent&)>& applied = {});
  bool Finished(std::int64_t framesPlayed) const { return framesPlayed >= log_.endFrame; }

 private:
  const InputLog& log_;
  std::size_t next_ = 0;
};

}  // namespace vessar::platform
