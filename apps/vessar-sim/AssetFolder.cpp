/*
 * Answers with the first folder that exists beside the running executable, located through Linux's
 * /proc/self/exe link, unless the environment names one.
 */
#include "AssetFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef VESSAR_ASSETS_FROM_BIN
#define VESSAR_ASSETS_FROM_BIN "../share/vessar/assets"
#endif

namespace vessar::sim {

std::string DefaultAssetFolder() {
  namespace fs = std::filesystem;
  const char* env = std::getenv("VESSAR_ASSETS");
  // An empty variable counts as unset; a set one is returned as it stands.
  if (env && *env) return env;
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    for (const fs::path& folder : {program.parent_path() / VESSAR_ASSETS_FROM_BIN, program.parent_path() / "assets"}) {
      if (fs::is_directory(folder, error)) return folder.lexically_normal().string();
    }
  }
  return "assets";
}

}  // namespace vessar::sim
