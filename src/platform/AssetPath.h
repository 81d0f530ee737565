#pragma once
// A named asset that the front end loads (sprite, sound clip, mesh, material); headless runs keep
// only the name. An empty path means none.
#include <string>

namespace vessar::platform {

struct AssetPath {
  std::string path;
  bool empty() const { return path.empty(); }
  friend bool operator==(const AssetPath&, const AssetPath&) = default;
};

}  // namespace vessar::platform
