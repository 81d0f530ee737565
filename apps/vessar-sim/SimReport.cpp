#include "SimReport.h"

#include <cmath>

#include <fmt/format.h>

namespace vessar::sim {

void SimReport::Add(double time, std::string kind, std::string text, Json fields) {
  if (!fields.is_object()) fields = Json{{"value", std::move(fields)}};
  // To the microsecond: the frame clock adds floats, and 2.0000000521 says nothing more than 2.
  time = std::round(time * 1e6) / 1e6;
  events_.push_back({time, std::move(kind), std::move(text), std::move(fields)});
}

void SimReport::SetSummary(const std::string& key, Json value) {
  for (auto& [existing, stored] : summary_) {
    if (existing == key) {
      stored = std::move(value);
      return;
    }
  }
  summary_.emplace_back(key, std::move(value));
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
  for (const auto& [key, value] : summary_)
    out += fmt::format("  {}: {}\n", key, value.is_string() ? value.get<std::string>() : value.dump());
  return out;
}

Json SimReport::ToJson() const {
  Json events = Json::array();
  for (const SimEvent& event : events_) {
    Json e = event.fields;
    e["time"] = event.time;
    e["kind"] = event.kind;
    e["text"] = event.text;
    events.push_back(std::move(e));
  }
  Json summary = Json::object();
  for (const auto& [key, value] : summary_) summary[key] = value;
  return Json{{"events", std::move(events)}, {"summary", std::move(summary)}};
}

}  // namespace vessar::sim
