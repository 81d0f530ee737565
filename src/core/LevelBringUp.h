#pragma once
// The steps that bring a level up, in a fixed order, whether or not the level's objects are
// active yet. Each folder adds its own step when its components are registered (the object
// pool, the paths, the databases, the resources; at the first tick the pre-placed towers), and
// GameControl runs the lists, so the game control needs no header of the folders it brings up.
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
  // When a step runs: as the game control is created, or at its first tick (once every object
  // of the level has been created).
  enum class When { Create, FirstTick };

  // The orders of the game's own steps; a step runs after every step of a lower order.
  static constexpr int kObjectPool = 100;
  static constexpr int kPaths = 200;
  static constexpr int kDatabases = 300;
  static constexpr int kResources = 400;
  static constexpr int kBuild = 500;
  static constexpr int kFirstPerson = 700;
  static constexpr int kIndicators = 800;
  static constexpr int kPrePlacedTowers = 100;  // at the first tick
  // Last: the play-sanity warnings read the level as the steps above left it.
  static constexpr int kPlayCheck = 900;

  // Adds `step`; a name given again replaces its step, order and time (registration runs once
  // per front end, tests register again).
  static void Add(int order, std::string_view name, Step step, When when = When::Create);
  static void Remove(std::string_view name);
  // Runs every step of that time, lowest order first, ties in the order added.
  static void Run(platform::Engine& engine, When when = When::Create);
  // The step names of that time in running order, for tools and tests.
  static std::vector<std::string> Names(When when = When::Create);
};

}  // namespace vessar
