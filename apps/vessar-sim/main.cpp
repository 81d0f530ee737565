// vessar-sim: plays a scene headless at full speed and prints what happened.
#include <cstdlib>
#include <iostream>

#include <CLI/CLI.hpp>

#include "SimRun.h"

#ifndef VESSAR_DEFAULT_ASSETS
#define VESSAR_DEFAULT_ASSETS "assets"
#endif

namespace {

std::string DefaultAssets() {
  const char* env = std::getenv("VESSAR_ASSETS");
  return env && *env ? env : VESSAR_DEFAULT_ASSETS;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vessar::sim;
  SimOptions options;
  options.assets = DefaultAssets();

  CLI::App app{"vessar-sim: plays a scene headless, as fast as it can, and prints a report."};
  app.add_option("--scene", options.scene, "Scene to play: NAME is the file <assets>/Scenes/NAME.json")
      ->required();
  app.add_option("--assets", options.assets,
                 "Resource folder (a modder's own); default: $VESSAR_ASSETS, else " VESSAR_DEFAULT_ASSETS)
      ->capture_default_str();
  app.add_option("--seed", options.seed, "Seed of the game's random numbers; a seed replays a run exactly")
      ->capture_default_str();
  app.add_option("--seconds", options.seconds, "Game seconds to play at most")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  app.add_flag("--floating-texts", options.floatingTexts,
               "Listen to floating combat numbers as the desktop game does and count them in the summary");
  app.add_option("--report", options.report, "Report format: text (one line per event) or json (one document)")
      ->check(CLI::IsMember({"text", "json"}))
      ->capture_default_str();
  app.footer(
      "The run advances 1/60 s per frame and ends after --seconds of game time, when the game asks to stop\n"
      "(its game over), or when game time stands still for 600 frames (time scale 0). The report lists every\n"
      "log line and scene load with its game time, then a summary: frames, game seconds, objects created and\n"
      "destroyed, log lines by level, and why the run ended.\n"
      "Exit status: 0 when the run was played; 2 when the scene cannot be loaded (its faults are printed on\n"
      "stderr as file: /json/pointer: message) or the arguments are wrong.");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int code = app.exit(error);
    return code == 0 ? 0 : kExitStartupFault;
  }
  return RunSim(options, std::cout, std::cerr);
}
