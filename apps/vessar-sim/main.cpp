// vessar-sim: plays a scene headless at full speed and prints what happened.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <system_error>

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

// The whole text must be the number: "nan", "inf", "-1" or "12x" would otherwise slip through
// (a seed of -1 wraps round to 18446744073709551615, and NaN seconds play nothing).
const CLI::Validator kSeconds(
    [](std::string& text) -> std::string {
      double value = 0.0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0.0)
        return "game seconds must be a number above 0, not '" + text + "'";
      return "";
    },
    "SECONDS>0");

const CLI::Validator kSeed(
    [](std::string& text) -> std::string {
      std::uint64_t value = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      if (error != std::errc() || end != text.data() + text.size())
        return "a seed is a whole number from 0 to 18446744073709551615, not '" + text + "'";
      return "";
    },
    "UINT64");

}  // namespace

int main(int argc, char** argv) {
  using namespace vessar::sim;
  SimOptions options;
  options.assets = DefaultAssets();

  CLI::App app{"vessar-sim: plays a scene headless, as fast as it can, and prints a report."};
  auto* scene = app.add_option("--scene", options.scene, "Scene to play: NAME is the file <assets>/Scenes/NAME.json");
  app.add_option("--assets", options.assets,
                 "Resource folder (a modder's own); default: $VESSAR_ASSETS, else " VESSAR_DEFAULT_ASSETS)
      ->capture_default_str();
  auto* seed = app.add_option("--seed", options.seed, "Seed of the game's random numbers; a seed replays a run exactly")
      ->check(kSeed)
      ->capture_default_str();
  app.add_option("--seconds", options.seconds, "Game seconds to play at most")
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
  app.add_option("--record", options.record, "Write the input given to FILE (an input log), for --replay");
  auto* replay = app.add_option("--replay", options.replay,
                                "Play the input log FILE: its scene, seed and input, for as many frames as it lasted");
  scene->excludes(replay);
  seed->excludes(replay);
  app.footer(
      "The run advances 1/60 s per frame and ends after --seconds of game time, when the game asks to stop\n"
      "(its game over), or when game time stands still for 600 frames (time scale 0). The report lists every\n"
      "log line and scene load with its game time, then a summary: frames, game seconds, objects created and\n"
      "destroyed, log lines by level, and why the run ended.\n"
      "Exit status: 0 when the run was played; 2 when the scene cannot be loaded (its faults are printed on\n"
      "stderr as file: /json/pointer: message) or the arguments are wrong.");

  try {
    app.parse(argc, argv);
    if (options.scene.empty() && options.replay.empty()) throw CLI::RequiredError("--scene");
  } catch (const CLI::ParseError& error) {
    const int code = app.exit(error);
    return code == 0 ? 0 : kExitStartupFault;
  }
  return RunSim(options, std::cout, std::cerr);
}
