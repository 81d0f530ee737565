#pragma once
// "Did you mean" for a misspelt name: the known name nearest by edit distance, when it is near
// enough to be a slip of the keyboard rather than another word.
#include <string>
#include <string_view>
#include <vector>

namespace vessar::platform {

class NameSuggestion {
 public:
  // Insertions, deletions, substitutions and swaps of neighbours, ignoring letter case.
  static std::size_t Distance(std::string_view a, std::string_view b);
  // The nearest of `known`, or "" when none is within a third of the name's length (at least 1,
  // at most 3 edits).
  static std::string Nearest(std::string_view name, const std::vector<std::string_view>& known);
  // " (did you mean 'moveSpeed'?)", or "" when there is nothing to suggest.
  static std::string DidYouMean(std::string_view name, const std::vector<std::string_view>& known);
};

}  // namespace vessar::platform
