/*
 * Plays one fuzz input as a level and turns a parser exception into an abort. PlayMazeWithFile
 * only puts the text in memory and fills the options; PlayLevel runs them through RunSim and
 * searches the JSON report. A failed write and a caught parser exception both end in Fail.
 */
#include "FuzzPlay.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

#include <unistd.h>

#include "platform/ContentReader.h"
#include "platform/Resources.h"

namespace vessar::fuzz {

std::string AssetFolder() { return VESSAR_FUZZ_SOURCE "/assets"; }
std::string FuzzFolder() { return VESSAR_FUZZ_SOURCE "/fuzz"; }

NamedInput SplitFirstLine(std::string_view input) {
  const std::size_t end = input.find('\n');
  // The body stays a view into the input, so the input's bytes must outlive it; "a\nb" gives name
  // "a" and body "b".
  if (end == std::string_view::npos) return {std::string(input), {}};
  return {std::string(input.substr(0, end)), input.substr(end + 1)};
}

std::filesystem::path FreshFolder() {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("vessar-fuzz-" + std::to_string(::getpid()));
  std::error_code error;
  // Each call deletes what an earlier one left here, so write files only after the last call.
  std::filesystem::remove_all(folder, error);
  std::filesystem::create_directories(folder);
  return folder;
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Fail("cannot write " + file.string());  // the target's own folder: the machine's fault
}

void Fail(const std::string& what) {
  std::cerr << "fuzz: " << what << "\n";
  std::abort();
}

int PlayLevel(sim::SimOptions options, const std::string& fuzzedFile) {
  // The search below parses the output as JSON, whatever report the caller chose.
  options.report = "json";
  std::ostringstream out, err;
  const int code = sim::RunSim(options, out, err);
  // VESSAR_FUZZ_VERBOSE=1 shows what an input did, to read a crash or a seed.
  if (std::getenv("VESSAR_FUZZ_VERBOSE")) std::cerr << out.str() << err.str() << "exit " << code << "\n";
  // A run that printed no report has nothing to parse.
  if (fuzzedFile.empty() || out.str().empty()) return code;
  const std::string backstop = fuzzedFile + ": unreadable: ";
  const platform::Json report = platform::Json::parse(out.str());
  for (const platform::Json& event : report.at("events"))
    if (event.at("kind") == "error" && event.at("text").get<std::string>().starts_with(backstop))
      Fail("the parser threw: " + event.at("text").get<std::string>());
  return code;
}

// Earlier memory files are not cleared here, so callers do that first.
int PlayMazeWithFile(const std::string& name, std::string_view body) {
  platform::Resources::SetMemoryFile(name, std::string(body));
  sim::SimOptions options;
  options.assets = AssetFolder();
  options.scene = "Vessar_Demo_Maze";
  options.build = FuzzFolder() + "/Play.build";
  options.seconds = 3.0;
  return PlayLevel(options, platform::Resources::FileLabel(name));
}

}  // namespace vessar::fuzz
