// A template or other content file that a level loads (towers, creeps, shoot objects, effects,
// interface prefabs, icons, sound clips, adverts): the first line of the input names the shipped
// file it stands in for ("Towers/Cannon"), the rest is its text. The maze demo is then played
// for three seconds by a player who researches, builds every tower kind, calls the first wave,
// upgrades, sells and fires both abilities (fuzz/Play.build), so that the file is loaded, cloned,
// spawned and played, not only parsed.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzPlay.h"
#include "platform/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vessar;
  const fuzz::NamedInput input = fuzz::SplitFirstLine({reinterpret_cast<const char*>(data), size});
  platform::Resources::ClearMemoryFiles();
  platform::Resources::SetRoot(fuzz::AssetFolder());
  // Only a file the game ships: the other names would load nothing. Scenes and databases have
  // targets of their own.
  if (!platform::Resources::CheckName(input.name).empty() || !platform::Resources::Exists(input.name) ||
      input.name.starts_with("Scenes/") || input.name.starts_with("DB_Vessar/"))
    return -1;
  fuzz::PlayMazeWithFile(input.name, input.body);
  return 0;
}
