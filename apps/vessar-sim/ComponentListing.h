#pragma once
// `vessar-sim --list-components [TYPE]`: every registered component and record type with each
// field's name, type, default and meaning, and the checks its value must pass.
#include <iosfwd>
#include <string>

namespace vessar::sim {

class ComponentListing {
 public:
  // `type` empty: every type. An unknown type is reported on `err` (with a suggestion); exit 2.
  static int Run(const std::string& type, std::ostream& out, std::ostream& err);
};

}  // namespace vessar::sim
