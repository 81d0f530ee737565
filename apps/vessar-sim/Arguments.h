#pragma once
// The checks of command-line values that both programs take (--seed, --seconds, a file to
// write): each returns why a text is refused, or "" when it is fine, so that the desktop game
// refuses exactly what the headless runner refuses.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace vessar::sim {

// A million game seconds is 60 million frames: more would never end for a level that does not.
inline constexpr double kMostSeconds = 1e6;

// The whole text must be the number: "nan", "inf", "-1" or "12x" would otherwise slip through
// (NaN seconds play nothing).
inline std::string CheckSeconds(const std::string& text) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0.0)
    return "game seconds must be a number above 0, not '" + text + "'";
  if (value > kMostSeconds) return "game seconds must be at most 1000000, not '" + text + "'";
  return "";
}

// A seed of -1 would wrap round to 18446744073709551615, "0x10" would be 0 and "12abc" 12.
inline std::string CheckSeed(const std::string& text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    return "a seed is a whole number from 0 to 18446744073709551615, not '" + text + "'";
  return "";
}

// A file the program writes later (a screenshot at the end of play) must have a folder to go
// into: said at start, not after the game was played.
inline std::string CheckFolderOf(const std::string& file) {
  const std::filesystem::path folder = std::filesystem::path(file).parent_path();
  std::error_code error;
  if (!folder.empty() && !std::filesystem::is_directory(folder, error))
    return "the folder '" + folder.string() + "' does not exist";
  return "";
}

}  // namespace vessar::sim
