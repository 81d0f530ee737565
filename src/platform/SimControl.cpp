#include "platform/SimControl.h"

#include "platform/Engine.h"

namespace vessar::platform {
namespace {

struct StopState {
  bool requested = false;
  std::string reason;
};

// The engine's own: each run on its own thread ends on its own request. Without an engine on
// the thread, a fresh state (a request goes nowhere, nothing was asked).
// `where` is the caller's: the warning names the class-wide operation.
StopState& State(std::source_location where = std::source_location::current()) {
  return Engine::BoundState<StopState>(where);
}

}  // namespace

void SimControl::RequestStop(std::string_view reason) {
  StopState& state = State();
  if (state.requested) return;  // the first reason is the one that ended the run
  state.requested = true;
  state.reason = reason;
}

bool SimControl::StopRequested() { return State().requested; }

const std::string& SimControl::StopReason() { return State().reason; }

void SimControl::Reset() { State() = StopState{}; }

}  // namespace vessar::platform
