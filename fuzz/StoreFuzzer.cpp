// The key-value store file that keeps the player's progress and settings (store.db): opened as
// whatever bytes it holds, then written to and opened again. Damage must never crash the game,
// and nothing the store could read may be lost by the write that follows: the second opening
// finds exactly what the first one read, plus the new key.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <filesystem>
#include <string_view>

#include "FuzzPlay.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vessar::platform;
  const std::filesystem::path file = vessar::fuzz::FreshFolder() / "store.db";
  vessar::fuzz::WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
  LogCapture quiet;  // a damaged file is said in an error line: expected here
  KeyValueStore::Entries expected;
  {
    SqliteKeyValueStore store(file);
    // The folder is writable: damage is set aside and a fresh file started, never memory only.
    if (!store.IsPersistent()) {
      std::string said;
      for (const LogLine& line : quiet.lines()) said += " " + line.text;
      vessar::fuzz::Fail("the store fell back to memory:" + said);
    }
    for (const auto& [key, value] : store.List(""))
      if (key != "fuzz.added") expected.emplace_back(key, value);
    store.SetInt("fuzz.added", 7);
  }
  expected.emplace_back("fuzz.added", 7);
  std::sort(expected.begin(), expected.end());
  SqliteKeyValueStore again(file);
  if (again.List("") != expected) {
    std::string what = "the store reopened holds other entries than it was left with:";
    for (const auto& [key, value] : again.List("")) what += " " + key + "=" + std::to_string(value);
    vessar::fuzz::Fail(what + "; expected" + [&] {
      std::string list;
      for (const auto& [key, value] : expected) list += " " + key + "=" + std::to_string(value);
      return list;
    }());
  }
  return 0;
}
