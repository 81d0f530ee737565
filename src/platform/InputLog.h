#pragma once
// A record of the input a player gave, logic frame by logic frame, so that a run can be played
// again: the same scene, seed and input log give the same game in the window and headless.
//
// Text, one line each: a header ("vessar-input 1", "scene NAME", "seed N"), then events
// ("frame F key Space down", "frame F mouse X Y", "frame F button 0 up", "frame F scroll 1.5",
// "frame F touch ID down|move|up|cancel X Y", "frame F screen W H"), then "end F": the number of
// logic frames the run played. An event of frame F is queued before logic frame F (counted from
// 0) runs. Positions are engine pixels (origin bottom-left).
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"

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
  std::vector<LoggedInput> events;  // in frame order
  std::int64_t endFrame = 0;        // logic frames the recorded run played

  void Add(std::int64_t frame, const InputEvent& event) { events.push_back({frame, event}); }

  void Write(std::ostream& out) const;
  // Reads a log; on a fault returns false and sets `error` to "LABEL:LINE: what is wrong".
  bool Read(std::istream& in, const std::string& label, std::string& error);
  bool Save(const std::string& path, std::string& error) const;
  bool Load(const std::string& path, std::string& error);
};

// Hands out a log's events frame by frame.
class InputReplay {
 public:
  explicit InputReplay(const InputLog& log) : log_(log) {}
  // Applies every event of `frame`; frames must be asked for in order.
  void ApplyFrame(std::int64_t frame, Input& input, Screen& screen);
  bool Finished(std::int64_t framesPlayed) const { return framesPlayed >= log_.endFrame; }

 private:
  const InputLog& log_;
  std::size_t next_ = 0;
};

}  // namespace vessar::platform
