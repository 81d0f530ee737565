// An input log (vessar --record, vessar-sim --replay; the desktop game's resume journal is written
// in the same format): read, written back and read again, which must give the same log, and then
// replayed for at most two seconds of its scene. A log that is refused must say why.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "FuzzPlay.h"
#include "platform/InputLog.h"
#include "platform/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vessar;
  const std::string text(reinterpret_cast<const char*>(data), size);
  platform::InputLog log;
  std::string error;
  {
    std::istringstream in(text);
    if (!log.Read(in, "fuzz.log", error)) {
      if (!error.starts_with("fuzz.log:")) fuzz::Fail("a refused log without a reason: " + error);
      return 0;
    }
  }
  // A recording is written as Write writes it: what it reads must survive another round, or a
  // replay of a replay would play another game. (A log that names no scene cannot be written
  // back: its scene line would be empty.)
  if (!log.scene.empty()) {
    std::ostringstream out;
    log.Write(out);
    platform::InputLog again;
    std::istringstream in(out.str());
    if (!again.Read(in, "again.log", error)) fuzz::Fail("the log written back is refused: " + error);
    std::ostringstream twice;
    again.Write(twice);
    if (again.scene != log.scene || again.seed != log.seed || again.build != log.build ||
        again.events != log.events || again.endFrame != log.endFrame || again.cut || twice.str() != out.str())
      fuzz::Fail("the log written back reads as another log:\n" + out.str() + "---\n" + twice.str());
  }

  platform::Resources::ClearMemoryFiles();
  sim::SimOptions options;
  options.assets = fuzz::AssetFolder();
  options.replay = (fuzz::FreshFolder() / "fuzz.log").string();
  fuzz::WriteFile(options.replay, text);
  options.seconds = 2.0;
  fuzz::PlayLevel(options, "");
  return 0;
}
