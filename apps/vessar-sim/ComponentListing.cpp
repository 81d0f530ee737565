/*
 * Prints the fields of registered component and record types to `out`: all of them, or those whose
 * name equals `type`. Run registers the types first, since the registry it walks is filled by
 * those calls, then hands each match to Print. Print takes the default as a callback because
 * components and records find theirs through different overloads of DefaultOf.
 */
#include "ComponentListing.h"

#include <ostream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "SimRun.h"
#include "game/GameComponents.h"
#include "platform/EngineComponents.h"
#include "platform/FieldRegistry.h"
#include "platform/NameSuggestion.h"

namespace vessar::sim {
namespace {

using platform::FieldCheck;
using platform::FieldInfo;
using platform::FieldRegistry;
using platform::Json;

// Joins the limits that are set with "; ": an exclusive minimum of 0.5 and a maximum of 2.5 give "
// [above 0.5; at most 2.5]". With no limit set the result is empty, so Print can append it
// unconditionally.
std::string Checks(const FieldCheck& c) {
  std::vector<std::string> parts;
  if (c.hasMin) parts.push_back(fmt::format("{} {}", c.minExclusive ? "above" : "at least", c.min));
  if (c.hasMax) parts.push_back(fmt::format("at most {}", c.max));
  if (c.minEntries > 0) parts.push_back(fmt::format("at least {} entries", c.minEntries));
  if (!c.onePer.empty()) parts.push_back("one entry per item of the " + c.onePer);
  if (c.scene) parts.push_back("a scene of Scenes/");
  if (c.carries) parts.push_back("an object with a " + std::string(c.needs));
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
  return text.empty() ? text : " [" + text + "]";
}

void Print(std::ostream& out, const std::string& title, const std::vector<FieldInfo>& fields,
           const std::function<Json(const FieldInfo&)>& defaultOf) {
  const FieldRegistry& registry = FieldRegistry::Global();
  out << title << "\n";
  if (fields.empty()) out << "  (no fields)\n";
  for (const FieldInfo& field : fields) {
    out << fmt::format("  {}: {} = {}\n      {}{}\n", field.name, registry.DescribeType(*field.type),
                       defaultOf(field).dump(), field.meaning, Checks(field.check));
  }
}

}  // namespace

int ComponentListing::Run(const std::string& type, std::ostream& out, std::ostream& err) {
  platform::RegisterEngineComponents();
  RegisterGameComponents();
  const FieldRegistry& registry = FieldRegistry::Global();

  // Set by either loop, so a name carried by both a component and a record prints both.
  bool found = false;
  for (const auto& [name, component] : registry.components()) {
    if (!type.empty() && name != type) continue;
    found = true;
    // A structured binding cannot be captured by a lambda before C++20, hence the pointer.
    const platform::ComponentType* c = &component;
    Print(out, name + " (component)", component.fields,
          [c](const FieldInfo& f) { return FieldRegistry::DefaultOf(*c, f); });
  }
  for (const FieldRegistry::RecordType& record : registry.records()) {
    if (!type.empty() && record.name != type) continue;
    found = true;
    const platform::ValueType* t = record.type;
    Print(out, record.name + " (record)", t->fields(), [t](const FieldInfo& f) { return FieldRegistry::DefaultOf(*t, f); });
  }
  if (!found) {
    // Candidates come from both kinds, so a mistyped record name can get a suggestion too.
    std::vector<std::string_view> known;
    for (const auto& [name, component] : registry.components()) known.push_back(name);
    for (const FieldRegistry::RecordType& record : registry.records()) known.push_back(record.name);
    err << "vessar-sim: --list-components: unknown type '" << type << "'"
        << platform::NameSuggestion::DidYouMean(type, known) << "\n";
    return kExitStartupFault;
  }
  return kExitOk;
}

}  // namespace vessar::sim
