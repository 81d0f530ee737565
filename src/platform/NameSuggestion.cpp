/*
 * Compares a name with the known ones by case-blind edit distance and words the closest as a hint,
 * or returns an empty string when none is near enough.
 */
#include "platform/NameSuggestion.h"

#include <algorithm>
#include <cctype>

namespace vessar::platform {

std::size_t NameSuggestion::Distance(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  // Optimal string alignment: three rows of the table are enough for the swap of neighbours.
  std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const bool same = lower(a[i - 1]) == lower(b[j - 1]);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
      // A swap counts as one edit on top of the row two up: "seped" against "speed" gives 1, where
      // substitutions alone would give 2.
      if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
        current[j] = std::min(current[j], before[j - 2] + 1);
    }
    // After both swaps `previous` holds the row just finished, and `current` the oldest, free to
    // be overwritten.
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return previous[b.size()];
}

std::string NameSuggestion::Nearest(std::string_view name, const std::vector<std::string_view>& known) {
  const std::size_t limit = std::clamp<std::size_t>(name.size() / 3, 1, 3);
  std::string_view best;
  // One past the limit, so the strict comparison accepts exactly `limit` edits and the earlier
  // candidate wins a tie.
  std::size_t bestDistance = limit + 1;
  for (std::string_view candidate : known) {
    if (candidate == name) continue;
    const std::size_t d = Distance(name, candidate);
    if (d < bestDistance) {
      best = candidate;
      bestDistance = d;
    }
  }
  return std::string(best);
}

std::string NameSuggestion::DidYouMean(std::string_view name, const std::vector<std::string_view>& known) {
  const std::string nearest = Nearest(name, known);
  return nearest.empty() ? std::string() : " (did you mean '" + nearest + "'?)";
}

}  // namespace vessar::platform
