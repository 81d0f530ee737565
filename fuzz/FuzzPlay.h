#pragma once
// What the targets share: the shipped assets, a folder of the process's own for files that a
// loader takes by path, the first line of an input, and a level played headless the way
// vessar-sim plays it, with its report dropped.
#include <filesystem>
#include <string>
#include <string_view>

#include "SimRun.h"

namespace vessar::fuzz {

// The source tree's assets and fuzz folder.
std::string AssetFolder();
std::string FuzzFolder();

// An input whose first line names what the rest is for.
struct NamedInput {
  std::string name;       // the first line, without its line break
  std::string_view body;  // everything after it ("" when there is no line break)
};
NamedInput SplitFirstLine(std::string_view input);

// A folder that only this process uses, emptied: for the files that a loader reads by path.
std::filesystem::path FreshFolder();
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

// Says what went wrong and aborts: what the fuzzer reports as a crash.
[[noreturn]] void Fail(const std::string& what);

// Plays `options` as vessar-sim does (start-up, frames, the summary) and returns its exit code.
// The parser's backstop catching an exception on `fuzzedFile` (an error line "<file>:
// unreadable: ") fails: the loaders turn every fault of the input into a message, so an
// exception that reaches the backstop is a bug. With VESSAR_FUZZ_VERBOSE set, the report and the
// messages go to stderr.
int PlayLevel(sim::SimOptions options, const std::string& fuzzedFile);

// The maze demo played for three seconds by fuzz/Play.build with the resource `name` replaced by
// `body` (in memory), so that the file is read at bring-up and used in play.
int PlayMazeWithFile(const std::string& name, std::string_view body);

}  // namespace vessar::fuzz
