#pragma once
// Names the build that plays: the program's own bytes and the content it plays, each as a 64-bit
// FNV-1a hash, so that a level journal written by another program or over other content is
// recognised and refused rather than replayed into another game.
#include <filesystem>
#include <string>

namespace vessar::app {

// "vessar-<program hash>-<content hash>"; `program` is the running executable, `assets` the
// resource folder (every file under it, in path order, its path and bytes).
std::string BuildIdentity(const std::filesystem::path& program, const std::filesystem::path& assets);

}  // namespace vessar::app
