#pragma once
// Builds a scene from the resource folder: "Level1" is Scenes/Level1.json, a list of plain
// objects and template instances with field overrides (docs/content-format.md).
//
// Building and activating are separate steps so that a scene with faults never replaces the
// running one, and so that every object of the scene exists, with all its fields read, before
// the first component's OnCreate runs.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Ref.h"

namespace vessar::platform {

class Engine;
class SceneObject;

class SceneLoader {
 public:
  struct Built {
    std::vector<Ref<SceneObject>> roots;  // in file order, all inactive
    std::vector<bool> active;             // the state each root is to take
  };

  // The resource that holds the scene `name`.
  static std::string ResourceName(std::string_view sceneName) { return "Scenes/" + std::string(sceneName); }

  // "; did you mean 'Vessar_Menu'?" for a scene name with no file, when a scene's name is near;
  // else "".
  static std::string DidYouMean(std::string_view sceneName);

  // The scene's objects, inactive; nullopt when the file has faults (all logged, nothing built
  // is left behind).
  static std::optional<Built> Build(Engine& engine, std::string_view sceneName);
  // Activates the roots in file order: their components' OnCreate and OnActivate run now.
  static void Activate(const Built& built);
  // Destroys what Build made, for a caller that decides not to use it.
  static void Discard(Engine& engine, const Built& built);
};

}  // namespace vessar::platform
