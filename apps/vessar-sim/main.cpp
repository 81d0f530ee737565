// vessar-sim: plays a scene headless at full speed and prints what happened.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include <CLI/CLI.hpp>

#include "Arguments.h"
#include "AssetFolder.h"
#include "AutoPlayer.h"
#include "BalanceRun.h"
#include "ComponentListing.h"
#include "ContentValidator.h"
#include "SimRun.h"
#include "WavePreview.h"
#include "game/GameComponents.h"
#include "platform/ContentSchema.h"
#include "platform/EngineComponents.h"
#include "platform/FieldRegistry.h"

namespace {

const CLI::Validator kSeconds(vessar::sim::CheckSeconds, "0<SECONDS<=1000000");
const CLI::Validator kSeed(vessar::sim::CheckSeed, "UINT64");

}  // namespace

int main(int argc, char** argv) {
  using namespace vessar::sim;
  SimOptions options;
  options.assets = DefaultAssetFolder();
  bool validate = false;
  std::vector<std::string> validateScenes;
  std::string listType;
  std::string schemaFile;
  bool waves = false;
  int waveCount = 10;
  std::string seeds;
  int threads = 0;
  std::string chart;

  CLI::App app{"vessar-sim: plays a scene headless, as fast as it can, and prints a report; or checks content."};
  auto* scene = app.add_option("--scene", options.scene, "Scene to play: NAME is the file <assets>/Scenes/NAME.json");
  app.add_option("--assets", options.assets,
                 "Resource folder (a modder's own); default: $VESSAR_ASSETS, else the assets beside the program")
      ->capture_default_str();
  auto* seed = app.add_option("--seed", options.seed, "Seed of the game's random numbers; a seed replays a run exactly")
      ->check(kSeed)
      ->capture_default_str();
  auto* seconds = app.add_option("--seconds", options.seconds, "Game seconds to play at most (a replay: its log's length)")
      ->check(kSeconds)
      ->capture_default_str();
  app.add_option("--speed", options.speed, "Logic frames per displayed frame: 1, 2, 5, 10 or 20 (the play is the same)")
      ->check(CLI::IsMember({1, 2, 5, 10, 20}))
      ->capture_default_str();
  app.add_flag("--floating-texts", options.floatingTexts,
               "Listen to floating combat numbers as the desktop game does and count them in the summary");
  app.add_option("--report", options.report, "Report format: text (one line per event) or json (one document)")
      ->check(CLI::IsMember({"text", "json"}))
      ->capture_default_str();
  app.add_option("--build", options.build,
                 "Play the build script FILE: lines '<seconds> build <tower> <x> <z>', '<seconds> sell <x> <z>', "
                 "'<seconds> upgrade <x> <z>', '<seconds> next-wave', '<seconds> ability <N> at <x>,<z>', "
                 "'<seconds> buy perk <N>'");
  app.add_option("--save-dir", options.saveDir,
                 "Keep the game's saved progress and settings in DIR/store.db (default: in memory, never saved)");
  app.add_option("--record", options.record,
                 "Write the input given to FILE (an input log) as play goes, for --replay");
  auto* replay = app.add_option("--replay", options.replay,
                                "Play the input log FILE: its scene, seed and input, for as many frames as it lasted");
  scene->excludes(replay);
  seed->excludes(replay);
  CLI::Option* validateFlag = app.add_flag(
      "--validate", validate,
      "Load the scenes named after it (or every scene of Scenes/ and every other file), print every fault and "
      "warning once, and exit 0 (no fault) or 2");
  app.add_option("scenes", validateScenes, "Scenes for --validate");
  CLI::Option* listOption =
      app.add_option("--list-components", listType,
                     "List every component and record type (or only TYPE) with each field's type, default and meaning")
          ->expected(0, 1);
  CLI::Option* schemaOption =
      app.add_option("--schema", schemaFile, "Write a JSON Schema of every kind of content file (scenes, templates, lists, clips, icons, adverts) to FILE, for editors");
  CLI::Option* wavesFlag = app.add_flag(
      "--waves", waves,
      "Dry run of --scene's waves: paths, what spawns per wave, travel times and rewards; nothing is played");
  app.add_option("--wave-count", waveCount, "Generated waves that --waves shows for an endless level")
      ->check(CLI::Range(1, 1000))
      ->capture_default_str();
  // The automatic player and the balance run of many seeds.
  auto* autoplay = app.add_option("--autoplay", options.autoplay,
                                  "Let the automatic player play (docs/autoplay.md): POLICY default, or nothing")
                       ->expected(0, 1)
                       ->default_str("default")
                       ->check(CLI::IsMember(AutoPlayer::Policies()));
  app.add_option("--record-build", options.recordBuild,
                 "Write what --autoplay plays to FILE as a build script (--build FILE plays it again)")
      ->needs(autoplay);
  auto* seedRange = app.add_option("--seeds", seeds,
                                   "Balance run: play the scene once per seed of A..B on all cores and report win rate, "
                                   "life, resources per wave, losses and damage by tower kind (--report text|json)");
  app.add_option("--threads", threads, "Threads of the balance run (default: one per core)")
      ->check(CLI::Range(1, 1024))
      ->needs(seedRange);
  app.add_option("--chart", chart, "Draw the balance run's chart to FILE (PNG)")
      ->check(CLI::Validator(CheckFolderOf, "FILE"))
      ->needs(seedRange);
  app.add_option("--soak", options.soakWaves,
                 "Soak: report memory (peak and current resident set, objects alive) at every wave's start and "
                 "end when wave WAVES + 1 starts")
      ->check(CLI::Range(1, 100000));
  autoplay->excludes(replay)->excludes("--build");
  seedRange->excludes(replay)->excludes(seed)->excludes("--record");
  validateFlag->excludes(listOption)->excludes(schemaOption)->excludes(wavesFlag);
  listOption->excludes(schemaOption)->excludes(wavesFlag);
  schemaOption->excludes(wavesFlag);
  app.footer(
      "The run advances 1/60 s per frame and ends after --seconds of game time, when the game asks to stop\n"
      "(its game over), or when game time stands still for 600 frames (time scale 0); a replayed log plays\n"
      "through its pauses to its end. The report lists every log line and scene load with its game time as\n"
      "they happen, then a summary: frames, game seconds, objects created and destroyed, log lines by level,\n"
      "and why the run ended.\n"
      "Exit status: 0 when the run was played or the content is sound; 2 when the scene cannot be loaded or\n"
      "content has faults (printed as file: /json/pointer: message), or the arguments are wrong; 4 when the\n"
      "input log of --record could not be written (a full disk): the log holds only what was written.");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int code = app.exit(error);
    return code == 0 ? 0 : kExitStartupFault;
  }
  if (!validateScenes.empty() && !validate) {
    std::cerr << "vessar-sim: scene names without an option are for --validate; play one with --scene NAME\n";
    return kExitStartupFault;
  }
  if (validate) {
    if (!options.scene.empty()) validateScenes.insert(validateScenes.begin(), options.scene);
    return ContentValidator::Run(options.assets, validateScenes, std::cout);
  }
  if (listOption->count() > 0) return ComponentListing::Run(listType, std::cout, std::cerr);
  if (schemaOption->count() > 0) {
    vessar::platform::RegisterEngineComponents();
    vessar::RegisterGameComponents();
    std::ofstream file(schemaFile);
    file << vessar::platform::ContentSchema::Build(vessar::platform::FieldRegistry::Global()).dump(2) << "\n";
    if (!file) {
      std::cerr << "vessar-sim: --schema: cannot write '" << schemaFile << "'\n";
      return kExitStartupFault;
    }
    return kExitOk;
  }
  if (options.scene.empty() && options.replay.empty()) {
    std::cerr << "vessar-sim: --scene NAME is required (or --replay, --validate, --list-components, --schema)\n"
              << "Run with --help for more information.\n";
    return kExitStartupFault;
  }
  if (waves) return WavePreview::Run(options, waveCount, std::cout, std::cerr);
  if (autoplay->count() > 0 && options.autoplay.empty()) options.autoplay = "default";
  if (!seeds.empty()) return BalanceRun::Run(options, seeds, threads, chart, std::cout, std::cerr);
  // A log plays for as many frames as it lasted, unless a limit is asked for.
  if (!options.replay.empty() && seconds->count() == 0) options.seconds = std::numeric_limits<double>::infinity();
  return RunSim(options, std::cout, std::cerr);
}
