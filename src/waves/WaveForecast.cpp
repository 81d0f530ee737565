/*
 * Turns waves into forecasts without changing the spawner. Next and Of both end in Range, which
 * finds each wave in the spawner's list or generates it; From then resolves its sub-waves against
 * their templates and the default path. A forecast keeps plain pointers to those templates, creeps
 * and paths and owns none of them, so it must not be used after they are gone.
 */
#include "waves/WaveForecast.h"

#include <algorithm>

#include "paths/PathTD.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "waves/SpawnManager.h"
#include "waves/UnitCreep.h"

namespace vessar {

WaveForecast WaveForecast::From(const SpawnManager& spawner, const Wave& wave, int waveID) {
  WaveForecast forecast;
  forecast.waveID = waveID;
  forecast.wave = wave;
  for (const SubWave& sub : wave.subWaveList) {
    SubWaveForecast entry;
    entry.unit = sub.unit.get();
    // As the spawner does: the sub-wave's creep component, else its template's.
    entry.creep = sub.unitC ? sub.unitC.get() : entry.unit ? entry.unit->Get<UnitCreep>() : nullptr;
    entry.count = sub.count;
    entry.delay = sub.delay;
    entry.interval = sub.interval;
    entry.path = sub.path ? sub.path.get() : spawner.defaultPath.get();
    if (entry.creep) {
      // An override counts only above 0: overrideHP 0 with defaultHP 10 forecasts 10.
      entry.hp = sub.overrideHP > 0.0f ? sub.overrideHP : entry.creep->defaultHP;
      entry.shield = sub.overrideShield > 0.0f ? sub.overrideShield : entry.creep->defaultShield;
      entry.speed = sub.overrideMoveSpd > 0.0f ? sub.overrideMoveSpd : entry.creep->moveSpeed;
    }
    forecast.subWaves.push_back(entry);
    // The entry is stored before this test, so subWaves matches the wave's list index for index,
    // while kinds leaves out whatever spawns nothing.
    if (!entry.unit || !entry.creep || entry.count <= 0) continue;
    auto kind = std::find_if(forecast.kinds.begin(), forecast.kinds.end(),
                             [&](const KindForecast& k) { return k.unit == entry.unit; });
    if (kind == forecast.kinds.end()) {
      forecast.kinds.push_back({entry.unit, entry.creep, entry.count});
    } else {
      kind->count += entry.count;
    }
  }
  return forecast;
}

std::optional<WaveForecast> WaveForecast::Of(const SpawnManager& spawner, int waveID) {
  std::vector<WaveForecast> one = Range(spawner, waveID, 1);
  if (one.empty()) return std::nullopt;
  return std::move(one.front());
}

std::vector<WaveForecast> WaveForecast::Range(const SpawnManager& spawner, int first, int count) {
  std::vector<WaveForecast> forecasts;
  if (first < 0 || count <= 0) return forecasts;
  const int last = first + count - 1;
  if (spawner.spawnLimit == SpawnLimit::Finite) {
    // Trims the request to the list: with 10 waves, first 8 and count 5, last is 12 and end is 9,
    // giving two forecasts.
    const int end = std::min(last, static_cast<int>(spawner.waveList.size()) - 1);
    for (int id = first; id <= end; ++id)
      forecasts.push_back(From(spawner, spawner.waveList[static_cast<std::size_t>(id)], id));
    return forecasts;
  }
  // An endless list holds the waves started and not yet cleared; the ones to come are generated
  // here in the order the spawner will generate them, each from where the one before left the
  // stream.
  int id = first;
  for (; id <= last && id <= spawner.currentWaveID; ++id) {
    auto started = std::find_if(spawner.waveList.begin(), spawner.waveList.end(),
                                [id](const Wave& w) { return w.waveID == id; });
    // Stopping at the first gap keeps the result a run of consecutive waves starting at first.
    if (started == spawner.waveList.end()) return forecasts;
    forecasts.push_back(From(spawner, *started, id));
  }
  platform::Random random = spawner.waveRandom();
  // Starts after the current wave even when first lies further on, because each wave's draws move
  // the stream. With currentWaveID 4 and first 7, waves 5 and 6 are generated but not kept.
  for (int next = spawner.currentWaveID + 1; next <= last; ++next) {
    std::optional<Wave> generated = spawner.waveGenerator.Generate(next, random);
    if (!generated) break;
    generated->waveID = next;
    if (next >= id) forecasts.push_back(From(spawner, *generated, next));
  }
  return forecasts;
}

std::optional<WaveForecast> WaveForecast::Next(const SpawnManager& spawner) {
  return Of(spawner, spawner.currentWaveID + 1);
}

int WaveForecast::CreepCount() const {
  int total = 0;
  for (const KindForecast& kind : kinds) total += kind.count;
  return total;
}

}  // namespace vessar
