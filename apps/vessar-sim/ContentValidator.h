#pragma once
// `vessar-sim --validate`: loads scenes and every template they reach without playing them,
// and prints each fault and warning once, as "file: /json/pointer: message".
#include <iosfwd>
#include <string>
#include <vector>

namespace vessar::sim {

class ContentValidator {
 public:
  // `scenes` empty: every scene of Scenes/, and every other template file of the folder.
  // Returns 0 when nothing has a fault (warnings allowed), 2 otherwise.
  static int Run(const std::string& assets, const std::vector<std::string>& scenes, std::ostream& out);
};

}  // namespace vessar::sim
