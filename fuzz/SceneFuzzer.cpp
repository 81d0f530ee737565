// A scene file through the whole level bring-up: loaded over the shipped assets as the scene
// "Fuzz", every bring-up step run, then a second of play and the summary, as vessar-sim --scene
// plays it. A crash, a sanitizer report or a parser exception is a bug; any fault of the file
// must be a message.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzPlay.h"
#include "platform/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vessar;
  platform::Resources::ClearMemoryFiles();
  platform::Resources::SetMemoryFile("Scenes/Fuzz", std::string(reinterpret_cast<const char*>(data), size));
  sim::SimOptions options;
  options.assets = fuzz::AssetFolder();
  options.scene = "Fuzz";
  options.seconds = 1.0;
  fuzz::PlayLevel(options, platform::Resources::FileLabel("Scenes/Fuzz"));
  return 0;
}
