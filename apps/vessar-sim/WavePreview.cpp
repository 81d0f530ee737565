/*
 * Brings a level up in an engine of its own, runs one frame of zero length and prints what its
 * waves will do. Log lines from the load and that frame are collected first, then joined with the
 * play check's findings, so they can be printed ahead of the listing. A failed load or a missing
 * spawner ends the run early; otherwise the paths come first, then the forecast waves, each passed
 * through the same wave printer.
 */
#include "WavePreview.h"

#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/ResourceManager.h"
#include "game/GameComponents.h"
#include "paths/PathTD.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneLoader.h"
#include "platform/SceneManager.h"
#include "waves/PlayCheck.h"
#include "waves/SpawnManager.h"
#include "waves/WaveForecast.h"

namespace vessar::sim {
namespace {

// Two decimals at most, and none that say nothing: 7.62, 18, 1.5.
std::string Num(float value) {
  // 18 goes from 18.00 to 18. and then 18. The point stops the loop, so the last zero of 10.00
  // that belongs to the number stays.
  std::string text = fmt::format("{:.2f}", value);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

// Amounts are matched to resources by index, and an index past the resource list prints as its
// number. "nothing" speaks of resources only: a wave with an empty list and one life reads
// "nothing, life +1".
std::string Reward(const Wave& wave) {
  const std::vector<Rsc>& kinds = ResourceManager::GetResourceList();
  std::string text;
  for (std::size_t i = 0; i < wave.rscGainList.size(); ++i) {
    const std::string name = i < kinds.size() ? kinds[i].name : fmt::format("#{} (no such resource)", i);
    text += fmt::format("{}{} {}", text.empty() ? "" : ", ", name, wave.rscGainList[i]);
  }
  // An empty list is a wave without a resource reward, not a wrong length.
  if (!wave.rscGainList.empty() && wave.rscGainList.size() != kinds.size()) text += " (wrong length: not paid)";
  if (text.empty()) text = "nothing";
  if (wave.lifeGain != 0) text += fmt::format(", life {:+d}", wave.lifeGain);
  if (wave.energyGain != 0) text += fmt::format(", energy {:+d}", wave.energyGain);
  return text;
}

void PrintWave(std::ostream& out, const WaveForecast& forecast, bool continuous) {
  const Wave& wave = forecast.wave;
  // Wave IDs count from 0, the printed waves from 1.
  out << fmt::format("wave {}: spawning {} s", forecast.waveID + 1, Num(wave.CalculateSpawnDuration()));
  if (continuous) out << fmt::format(", next wave after {} s", Num(wave.duration));
  out << fmt::format("; reward {}\n", Reward(wave));
  for (const SubWaveForecast& sub : forecast.subWaves) {
    // The count is still shown, so the gap in the wave is visible; the lines below read through
    // sub.unit and need it set.
    if (!sub.unit || !sub.creep) {
      out << fmt::format("  {} x (no creep template): spawns nothing\n", sub.count);
      continue;
    }
    std::string route = "no path";
    if (sub.path) {
      const float length = sub.path->GetPathDistance();
      // A path of 30 units at speed 4 takes 7.5 s. The test on speed keeps a standing creep from
      // dividing by zero.
      route = sub.speed > 0.0f ? fmt::format("{} ({:.1f} s to the end)", sub.path->object().name, length / sub.speed)
                               : fmt::format("{} (never arrives)", sub.path->object().name);
    }
    out << fmt::format("  {} x {}: HP {}, shield {}, speed {} on {}; first at {} s, then every {} s\n", sub.count,
                       sub.unit->name, Num(sub.hp), Num(sub.shield), Num(sub.speed), route, Num(sub.delay),
                       Num(sub.interval));
  }
}

}  // namespace

int WavePreview::Run(const SimOptions& options, int generated, std::ostream& out, std::ostream& err) {
  platform::Resources::SetRoot(options.assets);
  platform::RegisterEngineComponents();
  RegisterGameComponents();
  platform::Engine engine;
  engine.Seed(options.seed);
  std::vector<std::string> faults;
  std::vector<std::string> warnings;
  // The sink holds references to the two lists above, so it must be handed back before this
  // function returns. Info lines are dropped.
  auto previousSink = platform::Log::SetSink([&](platform::LogLevel level, std::string_view text) {
    if (level == platform::LogLevel::Error) faults.emplace_back(text);
    if (level == platform::LogLevel::Warning) warnings.emplace_back(text);
  });
  platform::SceneManager scenes(engine);
  const bool loaded = scenes.LoadNow(options.scene);
  if (loaded) engine.Frame(0.0f);  // first ticks: default paths found, generated waves made
  // Every return lies below this point. What the play check logs from here on no longer reaches
  // the lists; its findings come back as values instead.
  platform::Log::SetSink(std::move(previousSink));
  // The play check once more, now that every platform has its grid; its faults end the preview
  // with 2, and a finding also logged when the level started is said once.
  std::vector<std::string> playFaults;
  if (loaded)
    for (PlayFinding& finding : PlayCheck::Run(engine)) {
      // The text is compared before the next line moves it out. A fault that was also logged as a
      // warning leaves the warnings and is printed once, as a fault.
      std::erase(warnings, finding.text);
      (finding.fault ? playFaults : warnings).push_back(std::move(finding.text));
    }
  if (!loaded) {
    err << "vessar-sim: scene '" << options.scene << "' could not be loaded:\n";
    for (const std::string& line : faults) err << "  " << line << "\n";
    return kExitStartupFault;
  }
  // Warnings and play faults do not stop the listing; the waves are still printed after them.
  for (const std::string& line : warnings) out << "warning: " << line << "\n";
  for (const std::string& line : playFaults) out << "fault: " << line << "\n";
  SpawnManager* spawner = SpawnManager::Instance();
  if (!spawner) {
    err << "vessar-sim: scene '" << options.scene << "' has no SpawnManager: it spawns no waves\n";
    return kExitStartupFault;
  }

  out << "paths\n";
  for (PathTD* path : engine.All<PathTD>())
    out << fmt::format("  {}: {:.1f} units, {} waypoints{}\n", path->object().name, path->GetPathDistance(),
                       path->GetPathWPCount(), path->loop ? ", looping" : "");
  const bool continuous = spawner->spawnMode == SpawnMode::Continous;
  if (spawner->spawnLimit == SpawnLimit::Infinite) {
    out << fmt::format("waves: generated without end; the first {} for seed {}\n", generated, options.seed);
    // With no last wave, every wave shown has a next one, so in continuous mode each prints its
    // time to it.
    const std::vector<WaveForecast> waves = WaveForecast::Range(*spawner, 0, generated);
    for (const WaveForecast& wave : waves) PrintWave(out, wave, continuous);
    if (static_cast<int>(waves.size()) < generated) out << "the generator has no path: no wave\n";
  } else {
    out << fmt::format("waves: {}{}\n", spawner->waveList.size(),
                       spawner->procedurallyGenerateWave ? fmt::format(", generated for seed {}", options.seed) : "");
    const std::vector<WaveForecast> waves =
        WaveForecast::Range(*spawner, 0, static_cast<int>(spawner->waveList.size()));
    // The last wave has nothing after it: of 5 waves, the one with ID 4 leaves out the time to the
    // next.
    for (const WaveForecast& wave : waves) PrintWave(out, wave, continuous && wave.waveID + 1 < static_cast<int>(waves.size()));
  }
  return playFaults.empty() ? kExitOk : kExitStartupFault;
}

}  // namespace vessar::sim
