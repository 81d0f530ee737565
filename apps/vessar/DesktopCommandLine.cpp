/*
 * Fills the desktop game's defaults, binds them to command-line options, then parses over them.
 * Checks run during the parse, so a bad value ends in the same error path as an unknown option.
 * The result either has play set and complete options, or carries an exit code and the text to
 * print.
 */
#include "DesktopCommandLine.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <sstream>
#include <system_error>

#include <CLI/CLI.hpp>

#include "Arguments.h"
#include "AssetFolder.h"

namespace vessar::app {
namespace {

// "1280x720" into width and height; false unless both are 16 to 16384 pixels.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  // Splits at the first 'x': in "1280x720" it is at index 4, so the width is read from "1280" and
  // the height from "720".
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  const char* end = text.data() + text.size();
  const auto w = std::from_chars(text.data(), text.data() + x, width);
  const auto h = std::from_chars(text.data() + x + 1, end, height);
  // Each number must use up its whole part, so "1280x720p" fails at the 'p' and "1280 x720" at the
  // space. A value too large for int fails through ec.
  return w.ec == std::errc() && w.ptr == text.data() + x && h.ec == std::errc() && h.ptr == end && width >= 16 &&
         height >= 16 && width <= 16384 && height <= 16384;
}

// "--frames 0" says what it wants in words, not as a range of doubles.
std::string CheckPictures(const std::string& text) {
  std::int64_t value = 0;
  // Parsing stops at the first character that is no digit, so "2.5" leaves end at the '.' and is
  // refused. An empty return string tells CLI11 the value is accepted.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1)
    return "the number of pictures is a whole number from 1 up, not '" + text + "'";
  return "";
}

}  // namespace

DesktopCommandLine ParseDesktopCommandLine(int argc, const char* const* argv) {
  DesktopCommandLine line;
  // A reference into line, so whatever the parser writes through it is in the returned object.
  DesktopOptions& options = line.options;
  // These defaults must be set before the options are added: capture_default_str copies the
  // current value into the help text at that moment.
  options.run.program = "vessar";
  options.run.assets = sim::DefaultAssetFolder();
  options.run.scene = "Vessar_Menu";
  // Infinity means no time limit, and a finite value also makes DesktopGame treat the run as
  // scripted, which by default keeps no journal. The check on --seconds sees only values given by
  // the user, not this default.
  options.run.seconds = std::numeric_limits<double>::infinity();
  options.run.report = "none";
  options.run.endWhenTimeStands = false;
  options.run.endAtResult = false;
  options.run.playerStore = true;  // progress and settings in the player's data folder
  std::string windowSize = "1280x720";

  CLI::App cli{"vessar: the desktop game. Plays a scene in a window."};
  auto* scene = cli.add_option("--scene", options.run.scene, "Scene to play: NAME is the file <assets>/Scenes/NAME.json")
                    ->capture_default_str();
  cli.add_option("--assets", options.run.assets,
                 "Resource folder (a modder's own); default: $VESSAR_ASSETS, else the assets beside the program")
      ->capture_default_str();
  auto* seed = cli.add_option("--seed", options.run.seed, "Seed of the game's random numbers")
                   ->check(CLI::Validator(sim::CheckSeed, "UINT64"))
                   ->capture_default_str();
  cli.add_option("--window", windowSize, "Window size WxH in pixels")
      ->check(CLI::Validator(
          [](std::string& value) {
            // Scratch variables: this call only validates, and the size is stored after the parse.
            int w = 0, h = 0;
            return ParseWindowSize(value, w, h) ? "" : "expected WxH of 16-16384 pixels each, e.g. 1280x720";
          },
          "WxH"))
      ->capture_default_str();
  cli.add_flag("--fullscreen", options.window.fullscreen, "Fill the screen");
  cli.add_flag("--debug-overlay", options.debugOverlay, "Start with the debug overlay shown (F1 toggles it)");
  auto* shot = cli.add_option("--screenshot", options.screenshot, "Write a PNG of the picture at --after, then end")
                   ->check(CLI::Validator(sim::CheckFolderOf, "FILE"));
  // needs(shot) makes --after without --screenshot a parse error, as the time has no meaning
  // without a picture to take.
  cli.add_option("--after", options.after, "Game seconds before the screenshot")
      ->check(CLI::NonNegativeNumber)
      ->needs(shot)
      ->capture_default_str();
  // The field's default of 0 means no limit, which is why an explicit 0 is refused and leaving the
  // option out is the way to play on.
  cli.add_option("--frames", options.pictures, "End after N pictures (frames drawn)")
      ->check(CLI::Validator(CheckPictures, "N>=1"));
  cli.add_option("--seconds", options.run.seconds, "End after this many game seconds")
      ->check(CLI::Validator(sim::CheckSeconds, "0<SECONDS<=1000000"));
  cli.add_option("--speed", options.run.speed, "Logic frames per picture to start with: 1, 2, 5, 10 or 20 (as the HUD's speed button)")
      ->check(CLI::IsMember({1, 2, 5, 10, 20}))
      ->capture_default_str();
  cli.add_option("--build", options.run.build,
                 "Play the build script FILE as vessar-sim --build does: the player's builds at set game times");
  cli.add_option("--record", options.run.record, "Write the input given to FILE (an input log), for --replay");
  auto* replay = cli.add_option("--replay", options.run.replay,
                                "Play the input log FILE: its scene, seed and input, for as many frames as it lasted");
  // An input log brings its own scene and seed, so giving either beside --replay is a parse error.
  // The defaults set above do not count as given.
  scene->excludes(replay);
  seed->excludes(replay);
  cli.add_flag("--journal", options.journal,
               "Keep the level journal and offer to resume, also in a run scripted by --replay, --screenshot, --frames, "
               "--seconds or --build");
  cli.add_option("--report", options.run.report,
                 "Print the run's report at the end, as vessar-sim does: text, json, or none")
      ->check(CLI::IsMember({"text", "json", "none"}))
      ->capture_default_str();
  cli.footer(
      "The game advances in logic frames of 1/60 s, as many per picture as real time owes (at most 5), so a\n"
      "seed and an input log (--record, --replay) play the same game here and in vessar-sim.\n"
      "Exit status: 0 played; 2 the arguments, the scene or the input log are wrong; 3 no display or no OpenGL 3.3;\n"
      "4 the input log of --record could not be written (a full disk): the log holds only what was written.");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    std::ostringstream out, err;
    // Asking for help also arrives here as an exception. CLI11's exit writes help to out and
    // returns 0, or writes the error to err and returns its own nonzero code, which is folded into
    // the start-up fault status. play is still false, so main prints both texts and ends.
    const int code = cli.exit(error, out, err);
    line.exitCode = code == 0 ? 0 : sim::kExitStartupFault;
    line.out = out.str();
    line.err = err.str();
    return line;
  }
  // The result can be ignored: the text is either the valid default or has already passed the same
  // function as a check.
  ParseWindowSize(windowSize, options.window.width, options.window.height);
  line.play = true;
  return line;
}

}  // namespace vessar::app
