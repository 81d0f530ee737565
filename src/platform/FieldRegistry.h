#pragma once
// The field registry: component types by name, with their declared fields (platform/FieldList.h)
// and a factory, and the JSON side of fields: reading a value with every fault reported at its
// JSON pointer, and writing it back. Only the loader's files include this header; a component
// header declares its fields through FieldList.h alone.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/Component.h"
#include "platform/FieldList.h"

namespace vessar::platform {

class Engine;

// Appends one token to a JSON pointer, escaping '~' and '/'.
std::string JsonPointerAppend(const std::string& pointer, std::string_view token);
std::string JsonPointerAppend(const std::string& pointer, std::size_t index);
// Short description of a JSON value's type for messages ("a string", "an array", ...).
std::string JsonTypeName(const Json& value);

// Reads a value of `type` into `out`; a value of the wrong type is reported and leaves `out` as
// it was. A record reads the keys present (missing keys keep their value; unknown keys are
// reported); a list is replaced as a whole.
void ReadValue(const ValueType& type, void* out, const Json& value, FieldReadContext& context,
               const std::string& pointer);
Json WriteValue(const ValueType& type, const void* value, FieldWriteContext& context);

template <class M>
void ReadJson(const Json& value, M& out, FieldReadContext& context, const std::string& pointer) {
  ReadValue(ValueTypeOf<M>(), &out, value, context, pointer);
}

// A registered component type: its fields and a factory.
struct ComponentType {
  std::string name;
  std::vector<FieldInfo> fields;  // their `member` takes a Component*
  std::vector<OperationInfo> operations;  // called on a Component*
  std::function<std::unique_ptr<Component>()> create;

  const FieldInfo* Find(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
      if (f.name == fieldName) return &f;
    return nullptr;
  }
  const OperationInfo* FindOperation(std::string_view operationName) const {
    for (const OperationInfo& o : operations)
      if (o.name == operationName) return &o;
    return nullptr;
  }
};

class FieldRegistry {
 public:
  static FieldRegistry& Global();

  template <class T>
  void RegisterComponent() {
    ComponentType type;
    type.name = std::string(T::kTypeName);
    if constexpr (HasDescribeFields<T>::value) {
      FieldList<T> list;
      T::DescribeFields(list);
      // The registry hands fields a Component*; turn it into the T* they were declared for.
      for (const FieldInfo& f : list.fields()) {
        FieldInfo adapted = f;
        adapted.member = [member = f.member](void* object) {
          return member(static_cast<T*>(static_cast<Component*>(object)));
        };
        type.fields.push_back(std::move(adapted));
      }
      for (const OperationInfo& o : list.operations()) {
        OperationInfo adapted = o;
        adapted.call = [call = o.call](void* object, const OperationArg& a) {
          call(static_cast<T*>(static_cast<Component*>(object)), a);
        };
        type.operations.push_back(std::move(adapted));
      }
    }
    type.create = [] { return std::make_unique<T>(); };
    types_[type.name] = std::move(type);
  }

  // A plain record type (a stat block, a wave), by the name that listings and the schema use.
  template <class R>
  void RegisterRecord(std::string name) {
    const ValueType* type = &ValueTypeOf<R>();
    for (RecordType& known : records_)
      if (known.type == type) return;
    records_.push_back({std::move(name), type});
  }
  struct RecordType {
    std::string name;
    const ValueType* type;
  };
  const std::vector<RecordType>& records() const { return records_; }
  // The registered name of a record type; "" for one that is not registered.
  std::string RecordName(const ValueType& type) const;

  // A named set whose size some lists follow ("resource kinds": one price per resource): the
  // game says what its items are, for an engine (which may be null); nullopt when it cannot.
  using SetItems = std::function<std::optional<std::vector<std::string>>(Engine* engine)>;
  void DefineSet(std::string name, SetItems items) { sets_[std::move(name)] = std::move(items); }
  std::optional<std::vector<std::string>> ItemsOf(std::string_view set, Engine* engine) const;

  // How a value of the type is written, for listings: "int", "list of SubWave", "reference to PathTD".
  std::string DescribeType(const ValueType& type) const;

  const ComponentType* FindComponent(std::string_view name) const {
    auto it = types_.find(std::string(name));
    return it == types_.end() ? nullptr : &it->second;
  }
  const std::map<std::string, ComponentType>& components() const { return types_; }

  // Reads the fields of a component of a registered type from a JSON object.
  static void ReadComponent(const ComponentType& type, Component& component, const Json& value,
                            FieldReadContext& context, const std::string& pointer);
  static Json WriteComponent(const ComponentType& type, const Component& component, FieldWriteContext& context);
  // A field's value in a default-constructed component of the type, as written.
  static Json DefaultOf(const ComponentType& type, const FieldInfo& field);
  // The same for a field of a record type.
  static Json DefaultOf(const ValueType& record, const FieldInfo& field);

 private:
  std::map<std::string, ComponentType> types_;
  std::vector<RecordType> records_;  // in registration order
  std::map<std::string, SetItems, std::less<>> sets_;
};

}  // namespace vessar::platform
