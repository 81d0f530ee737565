/*
 * Collects events and summary values while a run is in progress and renders them on request.
 * Events keep the order in which they were added and are not sorted by time. Text and ToJson read
 * the same two lists without changing them, so either can be called at any point.
 */
#include "SimReport.h"

#include <cmath>

#include <fmt/format.h>

namespace vessar::sim {

void SimReport::Add(double time, std::string kind, std::string text, Json fields) {
  // ToJson writes named keys into the fields, which throws on a number or an array. A bare 5 is
  // therefore wrapped as {"value": 5}.
  if (!fields.is_object()) fields = Json{{"value", std::move(fields)}};
  // To the microsecond: the frame clock adds floats, and 2.0000000521 says nothing more than 2.
  time = std::round(time * 1e6) / 1e6;
  events_.push_back({time, std::move(kind), std::move(text), std::move(fields)});
}

void SimReport::SetSummary(const std::string& key, Json value, std::string text) {
  for (SummaryEntry& entry : summary_) {
    if (entry.key == key) {
      entry.value = std::move(value);
      // The text is replaced along with the value, so a second call without text drops the earlier
      // one.
      entry.text = std::move(text);
      return;
    }
  }
  summary_.push_back({key, std::move(value), std::move(text)});
}

std::size_t SimReport::Count(std::string_view kind) const {
  std::size_t count = 0;
  for (const SimEvent& event : events_)
    if (event.kind == kind) ++count;
  return count;
}

std::string SimReport::Text() const {
  std::string out;
  for (const SimEvent& event : events_) out += fmt::format("{:10.3f}  {:<8} {}\n", event.time, event.kind, event.text);
  out += "summary\n";
  for (const SummaryEntry& entry : summary_) {
    const std::string shown =
        !entry.text.empty() ? entry.text : entry.value.is_string() ? entry.value.get<std::string>() : entry.value.dump();
    out += fmt::format("  {}: {}\n", entry.key, shown);
  }
  return out;
}

Json SimReport::ToJson() const {
  Json events = Json::array();
  for (const SimEvent& event : events_) {
    Json e = event.fields;
    // Written after the copy, so these three win over extra fields of the same name.
    e["time"] = event.time;
    e["kind"] = event.kind;
    e["text"] = event.text;
    events.push_back(std::move(e));
  }
  Json summary = Json::object();
  for (const SummaryEntry& entry : summary_) summary[entry.key] = entry.value;
  return Json{{"events", std::move(events)}, {"summary", std::move(summary)}};
}

}  // namespace vessar::sim
