#pragma once
// What a run reports: timed events that any part of the runner can add (log lines, scene loads,
// and the game's own events such as waves and lives), and a summary. Events are written out as
// they come, as text (one line each) or as the events of one JSON document, and are not kept:
// a run of any length holds only the count of each kind.
#include <cstddef>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace vessar::sim {

using Json = nlohmann::json;

struct SimEvent {
  double time;       // game seconds
  std::string kind;  // "log", "warning", "error", "scene", "wave", ...
  std::string text;
  Json fields;  // extra values for the JSON report; an object
};

class SimReport {
 public:
  void Add(double time, std::string kind, std::string text, Json fields = Json::object());
  // A summary value; a key set twice keeps its first place and the last value. `text`, when
  // given, is what the text report shows instead of the value.
  void SetSummary(const std::string& key, Json value, std::string text = {});

  // From now on events go to `out` in `format` ("text", "json"; "none" writes nothing). Events
  // added before are held until then (a run that fails to start prints no report).
  void Begin(std::ostream& out, std::string format);
  // Writes the summary and closes the document; nothing is written after it.
  void End();

  // Events of a kind so far, for tests and summaries.
  std::size_t Count(std::string_view kind) const;

 private:
  void Write(const SimEvent& event);

  std::ostream* out_ = nullptr;
  std::string format_ = "none";
  bool begun_ = false;
  std::size_t written_ = 0;     // events written to a JSON document
  std::vector<SimEvent> held_;  // until Begin
  std::map<std::string, std::size_t, std::less<>> counts_;
  struct SummaryEntry {
    std::string key;
    Json value;
    std::string text;
  };
  std::vector<SummaryEntry> summary_;  // in the order set, for the text report
};

}  // namespace vessar::sim
