#pragma once
// The steps that bring a level up, in a fixed order, whether or not the level's objects are
// active yet. Each folder adds its own step when its components are registered (the object
// pool, the paths, the databases, the resources), and GameControl runs the list, so the game
// control needs no header of the folders it brings up.
#include <string>
#include <string_view>
#include <vector>

namespace vessar::platform {
class Engine;
}  // namespace vessar::platform

namespace vessar {

class LevelBringUp {
 public:
  using Step = void (*)(platform::Engine& engine);

  // The orders of the game's own steps; a step runs after every step of a lower order.
  static constexpr int kObjectPool = 100;
  static constexpr int kPaths = 200;
  static constexpr int kDatabases = 300;
  static constexpr int kResources = 400;
  static constexpr int kBuild = 500;
  // Last: the play-sanity warnings read the level as the steps above left it.
  static constexpr int kPlayCheck = 900;

  // Adds `step`; a name given again replaces its step and order (registration runs once per
  // front end, tests register again).
  static void Add(int order, std::string_view name, Step step);
  static void Remove(std::string_view name);
  // Runs every step, lowest order first, ties in the order added.
  static void Run(platform::Engine& engine);
  // The step names in running order, for tools and tests.
  static std::vector<std::string> Names();
};

}  // namespace vessar
