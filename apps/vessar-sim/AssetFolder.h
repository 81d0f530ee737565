#pragma once
// Where a program finds its resource folder when no --assets is given: $VESSAR_ASSETS, else the
// folder that lies where the program lies, so that an installed or moved build needs nothing set.
#include <string>

namespace vessar::sim {

// $VESSAR_ASSETS; else <program's folder>/<VESSAR_ASSETS_FROM_BIN> (installed:
// <prefix>/share/vessar/assets); else <program's folder>/assets (a build folder, where the build
// links the source's assets); else "assets" in the working folder.
std::string DefaultAssetFolder();

}  // namespace vessar::sim
