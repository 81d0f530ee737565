#include "platform/Console.h"

#include <cstdio>

namespace vessar::platform {
namespace {

// Per thread, like the log's sink: a run's console lines are those of its own thread.
Console::Sink& CurrentSink() {
  thread_local Console::Sink sink;
  return sink;
}

}  // namespace

void Console::Line(std::string_view text) {
  if (const Sink& sink = CurrentSink()) {
    sink(text);
    return;
  }
  std::fprintf(stdout, "%.*s\n", static_cast<int>(text.size()), text.data());
  std::fflush(stdout);
}

Console::Sink Console::SetSink(Sink sink) {
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

}  // namespace vessar::platform
