/*
 * Turns events and summary values into a text or JSON report, written piece by piece to one
 * stream. Add counts an event, then writes it at once or holds it until Begin names the stream and
 * format. Write and End share a count of the JSON events written, which tells them how far the
 * document is open. Summary values wait in memory for End, so they must be set before it.
 */
#include "SimReport.h"

#include <cmath>
#include <ostream>

#include <fmt/format.h>

namespace vessar::sim {
namespace {

// Bytes that are not valid UTF-8 come out as the replacement character; the default handler would
// throw in the middle of the document.
std::string Dump(const Json& value) { return value.dump(2, ' ', false, Json::error_handler_t::replace); }

// `text` with every line after the first moved right by `indent`: a value dumped on its own
// reads as it would nested in the whole document.
void WriteNested(std::ostream& out, const std::string& text, std::string_view indent) {
  std::size_t start = 0;
  for (std::size_t newline = text.find('\n'); newline != std::string::npos; newline = text.find('\n', start)) {
    out.write(text.data() + start, static_cast<std::streamsize>(newline + 1 - start));
    out << indent;
    start = newline + 1;
  }
  out.write(text.data() + start, static_cast<std::streamsize>(text.size() - start));
}

}  // namespace

void SimReport::Add(double time, std::string kind, std::string text, Json fields) {
  // Write sets named keys on the fields, and nlohmann throws when that is done to an array or a
  // number. A bare 5 becomes {"value": 5}.
  if (!fields.is_object()) fields = Json{{"value", std::move(fields)}};
  // To the microsecond: the frame clock adds floats, and 2.0000000521 says nothing more than 2.
  time = std::round(time * 1e6) / 1e6;
  const auto counted = counts_.find(kind);
  if (counted != counts_.end()) {
    ++counted->second;
  } else {
    counts_.emplace(kind, 1);
  }
  SimEvent event{time, std::move(kind), std::move(text), std::move(fields)};
  if (begun_) {
    Write(event);
  } else {
    held_.push_back(std::move(event));
  }
}

void SimReport::SetSummary(const std::string& key, Json value, std::string text) {
  for (SummaryEntry& entry : summary_) {
    if (entry.key == key) {
      entry.value = std::move(value);
      entry.text = std::move(text);
      return;
    }
  }
  summary_.push_back({key, std::move(value), std::move(text)});
}

std::size_t SimReport::Count(std::string_view kind) const {
  const auto counted = counts_.find(kind);
  return counted == counts_.end() ? 0 : counted->second;
}

void SimReport::Begin(std::ostream& out, std::string format) {
  out_ = &out;
  format_ = std::move(format);
  begun_ = true;
  for (const SimEvent& event : held_) Write(event);
  held_ = {};
}

void SimReport::Write(const SimEvent& event) {
  if (format_ == "text") {
    *out_ << fmt::format("{:10.3f}  {:<8} {}\n", event.time, event.kind, event.text);
  } else if (format_ == "json") {
    // Set on a copy, the event's own time, kind and text replace any fields of the same names.
    Json e = event.fields;
    e["time"] = event.time;
    e["kind"] = event.kind;
    e["text"] = event.text;
    *out_ << (written_ == 0 ? "{\n  \"events\": [\n    " : ",\n    ");
    WriteNested(*out_, Dump(e), "    ");
    ++written_;
  }
}

void SimReport::End() {
  if (!begun_) return;
  if (format_ == "text") {
    *out_ << "summary\n";
    for (const SummaryEntry& entry : summary_) {
      const std::string shown = !entry.text.empty()         ? entry.text
                                : entry.value.is_string() ? entry.value.get<std::string>()
                                                          : entry.value.dump();
      *out_ << fmt::format("  {}: {}\n", entry.key, shown);
    }
  } else if (format_ == "json") {
    *out_ << (written_ == 0 ? "{\n  \"events\": [],\n" : "\n  ],\n");
    // An object from the start, so that an empty summary prints {} and not null. Its keys come out
    // sorted by name, while the text report keeps the order set.
    Json summary = Json::object();
    for (const SummaryEntry& entry : summary_) summary[entry.key] = entry.value;
    *out_ << "  \"summary\": ";
    WriteNested(*out_, Dump(summary), "  ");
    *out_ << "\n}\n";
  }
  out_->flush();
  // A second End now returns at once, and an event added later is counted and held, not written.
  begun_ = false;
  format_ = "none";
}

}  // namespace vessar::sim
