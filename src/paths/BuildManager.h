#pragma once
// The level's building rules. These class-wide operations are what paths and creeps call; with
// no build manager in the level they answer with the defaults.
namespace vessar {

class BuildManager {
 public:
  static constexpr float kDefaultGridSize = 1.5f;
  // Cell size shared by every platform grid of the level.
  static float GetGridSize();
};

}  // namespace vessar
