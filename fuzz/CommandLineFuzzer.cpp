// The command lines of both programs: the input is the arguments, one a line, read by
// vessar-sim's and the desktop game's parsers (which do nothing but read). Each must either give
// what to do, with nothing to say, or an exit of 0 (help) or 2 with the words for it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzPlay.h"
#include "SimCommandLine.h"
#ifdef VESSAR_FUZZ_DESKTOP
#include "DesktopCommandLine.h"
#endif

namespace {

void CheckExit(int exitCode, const std::string& out, const std::string& err) {
  if (exitCode == 0 ? out.empty() : exitCode != 2 || err.empty())
    vessar::fuzz::Fail("an exit " + std::to_string(exitCode) + " with out  + out +  and err  + err + ");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vessar;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> words{"vessar-sim"};
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    words.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (!text.empty() && text.back() == '\n') words.pop_back();  // a last line break ends the last argument
  if (text.empty()) words.pop_back();
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  const int argc = static_cast<int>(argv.size());

  const sim::SimCommandLine sim = sim::ParseSimCommandLine(argc, argv.data());
  if (sim.action == sim::SimAction::Exit) {
    CheckExit(sim.exitCode, sim.out, sim.err);
  } else if (!sim.out.empty() || !sim.err.empty()) {
    fuzz::Fail("vessar-sim has something to say but goes on: " + sim.out + sim.err);
  }
#ifdef VESSAR_FUZZ_DESKTOP
  words.front() = "vessar";
  argv.front() = words.front().c_str();
  const app::DesktopCommandLine desktop = app::ParseDesktopCommandLine(argc, argv.data());
  if (!desktop.play) {
    CheckExit(desktop.exitCode, desktop.out, desktop.err);
  } else if (!desktop.out.empty() || !desktop.err.empty() || desktop.options.window.width < 16 ||
             desktop.options.window.height < 16) {
    fuzz::Fail("vessar goes on with words or a window smaller than 16 pixels: " + desktop.out + desktop.err);
  }
#endif
  return 0;
}
