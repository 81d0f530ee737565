// vessar-sim: plays a scene headless at full speed and prints what happened.
#include <fstream>
#include <iostream>

#include "ComponentListing.h"
#include "ContentValidator.h"
#include "SimCommandLine.h"
#include "SimRun.h"
#include "WavePreview.h"
#include "game/GameComponents.h"
#include "platform/ContentSchema.h"
#include "platform/EngineComponents.h"
#include "platform/FieldRegistry.h"

// Carries out the one action the parsed command line names and makes its result the process's exit
// status. Text for an early end comes back in the parse result and is printed here, output and
// errors to their own streams. Play alone leaves the switch, to reach the simulation run below it.
int main(int argc, char** argv) {
  using namespace vessar::sim;
  const SimCommandLine line = ParseSimCommandLine(argc, argv);
  switch (line.action) {
    case SimAction::Exit:
      std::cout << line.out;
      std::cerr << line.err;
      return line.exitCode;
    case SimAction::Validate:
      return ContentValidator::Run(line.options.assets, line.validateScenes, std::cout);
    case SimAction::ListComponents:
      return ComponentListing::Run(line.listType, std::cout, std::cerr);
    case SimAction::WriteSchema: {
      // Both registrations come before Build, which is handed the global registry.
      vessar::platform::RegisterEngineComponents();
      vessar::RegisterGameComponents();
      std::ofstream file(line.schemaFile);
      file << vessar::platform::ContentSchema::Build(vessar::platform::FieldRegistry::Global()).dump(2) << "\n";
      // A failed open leaves the stream in its fail state and turns the writes into no-ops, so
      // this one test also catches a path that cannot be opened.
      if (!file) {
        std::cerr << "vessar-sim: --schema: cannot write '" << line.schemaFile << "'\n";
        return kExitStartupFault;
      }
      return kExitOk;
    }
    case SimAction::Waves:
      return WavePreview::Run(line.options, line.waveCount, std::cout, std::cerr);
    case SimAction::Play:
      break;
  }
  return RunSim(line.options, std::cout, std::cerr);
}
