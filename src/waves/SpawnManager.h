#pragma once
// Turns the level's waves into creeps: decides when each wave starts, counts its creeps until it
// is cleared, pays its rewards, and declares the win when every wave of a finite list is cleared.
#include <source_location>
#include <vector>

#include "core/ManagerInstance.h"
#include "paths/CreepsInPlay.h"
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "waves/Wave.h"
#include "waves/WaveGenerator.h"

namespace vessar {

class PathTD;
class UnitCreep;

enum class SpawnMode { Continous = 0, WaveCleared = 1, Round = 2 };
enum class SpawnLimit { Finite = 0, Infinite = 1 };

class SpawnManager final : public platform::Component, public CreepsInPlay {
  VESSAR_COMPONENT(SpawnManager)

 public:
  SpawnMode spawnMode = SpawnMode::Continous;
  SpawnLimit spawnLimit = SpawnLimit::Finite;
  bool allowSkip = false;
  bool autoStart = false;
  float autoStartDelay = 5.0f;
  bool procedurallyGenerateWave = false;
  platform::Ref<PathTD> defaultPath;
  WaveGenerator waveGenerator;
  std::vector<Wave> waveList;

  // Run-time.
  int currentWaveID = -1;
  bool spawning = false;
  int activeUnitCount = 0;
  int totalSpawnCount = 0;  // also the instance serial of the next creep
  int waveClearedCount = 0;
  float spawnCD = 0.0f;

  // The instance of the engine bound to this thread (core/ManagerInstance.h).
  static SpawnManager* Instance(std::source_location where = std::source_location::current()) {
    return ManagerInstance::Get<SpawnManager>(where);
  }

  static void DescribeFields(platform::FieldList<SpawnManager>& f);

  void OnCreate() override;
  void OnFirstTick() override;
  void OnDestroy() override;

  // Class-wide operations; neutral without an instance.
  static void Spawn();
  static bool AutoStart();
  static float GetAutoStartDelay();
  static int GetCurrentWaveID();
  static int GetTotalWaveCount();
  static float GetTimeToNextSpawn();
  static int GetActiveUnitCount();
  // Building asks through the game context (paths/CreepsInPlay.h).
  int ActiveCreepCount() const override { return activeUnitCount; }
  static bool IsAllWaveCleared();
  static void OnUnitDestroyed(UnitCreep* unit);
  static void OnCreepReachDestination(UnitCreep* creep);
  // Registers a creep split from a dying one; returns its instance serial (the spawn count
  // before it, like every other creep's).
  static int AddDestroyedSpawn(UnitCreep* unit);

  bool IsSpawningStarted() const { return currentWaveID >= 0; }

  // What an endless list's generator draws from: a stream of its own, begun as a copy of the play
  // stream when the level starts, so the waves to come do not hang on what play draws meanwhile
  // and can be forecast (waves/WaveForecast.h) from a copy of it.
  const platform::Random& waveRandom() const { return waveRandom_; }

 private:
  void SpawnRequest();
  // Starts the next wave; returns its duration (0 when none started).
  float SpawnWaveFinite();
  void SpawnCreep(const SubWave& sub, PathTD* path, const platform::Vec3& position, const platform::Quat& rotation,
                  int waveID);
  // Every sub-wave of the wave has finished spawning.
  void OnWaveSpawned(Wave& wave);
  void OnUnitCleared(UnitCreep* creep);
  // Marks the wave cleared, pays its rewards and may end the level; an endless list drops it.
  void ClearWave(Wave& wave);
  // In WaveCleared mode: the next wave as soon as nothing is left and nothing spawns.
  void StartNextWaveIfIdle();
  // The wave with this id, or none (infinite lists drop cleared waves).
  Wave* FindWave(int waveID);
  int WaveCount() const { return static_cast<int>(waveList.size()); }

  platform::Routine AutoStartRoutine();
  platform::Routine ContinousSpawnRoutine();
  platform::Routine SpawnSubWaveRoutine(int waveID, int subWaveIndex);
  platform::Routine StartNextWaveRoutine();

  // The waves made ready (the generator set up, generated lists made): on the first tick, or
  // earlier when a wave is asked for before it.
  void PrepareWaves();

  platform::Random waveRandom_;
  bool wavesPrepared_ = false;
};

}  // namespace vessar

VESSAR_ENUM_NAMES(vessar::SpawnMode, "Continous", "WaveCleared", "Round")
VESSAR_ENUM_NAMES(vessar::SpawnLimit, "Finite", "Infinite")
