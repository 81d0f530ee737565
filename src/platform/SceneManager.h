#pragma once
// Scene loading by name. A load asked for during play is carried out at the end of the frame:
// the new scene is built (Scenes/<name>.json in the resource folder), every root object not
// marked keepOnLoad is destroyed, then the new scene's objects come alive in file order.
// A scene with faults replaces nothing: its faults are logged and the running scene goes on.
//
// The front end (or a test) creates one SceneManager per engine; the class-wide operations act
// on the one created last for the engine bound to the calling thread, and do nothing (or return
// "") without one. A load binds its engine to the thread while it runs.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vessar::platform {

class Engine;

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  static SceneManager* Instance();

  // Class-wide: load `name` at the end of the current frame; a later request in the same frame
  // replaces an earlier one.
  static void Load(std::string name);
  static const std::string& LoadedSceneName();

  void RequestLoad(std::string name);
  // Loads at once (start-up, tests); false when the scene has faults (logged).
  bool LoadNow(std::string_view name);
  // The last scene loaded successfully; "" before the first.
  const std::string& loadedSceneName() const { return loadedName_; }

  // Told about every load carried out: the scene's name and whether it loaded.
  std::function<void(const std::string& name, bool loaded)> onLoad;
  // Told when a scene that loaded is about to come alive, the old one gone: the moment a level's
  // play starts from (its journal takes the engine's timeline here, and a resume gives it back).
  std::function<void(const std::string& name)> beforeActivate;

 private:
  Engine& engine_;
  std::string loadedName_;
  std::optional<std::string> pending_;
  // Lets a queued end-of-frame task notice that this manager is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vessar::platform
