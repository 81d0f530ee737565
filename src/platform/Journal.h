#pragma once
// The journal of the level in play, kept in the player's data folder so that a game that crashes
// (or is killed) can be resumed where it was: an input log whose header names the scene, the seed,
// the build that wrote it and the engine's timeline when the level came alive, and whose every
// action is handed to the system as it is given. A kill leaves at most a torn last line, which a
// read drops: a journal resumes to its last whole action, or is refused with what is wrong.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/InputLog.h"

namespace vessar::platform {

class Journal {
 public:
  static constexpr const char* kFileName = "level-journal.log";

  // What a start of the game finds.
  struct Found {
    enum class Status { None, Resumable, Refused };
    Status status = Status::None;
    InputLog log;         // Resumable: the level to resume, up to its last whole action
    std::string problem;  // Refused: "FILE: what is wrong"
  };

  // `build` identifies the program and its content; a journal of another build is refused.
  Journal(std::filesystem::path path, std::string build);

  // Starts the journal of a level that comes alive now, replacing the one before; false (with
  // error()) when the file cannot be written, and the level plays on without one.
  bool Begin(const std::string& scene, std::uint64_t seed, const Timeline& start);
  // An action given before the level's logic frame `frame` (counted from the level's start).
  void Add(std::int64_t frame, const InputEvent& event);
  // `frames` logic frames of the level are behind it.
  void Played(std::int64_t frames);
  // The level ended (won, lost, left): its journal goes.
  void Remove();

  bool keeping() const { return writer_.writing(); }
  const std::string& error() const { return writer_.error(); }
  const std::filesystem::path& path() const { return path_; }
  const std::string& build() const { return build_; }

  // The journal a game left, if any: resumable, or refused (damaged, cut before its header was
  // whole, or of another build).
  Found Read() const;
  // Text of a journal as it lies on disk, read as Read does; `label` names it in messages.
  static Found Parse(const std::string& text, const std::string& label, const std::string& build);
  // Moves the journal aside, never over another file (".refused", ".refused-2", ...); returns
  // where it went, or "" with `error` set when it could not be moved.
  std::filesystem::path MoveAside(std::string& error) const;

 private:
  std::filesystem::path path_;
  std::string build_;
  InputLogWriter writer_;
};

}  // namespace vessar::platform
