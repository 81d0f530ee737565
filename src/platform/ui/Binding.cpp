/*
 * Turns an authored call between JSON and a Binding, and runs it. ReadJson resolves the component
 * type and then the operation through the field registry, because the operation decides which
 * argument kind ReadArg must accept. The binding stores only the names, so Invoke looks both up
 * again before it searches the target's components. Faults found while reading go to the read
 * context with a JSON pointer; those found while calling go to the log, and the call is dropped.
 */
#include "platform/ui/Binding.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/FieldRegistry.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace vessar::platform {
namespace {

// Fills the member of out that belongs to kind, and returns false when the JSON value does not fit
// it. None accepts nothing; ReadJson deals with that kind before it gets here. out.kind is set
// even on failure.
bool ReadArg(const Json& v, OperationArgKind kind, OperationArg& out) {
  out.kind = kind;
  switch (kind) {
    case OperationArgKind::None: return false;
    case OperationArgKind::Int:
      // A float without a fraction counts as an integer: 2.0 gives 2, while 2.5 is refused. The
      // range is tested on the double, because casting a value outside int's range is undefined.
      if (v.is_number_integer() || (v.is_number_float() && std::trunc(v.get<double>()) == v.get<double>())) {
        const double d = v.get<double>();
        if (d < -2147483648.0 || d > 2147483647.0) return false;
        out.i = static_cast<int>(d);
        return true;
      }
      return false;
    case OperationArgKind::Float:
      // The bound lies below the largest float, about 3.4e38, so the narrowing stays finite.
      if (!v.is_number() || std::abs(v.get<double>()) > 3.0e38) return false;
      out.f = v.get<float>();
      return true;
    case OperationArgKind::Bool:
      if (!v.is_boolean()) return false;
      out.b = v.get<bool>();
      return true;
    case OperationArgKind::String:
      if (!v.is_string()) return false;
      out.s = v.get<std::string>();
      return true;
  }
  return false;
}

std::string OperationNames(const ComponentType& type) {
  std::string names;
  for (const OperationInfo& o : type.operations) names += (names.empty() ? "" : ", ") + o.name;
  return names.empty() ? "none" : names;
}

}  // namespace

// Builds the call in a local and assigns out last, so an early return leaves out as it was. An
// unknown key or a missing target is reported but reading goes on, so one pass can also report a
// fault in the later fields.
void Binding::ReadJson(const Json& value, Binding& out, FieldReadContext& context, const std::string& pointer) {
  if (!value.is_object()) {
    context.Error(pointer, "expected a call {\"target\", \"component\", \"method\", \"arg\"}, found " +
                               JsonTypeName(value));
    return;
  }
  Binding b;
  for (auto it = value.begin(); it != value.end(); ++it) {
    const std::string& key = it.key();
    if (key != "target" && key != "component" && key != "method" && key != "arg")
      context.Error(JsonPointerAppend(pointer, key), "unknown field '" + key + "' of a call");
  }
  const auto field = [&](const char* key) { return JsonPointerAppend(pointer, key); };
  if (!value.contains("target")) {
    context.Error(pointer, "a call needs a \"target\" object");
  } else {
    // Qualified because the member ReadJson hides the free function of the same name.
    platform::ReadJson(value["target"], b.target, context, field("target"));
  }
  if (!value.contains("component") || !value["component"].is_string()) {
    // A missing key is reported at the call itself, a value of the wrong type at its own key.
    context.Error(value.contains("component") ? field("component") : pointer,
                  "a call needs a \"component\" type name");
    return;
  }
  b.component = value["component"].get<std::string>();
  const ComponentType* type = FieldRegistry::Global().FindComponent(b.component);
  if (!type) {
    context.Error(field("component"), "unknown component type '" + b.component + "'");
    return;
  }
  if (!value.contains("method") || !value["method"].is_string()) {
    context.Error(value.contains("method") ? field("method") : pointer, "a call needs a \"method\" name");
    return;
  }
  b.method = value["method"].get<std::string>();
  const OperationInfo* operation = type->FindOperation(b.method);
  if (!operation) {
    context.Error(field("method"), b.component + " has no operation '" + b.method +
                                       "' (operations: " + OperationNames(*type) + ")");
    return;
  }
  if (operation->arg == OperationArgKind::None) {
    // An explicit null counts as no argument here; for an operation that takes one, ReadArg
    // refuses null.
    if (value.contains("arg") && !value["arg"].is_null())
      return context.Error(field("arg"), b.component + "." + b.method + " takes no argument");
  } else if (!value.contains("arg")) {
    return context.Error(pointer, b.component + "." + b.method + " takes " +
                                      std::string(OperationArgKindName(operation->arg)) + ": give \"arg\"");
  } else if (!ReadArg(value["arg"], operation->arg, b.arg)) {
    return context.Error(field("arg"), b.component + "." + b.method + " takes " +
                                           std::string(OperationArgKindName(operation->arg)) + ", found " +
                                           value["arg"].dump());
  }
  out = std::move(b);
}

void Binding::WriteJson(const Binding& binding, FieldWriteContext& context, Json& out) {
  out = Json::object();
  out["target"] = WriteValue(ValueTypeOf<Ref<SceneObject>>(), &binding.target, context);
  out["component"] = binding.component;
  out["method"] = binding.method;
  switch (binding.arg.kind) {
    // No "arg" key is written, which is the form ReadJson expects for an operation without an
    // argument.
    case OperationArgKind::None: break;
    case OperationArgKind::Int: out["arg"] = binding.arg.i; break;
    case OperationArgKind::Float: out["arg"] = binding.arg.f; break;
    case OperationArgKind::Bool: out["arg"] = binding.arg.b; break;
    case OperationArgKind::String: out["arg"] = binding.arg.s; break;
  }
}

void Binding::Invoke(std::string_view from) const {
  SceneObject* object = target.get();
  if (!object) {
    Log::Error(fmt::format("'{}': the target of {}.{} is gone", from, component, method));
    return;
  }
  const ComponentType* type = FieldRegistry::Global().FindComponent(component);
  const OperationInfo* operation = type ? type->FindOperation(method) : nullptr;
  if (!operation) {
    Log::Error(fmt::format("'{}': {} has no operation '{}'", from, component, method));
    return;
  }
  for (const auto& c : object->components()) {
    if (c->IsAlive() && c->TypeName() == component) {
      operation->call(static_cast<Component*>(c.get()), arg);
      // Only the first living match is called. Returning at once also keeps the loop from resuming
      // on a component list the operation may have changed.
      return;
    }
  }
  Log::Error(fmt::format("'{}': target '{}' has no {} for {}", from, object->name, component, method));
}

}  // namespace vessar::platform
