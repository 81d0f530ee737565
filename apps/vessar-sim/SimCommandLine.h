#pragma once
// vessar-sim's command line read into what the program is to do, with nothing done yet: no file
// written, no engine started, nothing printed. main acts on it; a fuzzer can call it at will.
#include <string>
#include <vector>

#include "SimRun.h"

namespace vessar::sim {

enum class SimAction {
  Exit,            // end at once with `exitCode`, after printing `out` and `err` (help, a wrong argument)
  Play,            // play --scene or --replay
  Validate,        // check `validateScenes` (none: every scene and every other file)
  ListComponents,  // list `listType` (empty: every type)
  WriteSchema,     // write the content schema to `schemaFile`
  Waves,           // dry run of the waves, `waveCount` of them for an endless level
};

struct SimCommandLine {
  SimAction action = SimAction::Exit;
  SimOptions options;
  std::vector<std::string> validateScenes;
  std::string listType;
  std::string schemaFile;
  int waveCount = 10;
  int exitCode = kExitOk;
  std::string out;  // for stdout
  std::string err;  // for stderr
};

// argv[0] is the program's name, as main receives it.
SimCommandLine ParseSimCommandLine(int argc, const char* const* argv);

}  // namespace vessar::sim
