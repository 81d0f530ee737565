/*
 * Runs a level's waves: prepares the list, starts waves by timer, request or clearance, and counts
 * creeps until a wave is cleared. SpawnRequest leads to SpawnWaveFinite, which starts one routine
 * per sub-wave; the last to finish calls OnWaveSpawned. Creeps leaving play pass through
 * OnUnitCleared, which may call ClearWave for the rewards and the end of the game, then start the
 * next wave. The `spawning` flag admits one spawning wave at a time. In an endless game a cleared
 * wave is erased, so no Wave pointer may be kept across a wait or a clear.
 */
#include "waves/SpawnManager.h"

#include "abilities/AbilityManager.h"
#include "core/GameContext.h"
#include "core/GameControl.h"
#include "core/ManagerInstance.h"
#include "core/ResourceManager.h"
#include "core/Vessar.h"
#include "paths/PathTD.h"
#include "perks/PerkManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "units/ObjectPoolManager.h"
#include "waves/UnitCreep.h"

namespace vessar {

using platform::Log;
using platform::Routine;

void SpawnManager::DescribeFields(platform::FieldList<SpawnManager>& f) {
  f.Add("spawnMode", &SpawnManager::spawnMode, "when the next wave starts: Continous (on the duration timer), WaveCleared (when the last is cleared), Round (on the player's request once cleared)");
  f.Add("spawnLimit", &SpawnManager::spawnLimit, "Finite: waveList once; Infinite: generated waves without end");
  f.Add("allowSkip", &SpawnManager::allowSkip, "the player may start the next wave early");
  f.Add("autoStart", &SpawnManager::autoStart, "the first wave starts by itself after autoStartDelay");
  f.Add("autoStartDelay", &SpawnManager::autoStartDelay, "seconds before the first wave starts by itself").AtLeast(0);
  f.Add("procedurallyGenerateWave", &SpawnManager::procedurallyGenerateWave, "with Finite: every authored wave is replaced by a generated one");
  f.Add("defaultPath", &SpawnManager::defaultPath, "path of sub-waves that name none");
  f.Add("waveGenerator", &SpawnManager::waveGenerator, "rules for generated waves");
  f.Add("waveList", &SpawnManager::waveList, "the waves, in order");
}

void SpawnManager::OnCreate() {
  if (ManagerInstance::Register(*this)) GameContext::Of(engine()).SetInstance<CreepsInPlay>(this);
}

// Clears the CreepsInPlay entry only while it still points here, so the entry of another manager
// survives this one's end.
void SpawnManager::OnDestroy() {
  ManagerInstance::Unregister(*this);
  GameContext& context = GameContext::Of(engine());
  if (context.Instance<CreepsInPlay>() == this) context.SetInstance<CreepsInPlay>(nullptr);
}

void SpawnManager::OnFirstTick() {
  PrepareWaves();
  if (autoStart) StartRoutine(AutoStartRoutine());
}

// Runs once, from the first tick or the first request, whichever comes first; the flag keeps a
// second call from generating the waves again or emptying a running endless list.
void SpawnManager::PrepareWaves() {
  if (wavesPrepared_) return;
  wavesPrepared_ = true;
  if (!defaultPath) {
    Log::Info("DefaultPath on SpawnManager not assigned, auto search for one");
    defaultPath = engine().First<PathTD>();
  }
  if (spawnLimit == SpawnLimit::Infinite || procedurallyGenerateWave) {
    waveGenerator.Init();
    // A generator without paths of its own falls back to the default path, so the search above has
    // to come first.
    if (defaultPath && waveGenerator.pathList.empty()) waveGenerator.pathList.push_back(defaultPath);
  }
  if (spawnLimit == SpawnLimit::Finite && procedurallyGenerateWave) {
    // The authored list sets how many waves there are: five authored waves become generated waves
    // 0 to 4.
    for (int i = 0; i < WaveCount(); ++i) {
      // No path for the generator: the authored wave stays.
      if (std::optional<Wave> wave = waveGenerator.Generate(i, engine().random())) waveList[static_cast<std::size_t>(i)] = std::move(*wave);
    }
  } else if (spawnLimit == SpawnLimit::Infinite) {
    waveList.clear();
    // Endless waves are generated one by one during play and draw from waveRandom_, which starts
    // from the engine's generator as it stands here.
    waveRandom_ = engine().random();
  }
  if (spawnLimit == SpawnLimit::Finite)
    for (int i = 0; i < WaveCount(); ++i) waveList[static_cast<std::size_t>(i)].waveID = i;
}

// ---- class-wide queries ----

void SpawnManager::Spawn() {
  if (Instance()) Instance()->SpawnRequest();
}

bool SpawnManager::AutoStart() { return Instance() && Instance()->autoStart; }
float SpawnManager::GetAutoStartDelay() { return Instance() ? Instance()->autoStartDelay : 0.0f; }
int SpawnManager::GetCurrentWaveID() { return Instance() ? Instance()->currentWaveID : 0; }

// -1 stands for no fixed total: an endless game or no manager.
int SpawnManager::GetTotalWaveCount() {
  if (!Instance() || Instance()->spawnLimit == SpawnLimit::Infinite) return -1;
  return Instance()->WaveCount();
}

// -1 means that no timed wave is due. With three waves in Continous mode the countdown is given up
// to wave ID 1; from ID 2, the last, the answer is -1.
float SpawnManager::GetTimeToNextSpawn() {
  if (!Instance()) return -1.0f;
  const SpawnManager& m = *Instance();
  if (m.spawnMode != SpawnMode::Continous) return -1.0f;
  if (m.spawnLimit == SpawnLimit::Finite && m.currentWaveID >= m.WaveCount() - 1) return -1.0f;
  return m.spawnCD;
}

int SpawnManager::GetActiveUnitCount() { return Instance() ? Instance()->activeUnitCount : 0; }

bool SpawnManager::IsAllWaveCleared() {
  if (!Instance() || Instance()->spawnLimit == SpawnLimit::Infinite) return false;
  return Instance()->waveClearedCount >= Instance()->WaveCount();
}

void SpawnManager::OnUnitDestroyed(UnitCreep* unit) {
  if (Instance() && unit) Instance()->OnUnitCleared(unit);
}

// A creep flagged as destroyed is not counted out here. OnUnitCleared lowers the counts by one per
// call, so it must run just once for each creep.
void SpawnManager::OnCreepReachDestination(UnitCreep* creep) {
  if (Instance() && creep && !creep->destroyed) Instance()->OnUnitCleared(creep);
}

// Counts in a creep that no sub-wave spawned and returns its serial: with 7 spawned so far it
// returns 7 and the next creep gets 8. The unit's waveID must be set before the call, and its wave
// should still have a creep in play, because OnUnitCleared clears a wave whenever its count comes
// back to 0. A null unit raises only the level-wide counts.
int SpawnManager::AddDestroyedSpawn(UnitCreep* unit) {
  if (!Instance()) return 0;
  SpawnManager& m = *Instance();
  m.activeUnitCount += 1;
  if (unit)
    if (Wave* wave = m.FindWave(unit->waveID)) wave->activeUnitCount += 1;
  // The serial is the count before this creep, as for a creep of a sub-wave: serials stay unique
  // and consecutive whichever way a creep enters play.
  const int serial = m.totalSpawnCount;
  m.totalSpawnCount += 1;
  return serial;
}

// ---- spawning ----

void SpawnManager::SpawnRequest() {
  if (GameControl::IsGameOver()) return;
  // A wave called before the first tick (a script's "0 next-wave") would find no generator and
  // no generated list: it would start, spawn nothing and hold the level for ever.
  PrepareWaves();
  // The first request starts the game and is not subject to allowSkip. Only Continous mode needs a
  // routine that lasts beyond this one wave.
  if (currentWaveID < 0) {
    if (spawnMode == SpawnMode::Continous) {
      StartRoutine(ContinousSpawnRoutine());
    } else {
      SpawnWaveFinite();
    }
    GameControl::StartGame();
    return;
  }
  // Round mode waits for the current wave to be cleared. A finite list keeps its waves and has the
  // `cleared` flag to ask; an endless list drops cleared waves, so any entry left means that one
  // is still running.
  if (spawnMode == SpawnMode::Round) {
    if (spawnLimit == SpawnLimit::Finite) {
      const Wave* current = currentWaveID < WaveCount() ? &waveList[static_cast<std::size_t>(currentWaveID)] : nullptr;
      if (!current || !current->cleared) return;
    } else if (!waveList.empty()) {
      return;
    }
  } else if (!allowSkip) {
    return;
  }
  // Also restarts the countdown that ContinousSpawnRoutine is running, so after an early start the
  // following wave is timed from the new one.
  spawnCD = SpawnWaveFinite();
}

// Starts the next wave and returns its duration in seconds, or 0 when none was started.
float SpawnManager::SpawnWaveFinite() {
  if (spawning) return 0.0f;
  spawning = true;
  // The index moves before the end test. With three waves the fourth call leaves currentWaveID at
  // 3, which is how ContinousSpawnRoutine knows to stop, and leaves `spawning` set, so later calls
  // return at once.
  currentWaveID += 1;
  if (spawnLimit == SpawnLimit::Finite && currentWaveID >= WaveCount()) return 0.0f;

  Log::Info(fmt::format("spawning wave{}", currentWaveID + 1));
  Vessar::OnNewWave(currentWaveID + 1);

  Wave* wave = nullptr;
  if (spawnLimit == SpawnLimit::Infinite) {
    std::optional<Wave> generated = waveGenerator.Generate(currentWaveID, waveRandom_);
    // No path to generate on: nothing more can spawn; `spawning` stays set like an exhausted list.
    if (!generated) return 0.0f;
    generated->waveID = currentWaveID;
    waveList.push_back(std::move(*generated));
    wave = &waveList.back();
  } else {
    wave = &waveList[static_cast<std::size_t>(currentWaveID)];
  }

  // The timer is announced only when another wave will follow: of three waves, the first two
  // announce it.
  if (spawnMode == SpawnMode::Continous &&
      (spawnLimit == SpawnLimit::Infinite || currentWaveID < WaveCount() - 1))
    Vessar::OnSpawnTimer(wave->duration);

  // Copied up front because the wave may not outlive the steps below: a wave without sub-waves can
  // be cleared inside OnWaveSpawned, and an endless list then erases it before the duration is
  // returned.
  const int waveID = wave->waveID;
  const float duration = wave->duration;
  const int subWaveCount = static_cast<int>(wave->subWaveList.size());
  for (int i = 0; i < subWaveCount; ++i) StartRoutine(SpawnSubWaveRoutine(waveID, i));
  // A wave without sub-waves has nothing to spawn: done spawning at once.
  if (subWaveCount == 0) OnWaveSpawned(*wave);
  return duration;
}

// Counts autoStartDelay itself down and mirrors it in spawnCD, so GetTimeToNextSpawn can report it
// in Continous mode. With a delay of 0 the request goes out after one frame; if spawning has
// started by then, the routine ends without a request.
Routine SpawnManager::AutoStartRoutine() {
  while (true) {
    co_await platform::NextFrame();
    if (IsSpawningStarted()) co_return;
    if (autoStartDelay > 0.0f) {
      autoStartDelay -= engine().time().frameDelta;
      spawnCD = autoStartDelay;
    }
    if (autoStartDelay <= 0.0f) {
      SpawnRequest();
      co_return;
    }
  }
}

Routine SpawnManager::ContinousSpawnRoutine() {
  while (true) {
    if (GameControl::IsGameOver()) co_return;
    // While the previous wave is still spawning this returns 0, the countdown below is skipped and
    // the call is made again next frame. A wave that spawns for longer than its duration thus
    // delays the next one and does not overlap its spawning.
    spawnCD = SpawnWaveFinite();
    if (spawnLimit == SpawnLimit::Finite && currentWaveID >= WaveCount()) co_return;
    co_await platform::NextFrame();
    while (spawnCD > 0.0f) {
      spawnCD -= engine().time().frameDelta;
      // No wait once the time is up, so the next wave starts in the same frame.
      if (spawnCD > 0.0f) co_await platform::NextFrame();
    }
  }
}

Routine SpawnManager::SpawnSubWaveRoutine(int waveID, int subWaveIndex) {
  // Looked up after every wait: an endless list grows and shrinks meanwhile.
  auto subWave = [this, waveID, subWaveIndex]() -> SubWave* {
    Wave* wave = FindWave(waveID);
    if (!wave || subWaveIndex >= static_cast<int>(wave->subWaveList.size())) return nullptr;
    return &wave->subWaveList[static_cast<std::size_t>(subWaveIndex)];
  };

  SubWave* sub = subWave();
  if (!sub) co_return;
  if (!sub->unit) {
    // Counted as finished below: otherwise its wave would never finish spawning and no later
    // wave could start.
    Log::Warning("No creep prefab has been assigned to sub-wave");
  } else {
    co_await platform::Seconds(sub->delay);
    if (!(sub = subWave())) co_return;
    // The sub-wave's own path goes first, then the default. Without a spawn point from either,
    // creeps appear at the origin, unrotated.
    PathTD* path = sub->path ? sub->path.get() : defaultPath.get();
    platform::Vec3 position{0.0f};
    platform::Quat rotation = platform::Identity();
    if (const platform::Transform* spawnPoint = path ? path->GetSpawnPoint() : nullptr) {
      position = spawnPoint->position();
      rotation = spawnPoint->rotation();
    }
    if (!sub->unitC) sub->unitC = sub->unit->Get<UnitCreep>();

    const int count = sub->count;
    for (int i = 0; i < count; ++i) {
      if (!sub->unit) {
        Log::Warning("no creep has been assigned to subwave");
        break;
      }
      SpawnCreep(*sub, path, position, rotation, waveID);
      // No wait after the last creep: with a count of 3 and an interval of 2, creeps appear 0, 2
      // and 4 seconds after the delay, and the sub-wave is finished at 4.
      if (i < count - 1) {
        co_await platform::Seconds(sub->interval);
        if (!(sub = subWave())) co_return;
      }
    }
  }

  Wave* wave = FindWave(waveID);
  if (!wave) co_return;
  // Sub-waves run side by side and end in any order; only the one that brings the count up to the
  // list's size goes on to close the wave's spawning.
  wave->subWaveSpawnedCount += 1;
  if (wave->subWaveSpawnedCount != static_cast<int>(wave->subWaveList.size())) co_return;
  OnWaveSpawned(*wave);
  co_await platform::Seconds(0.5f);
  // A further wave to skip to: always in an endless list (which holds only the waves not yet
  // cleared, so its length says nothing), else while the current wave is not the last.
  const bool furtherWave = spawnLimit == SpawnLimit::Infinite || currentWaveID <= WaveCount() - 2;
  if (furtherWave && (spawnMode == SpawnMode::Continous || spawnMode == SpawnMode::WaveCleared) && allowSkip)
    Vessar::OnEnableSpawn();
}

// Creates one creep and counts it in. An override above 0 replaces the template's value: an
// overrideHP of 0 keeps the template's HP, 25 sets 25.
void SpawnManager::SpawnCreep(const SubWave& sub, PathTD* path, const platform::Vec3& position,
                              const platform::Quat& rotation, int waveID) {
  const UnitCreep* base = sub.unitC.get();
  if (!base) {
    Log::Warning(fmt::format("sub-wave creep '{}' has no UnitCreep", sub.unit->name));
    return;
  }
  platform::SceneObject* object = ObjectPoolManager::Spawn(sub.unit.get(), position, rotation, -1.0f);
  UnitCreep* creep = object ? object->Get<UnitCreep>() : nullptr;
  // Leaves before the counts rise, so the wave does not wait for a creep that never came into
  // play.
  if (!creep) return;
  creep->defaultHP = sub.overrideHP > 0.0f ? sub.overrideHP : base->defaultHP;
  creep->defaultShield = sub.overrideShield > 0.0f ? sub.overrideShield : base->defaultShield;
  creep->moveSpeed = sub.overrideMoveSpd > 0.0f ? sub.overrideMoveSpd : base->moveSpeed;
  // The serial is the count before this creep, so the first creep gets 0; the increment has to
  // stay below.
  creep->Init(path, totalSpawnCount, waveID);
  activeUnitCount += 1;
  totalSpawnCount += 1;
  if (Wave* wave = FindWave(waveID)) wave->activeUnitCount += 1;
}

void SpawnManager::OnWaveSpawned(Wave& wave) {
  wave.spawned = true;
  spawning = false;
  Log::Info(fmt::format("wave {} has done spawning", wave.waveID + 1));
  // Every creep of the wave may be gone already (or it had none): then it is cleared now, or it
  // would stay open for ever.
  if (wave.activeUnitCount <= 0 && !wave.cleared && !GameControl::IsGameOver()) {
    // In an endless game this erases the wave that `wave` refers to, so nothing after it may use
    // the reference.
    ClearWave(wave);
    // A frame later: an endless list of such waves must not start one inside the other.
    StartRoutine(StartNextWaveRoutine());
  }
}

// Clearing the wave may have ended the game, so that is asked again after the wait.
Routine SpawnManager::StartNextWaveRoutine() {
  co_await platform::NextFrame();
  if (!GameControl::IsGameOver()) StartNextWaveIfIdle();
}

// ---- clearing ----

Wave* SpawnManager::FindWave(int waveID) {
  if (spawnLimit == SpawnLimit::Finite) {
    if (waveID < 0 || waveID >= WaveCount()) return nullptr;
    return &waveList[static_cast<std::size_t>(waveID)];
  }
  for (Wave& wave : waveList)
    if (wave.waveID == waveID) return &wave;
  return nullptr;
}

void SpawnManager::OnUnitCleared(UnitCreep* creep) {
  if (GameControl::IsGameOver()) return;
  activeUnitCount -= 1;
  Wave* wave = FindWave(creep->waveID);
  if (!wave) {
    Log::Info("error!");
    return;
  }
  wave->activeUnitCount -= 1;
  // A count of 0 alone is not enough: early creeps may die before the rest have spawned.
  // OnWaveSpawned handles a wave that is already empty when its spawning ends.
  if (wave->activeUnitCount == 0 && wave->spawned) ClearWave(*wave);
  StartNextWaveIfIdle();
}

// Marks the wave cleared, pays its rewards, then either ends the game as won or, in Round mode,
// lets the player call the next wave.
void SpawnManager::ClearWave(Wave& wave) {
  wave.cleared = true;
  waveClearedCount += 1;
  // Kept apart from the wave because the erase below needs it while entries are being moved. The
  // rewards are likewise read before the erase.
  const int waveID = wave.waveID;
  Vessar::OnWaveCleared(waveID);
  Log::Info(fmt::format("wave{} is cleared", waveID + 1));

  ResourceManager::GainResource(wave.rscGainList, PerkManager::GetRscWaveCleared(), true);
  GameControl::GainLife(wave.lifeGain + PerkManager::GetLifeWaveClearedModifier());
  // The cast drops the fraction of the perk bonus: 2.7 adds 2.
  AbilityManager::GainEnergy(wave.energyGain + static_cast<int>(PerkManager::GetEnergyWaveClearedModifier()));

  if (spawnLimit == SpawnLimit::Infinite)
    std::erase_if(waveList, [waveID](const Wave& w) { return w.waveID == waveID; });

  if (IsAllWaveCleared()) {
    GameControl::GameOver(true);
  } else if (spawnMode == SpawnMode::Round) {
    Vessar::OnEnableSpawn();
  }
}

// Acts in WaveCleared mode only, and looks at the level-wide count: when waves overlap after a
// skip, creeps of an older wave hold the next one back too.
void SpawnManager::StartNextWaveIfIdle() {
  if (IsAllWaveCleared() || activeUnitCount != 0 || spawning || spawnMode != SpawnMode::WaveCleared) return;
  SpawnWaveFinite();
}

}  // namespace vessar
