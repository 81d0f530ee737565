#pragma once
// The program's own console lines, apart from the debug log: what the game prints for whoever
// runs it (an advert script's "banner hidden", say). They go to stdout unless a program sends
// them elsewhere; the headless runner sends them to stderr so that its report on stdout stays a
// clean document. The sink is the calling thread's, as the log's is.
#include <functional>
#include <string_view>

namespace vessar::platform {

class Console {
 public:
  using Sink = std::function<void(std::string_view)>;

  static void Line(std::string_view text);
  // Replaces the sink; an empty sink restores stdout. Returns the previous sink.
  static Sink SetSink(Sink sink);
};

}  // namespace vessar::platform
