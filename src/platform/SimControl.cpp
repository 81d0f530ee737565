#include "platform/SimControl.h"

namespace vessar::platform {
namespace {

struct StopState {
  bool requested = false;
  std::string reason;
};

StopState& State() {
  static StopState state;
  return state;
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
