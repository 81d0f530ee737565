// A database (towers, creeps, abilities, perks, resources, the damage table, first-person
// weapons): the first line of the input names the file it stands in for ("DB_Vessar/TowerDB"),
// the rest is its text. The maze demo is then played for three seconds by the player of
// fuzz/Play.build, so that the records are read at bring-up and used in play.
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
  if (!input.name.starts_with("DB_Vessar/") || !platform::Resources::CheckName(input.name).empty() ||
      !platform::Resources::Exists(input.name))
    return -1;
  fuzz::PlayMazeWithFile(input.name, input.body);
  return 0;
}
