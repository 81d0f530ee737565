#pragma once
// Names the build that plays: the program (the build id its linker wrote into it, or else a hash
// of its bytes) and the content it plays (a 64-bit FNV-1a hash of every file under the resource
// folder, its path and its bytes), so that a level journal written by another program or over
// other content is recognised and refused rather than replayed into another game.
#include <filesystem>
#include <string>

namespace vessar::sim {

// "vessar-<program>-<content>"; `program` is the running executable (read only when it carries
// no build id), `assets` the resource folder.
std::string BuildIdentity(const std::filesystem::path& program, const std::filesystem::path& assets);
// The content's part alone: the same folder gives the same text, a changed byte, file or name
// another.
std::string ContentIdentity(const std::filesystem::path& assets);

}  // namespace vessar::sim
