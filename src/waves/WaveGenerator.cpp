/*
 * Builds a wave from rules evaluated at its number. Generate settles how many sub-waves and creeps
 * there are and which kinds may appear, has GenerateSubWave draw the sub-waves, then deals out
 * paths and creeps and derives duration and rewards. Init comes first, so that the path list has
 * no missing entries and the reward rules match the resource kinds. All randomness comes from the
 * caller's stream, so adding, removing or reordering a draw changes what follows, in this wave and
 * later ones.
 */
#include "waves/WaveGenerator.h"

#include <algorithm>

#include "core/ResourceManager.h"
#include "paths/PathTD.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace vessar {

void WaveGenerator::Init() {
  // A negative count is raised to 0 first; cast to size_t it would become huge and the loop below
  // would keep adding rules.
  const auto rscCount = static_cast<std::size_t>(std::max(0, ResourceManager::GetResourceCount()));
  while (rscSettingList.size() < rscCount) rscSettingList.emplace_back(0.0f, 0.0f);
  if (rscSettingList.size() > rscCount) rscSettingList.resize(rscCount);
  CheckPathList();
}

void WaveGenerator::CheckPathList() {
  // Generate checks only that the list is not empty, so a missing path left here could be dealt to
  // a sub-wave.
  std::erase_if(pathList, [](const platform::Ref<PathTD>& p) { return !p; });
}

std::optional<Wave> WaveGenerator::Generate(int waveID, platform::Random& random) const {
  if (pathList.empty()) {
    platform::Log::Info("no path at all");
    return std::nullopt;
  }
  // The rules and minWave count waves from 1, so waveID 0 is evaluated as wave 1.
  const int w = waveID + 1;

  Wave wave;
  wave.waveID = waveID;
  wave.subWaveList.clear();

  int n = std::max(1, static_cast<int>(subWaveCount.GetValueAtWave(w, random)));
  const int total = static_cast<int>(unitCount.GetValueAtWave(w, random));
  // Never more sub-waves than creeps, so that each can have one: 3 creeps cut 5 sub-waves to 3.
  n = std::min(total, n);

  std::vector<const ProceduralUnitSetting*> available;
  for (const ProceduralUnitSetting& s : unitSettingList)
    if (s.enabled && s.minWave <= w) available.push_back(&s);
  // If no enabled kind has reached its minWave, the enabled one with the lowest minWave steps in,
  // the first listed on a tie. With none enabled, the first in the list is used.
  if (available.empty() && !unitSettingList.empty()) {
    const ProceduralUnitSetting* earliest = nullptr;
    for (const ProceduralUnitSetting& s : unitSettingList)
      if (s.enabled && (!earliest || s.minWave < earliest->minWave)) earliest = &s;
    available.push_back(earliest ? earliest : &unitSettingList.front());
  }

  if (!similarSubWave) {
    for (int k = 0; k < n; ++k) wave.subWaveList.push_back(GenerateSubWave(w, k, available, random));
  } else {
    wave.subWaveList.push_back(GenerateSubWave(w, 0, available, random));
    for (int k = 1; k < n; ++k) wave.subWaveList.push_back(wave.subWaveList.front().Clone());
  }

  // Paths: most sub-waves share one, about one in four takes the next.
  const int pathCount = static_cast<int>(pathList.size());
  const int start = random.RangeInt(0, pathCount);
  std::vector<int> used;
  for (SubWave& sub : wave.subWaveList) {
    int p = start;
    if (random.Value() > 0.75f) p += 1;
    p %= pathCount;
    // While fewer sub-waves are placed than there are paths, one that lands on a used path moves
    // on by one, wrapping at the end: of 3 paths, 2 becomes 0.
    if (utiliseAllPath && static_cast<int>(used.size()) < pathCount &&
        std::find(used.begin(), used.end(), p) != used.end()) {
      p = p + 1 >= pathCount ? 0 : p + 1;
    }
    sub.path = pathList[static_cast<std::size_t>(p)];
    used.push_back(p);
  }

  // Counts add up to exactly `total` (without similarSubWave).
  if (similarSubWave) {
    // Integer division drops the remainder: 20 creeps over 3 sub-waves make 6 each, 18 in all.
    const int share = wave.subWaveList.empty() ? 0 : total / static_cast<int>(wave.subWaveList.size());
    for (SubWave& sub : wave.subWaveList) sub.count = share;
  } else {
    for (int k = 0; k < n; ++k) wave.subWaveList[static_cast<std::size_t>(k)].count = 0;
    int remaining = total;
    // The first round gives each sub-wave one creep; later rounds add 0 to 2, capped by what
    // remains. For total 7 and n 3, round one leaves 4; draws of 2, 1 and 2 then add 2, 1 and 1,
    // ending at 3, 2 and 2.
    while (remaining >= 1) {
      for (int k = 0; k < n; ++k) {
        SubWave& sub = wave.subWaveList[static_cast<std::size_t>(k)];
        if (sub.count == 0) {
          if (remaining < 1) continue;
          sub.count = 1;
          remaining -= 1;
        } else {
          const int more = std::min(random.RangeInt(0, 3), remaining);
          sub.count += more;
          remaining -= more;
        }
      }
    }
  }

  float longest = 0.0f;
  for (int k = 0; k < n; ++k) {
    const SubWave& sub = wave.subWaveList[static_cast<std::size_t>(k)];
    // The speed test also keeps the division below from dividing by zero.
    if (sub.path && sub.overrideMoveSpd > 0.0f)
      longest = std::max(longest, sub.path->GetPathDistance(1) / sub.overrideMoveSpd);
  }
  // Needs the final counts. If spawning takes 10 seconds and the slowest walk is 60 units at speed
  // 3, so 20 seconds, the duration falls between 20 and 26.
  wave.duration = wave.CalculateSpawnDuration() + longest * random.Range(0.5f, 0.8f);

  for (const ProceduralVariable& rsc : rscSettingList)
    wave.rscGainList.push_back(static_cast<int>(rsc.GetValueAtWave(w, random)));
  return wave;
}

SubWave WaveGenerator::GenerateSubWave(int waveID, int subWaveID,
                                       const std::vector<const ProceduralUnitSetting*>& availableUnitList,
                                       platform::Random& random) const {
  SubWave sub;
  if (availableUnitList.empty()) return sub;
  const ProceduralUnitSetting& setting =
      *availableUnitList[static_cast<std::size_t>(random.RangeInt(0, static_cast<int>(availableUnitList.size())))];
  sub.unit = setting.unit;
  sub.unitC = setting.unitC;
  sub.overrideHP = setting.HP.GetValueAtWave(waveID, random);
  sub.overrideShield = setting.shield.GetValueAtWave(waveID, random);
  sub.overrideMoveSpd = setting.speed.GetValueAtWave(waveID, random);
  sub.interval = std::max(0.25f, setting.interval.GetValueAtWave(waveID, random));
  // Sub-wave 0 starts at once and sub-wave 2 waits 2 to 6 seconds. The draw happens for index 0
  // too, though its result is multiplied away.
  sub.delay = random.Range(1.0f, 3.0f) * static_cast<float>(subWaveID);
  return sub;
}

void WaveGenerator::DescribeFields(platform::FieldList<WaveGenerator>& f) {
  f.Add("similarSubWave", &WaveGenerator::similarSubWave, "every sub-wave of a wave uses the same creep kind");
  f.Add("subWaveCount", &WaveGenerator::subWaveCount, "sub-waves per wave");
  f.Add("unitCount", &WaveGenerator::unitCount, "creeps per wave, spread over its sub-waves");
  f.Add("pathList", &WaveGenerator::pathList, "paths the sub-waves spread over; empty: the default path");
  f.Add("utiliseAllPath", &WaveGenerator::utiliseAllPath, "every path gets at least one sub-wave");
  f.Add("rscSettingList", &WaveGenerator::rscSettingList, "reward per resource kind, by wave").OnePer("resource kinds", "the generator adds or drops rules to match the resource kinds");
  f.Add("unitSettingList", &WaveGenerator::unitSettingList, "the creep kinds it may use");
}

}  // namespace vessar
