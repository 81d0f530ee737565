#include "platform/FieldRegistry.h"

namespace vessar::platform {

std::string JsonPointerAppend(const std::string& pointer, std::string_view token) {
  std::string out = pointer;
  out += '/';
  for (char c : token) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

std::string JsonPointerAppend(const std::string& pointer, std::size_t index) {
  return pointer + "/" + std::to_string(index);
}

std::string_view OperationArgKindName(OperationArgKind kind) {
  switch (kind) {
    case OperationArgKind::None: return "nothing";
    case OperationArgKind::Int: return "a whole number";
    case OperationArgKind::Float: return "a number";
    case OperationArgKind::Bool: return "true or false";
    case OperationArgKind::String: return "a string";
  }
  return "nothing";
}

std::string JsonTypeName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "a whole number";
    case Json::value_t::number_float: return "a number";
    default: return "an unsupported value";
  }
}

FieldRegistry& FieldRegistry::Global() {
  static FieldRegistry registry;
  return registry;
}

void FieldRegistry::ReadComponent(const ComponentType& type, Component& component, const Json& value,
                                  FieldReadContext& context, const std::string& pointer) {
  if (!value.is_object()) {
    context.Error(pointer, "expected an object, found " + JsonTypeName(value));
    return;
  }
  for (auto it = value.begin(); it != value.end(); ++it) {
    const std::string fieldPointer = JsonPointerAppend(pointer, it.key());
    if (const FieldInfo* field = type.Find(it.key())) {
      field->read(static_cast<Component*>(&component), it.value(), context, fieldPointer);
    } else {
      context.Error(fieldPointer, "unknown field '" + it.key() + "' of " + type.name);
    }
  }
}

Json FieldRegistry::WriteComponent(const ComponentType& type, const Component& component,
                                   FieldWriteContext& context) {
  Json out = Json::object();
  for (const FieldInfo& field : type.fields)
    out[field.name] = field.write(static_cast<const Component*>(&component), context);
  return out;
}

}  // namespace vessar::platform
