// A build script (vessar-sim --build, vessar --build) read and played: when the first line of
// the input names a shipped scene, the rest is the script for it; otherwise the whole input is a
// script for the maze demo. Five seconds are played, so that the actions of the first seconds
// reach the build manager, the abilities and the perks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzPlay.h"
#include "platform/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vessar;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const fuzz::NamedInput input = fuzz::SplitFirstLine(text);
  platform::Resources::ClearMemoryFiles();
  platform::Resources::SetRoot(fuzz::AssetFolder());
  const bool named = platform::Resources::CheckName("Scenes/" + input.name).empty() &&
                     platform::Resources::Exists("Scenes/" + input.name);
  sim::SimOptions options;
  options.assets = fuzz::AssetFolder();
  options.scene = named ? input.name : "Vessar_Demo_Maze";
  options.build = (fuzz::FreshFolder() / "fuzz.build").string();
  fuzz::WriteFile(options.build, named ? input.body : text);
  options.seconds = 5.0;
  fuzz::PlayLevel(options, "");
  return 0;
}
