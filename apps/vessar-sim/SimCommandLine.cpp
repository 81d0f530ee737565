/*
 * Turns the program's arguments into a SimCommandLine: either an action with its options, or an
 * exit code with the text to print. CLI11 checks single values and which options exclude each
 * other; the code after the parse handles what depends on several options together and picks the
 * action. Nothing is printed or run here, which leaves both to the caller.
 */
#include "SimCommandLine.h"

#include <limits>
#include <sstream>

#include <CLI/CLI.hpp>

#include "Arguments.h"
#include "AssetFolder.h"

namespace vessar::sim {

SimCommandLine ParseSimCommandLine(int argc, const char* const* argv) {
  SimCommandLine line;
  // A reference into the result, so the parser writes straight into what is returned.
  SimOptions& options = line.options;
  // Must be set before the options are declared: capture_default_str records the value at that
  // moment for the help text.
  options.assets = DefaultAssetFolder();
  bool validate = false;
  bool waves = false;
  const CLI::Validator secondsCheck(CheckSeconds, "0<SECONDS<=1000000");
  const CLI::Validator seedCheck(CheckSeed, "UINT64");

  CLI::App app{"vessar-sim: plays a scene headless, as fast as it can, and prints a report; or checks content."};
  auto* scene = app.add_option("--scene", options.scene, "Scene to play: NAME is the file <assets>/Scenes/NAME.json");
  app.add_option("--assets", options.assets,
                 "Resource folder (a modder's own); default: $VESSAR_ASSETS, else the assets beside the program")
      ->capture_default_str();
  auto* seed = app.add_option("--seed", options.seed, "Seed of the game's random numbers; a seed replays a run exactly")
      ->check(seedCheck)
      ->capture_default_str();
  auto* seconds = app.add_option("--seconds", options.seconds, "Game seconds to play at most (a replay: its log's length)")
      ->check(secondsCheck)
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
  // A log brings its own scene and seed, so naming either beside --replay is a parse error.
  scene->excludes(replay);
  seed->excludes(replay);
  CLI::Option* validateFlag = app.add_flag(
      "--validate", validate,
      "Load the scenes named after it (or every scene of Scenes/ and every other file), print every fault and "
      "warning once, and exit 0 (no fault) or 2");
  app.add_option("scenes", line.validateScenes, "Scenes for --validate");
  // Takes zero or one value, so the option may stand alone. An empty listType therefore does not
  // tell whether it was given; count() does.
  CLI::Option* listOption =
      app.add_option("--list-components", line.listType,
                     "List every component and record type (or only TYPE) with each field's type, default and meaning")
          ->expected(0, 1);
  CLI::Option* schemaOption =
      app.add_option("--schema", line.schemaFile, "Write a JSON Schema of every kind of content file (scenes, templates, lists, clips, icons, adverts) to FILE, for editors");
  CLI::Option* wavesFlag = app.add_flag(
      "--waves", waves,
      "Dry run of --scene's waves: paths, what spawns per wave, travel times and rewards; nothing is played");
  app.add_option("--wave-count", line.waveCount, "Generated waves that --waves shows for an endless level")
      ->check(CLI::Range(1, 1000))
      ->capture_default_str();
  // These three statements bar all six pairs of the four modes, as each excludes call returns the
  // option it was called on. The order in which the modes are tested below thus never decides
  // between two of them.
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
    // CLI11 also throws for --help, with exit code 0. Its exit() writes the message into these
    // streams instead of the console, and its various error codes are folded into
    // kExitStartupFault.
    std::ostringstream out, err;
    const int code = app.exit(error, out, err);
    line.exitCode = code == 0 ? kExitOk : kExitStartupFault;
    line.out = out.str();
    line.err = err.str();
    return line;
  }
  // The positional names are accepted by the parser in any mode, so a bare `vessar-sim NAME` has
  // to be refused here.
  if (!line.validateScenes.empty() && !validate) {
    line.exitCode = kExitStartupFault;
    line.err = "vessar-sim: scene names without an option are for --validate; play one with --scene NAME\n";
    return line;
  }
  if (validate) {
    // With --validate, --scene adds to the list instead of playing: `--validate B --scene A`
    // checks A, then B.
    if (!options.scene.empty()) line.validateScenes.insert(line.validateScenes.begin(), options.scene);
    line.action = SimAction::Validate;
    return line;
  }
  if (listOption->count() > 0) {
    line.action = SimAction::ListComponents;
    return line;
  }
  if (schemaOption->count() > 0) {
    line.action = SimAction::WriteSchema;
    return line;
  }
  // Tested only after the modes that need no scene have returned. Since --scene and --replay
  // exclude each other, a run that gets past this has exactly one of them non-empty.
  if (options.scene.empty() && options.replay.empty()) {
    line.exitCode = kExitStartupFault;
    line.err =
        "vessar-sim: --scene NAME is required (or --replay, --validate, --list-components, --schema)\n"
        "Run with --help for more information.\n";
    return line;
  }
  if (waves) {
    line.action = SimAction::Waves;
    return line;
  }
  // A log plays for as many frames as it lasted, unless a limit is asked for.
  if (!options.replay.empty() && seconds->count() == 0) options.seconds = std::numeric_limits<double>::infinity();
  // What is left is a plain run. For a replay without --seconds the limit is now infinite, so the
  // default length cannot cut the log short; an explicit --seconds still applies.
  line.action = SimAction::Play;
  return line;
}

}  // namespace vessar::sim
