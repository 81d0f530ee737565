#pragma once
// What a wave will send, read before it starts: each sub-wave's creep kind, count, hit points,
// shield, speed, path and timing, the creeps by kind, and the reward. Authored waves are read as
// they stand; a wave an endless list has yet to make is made on copies of the generator and of
// its stream, so looking ahead draws nothing that play or a later wave would draw.
#include <optional>
#include <vector>

#include "waves/Wave.h"

namespace vessar::platform {
class SceneObject;
}  // namespace vessar::platform

namespace vessar {

class PathTD;
class SpawnManager;
class UnitCreep;

// One sub-wave as it spawns: the template's values where the sub-wave overrides none.
struct SubWaveForecast {
  const platform::SceneObject* unit = nullptr;  // the creep template; none spawns nothing
  const UnitCreep* creep = nullptr;             // its creep component; none spawns nothing
  int count = 0;
  float hp = 0.0f;
  float shield = 0.0f;
  float speed = 0.0f;
  const PathTD* path = nullptr;  // the spawn manager's default path where the sub-wave names none
  float delay = 0.0f;
  float interval = 0.0f;
};

// The creeps of one kind over a whole wave.
struct KindForecast {
  const platform::SceneObject* unit = nullptr;  // the creep template
  const UnitCreep* creep = nullptr;
  int count = 0;
};

class WaveForecast {
 public:
  int waveID = -1;  // 0-based, as the spawn manager counts
  Wave wave;        // the record as it will be played (rewards, duration)
  std::vector<SubWaveForecast> subWaves;
  std::vector<KindForecast> kinds;  // by template, in the order they first appear; none of 0

  // The wave with index waveID; none when the list holds no such wave (a finite list's end, an
  // endless list's wave already cleared) or the generator cannot make it. Valid from the spawn
  // manager's first tick on, when its waves are made or generated.
  static std::optional<WaveForecast> Of(const SpawnManager& spawner, int waveID);
  // The waves from index `first` on, at most `count`, up to the first there is none of.
  static std::vector<WaveForecast> Range(const SpawnManager& spawner, int first, int count);
  // The wave the next start will start.
  static std::optional<WaveForecast> Next(const SpawnManager& spawner);

  // Creeps the wave spawns, over all kinds (split creeps aside: they come of deaths).
  int CreepCount() const;

 private:
  static WaveForecast From(const SpawnManager& spawner, const Wave& wave, int waveID);
};

}  // namespace vessar
