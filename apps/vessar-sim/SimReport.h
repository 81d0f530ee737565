#pragma once
// What a headless run reports: a list of timed events that any part of the runner can add
// (log lines, scene loads, and the game's own events such as waves and lives), and a summary.
// Printed as text, one line per event, or as one JSON document.
#include <string>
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

  const std::vector<SimEvent>& events() const { return events_; }
  // Events of a kind, for tests and summaries.
  std::size_t Count(std::string_view kind) const;

  std::string Text() const;
  Json ToJson() const;

 private:
  std::vector<SimEvent> events_;
  struct SummaryEntry {
    std::string key;
    Json value;
    std::string text;
  };
  std::vector<SummaryEntry> summary_;  // in the order set, for the text report
};

}  // namespace vessar::sim
