#pragma once
// The field registry: every component type and plain record declares its fields once, and the
// content loader, error messages and the debug inspector all read that one declaration.
//
//   struct Stun {
//     float chance = 0, duration = 0;
//     static void DescribeFields(FieldList<Stun>& f) {
//       f.Add("chance", &Stun::chance);
//       f.Add("duration", &Stun::duration);
//     }
//   };
//   class UnitCreep : public Unit {            // a component: registered by type name
//     VESSAR_COMPONENT(UnitCreep)
//    public:
//     static void DescribeFields(FieldList<UnitCreep>& f) {
//       Unit::DescribeFields(f);               // base fields first
//       f.Add("moveSpeed", &UnitCreep::moveSpeed);
//     }
//   };
//   FieldRegistry::Global().RegisterComponent<UnitCreep>();
//
// A field's default is its value in a default-constructed object. Supported field types: bool,
// int, float, double, std::string, Vec2, Vec3, Vec4 (colours), Quat (Euler angles in degrees),
// AssetPath, enumerations with VESSAR_ENUM_NAMES, records with DescribeFields, std::vector of any
// of these, and Ref<SceneObject>, Ref<Transform> or Ref<component>. In JSON a reference is
// "#A/B" (an object inside the same tree; "#" is its root), "@path" (another resource: a
// template's root) or null.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/AssetPath.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace vessar::platform {

using Json = nlohmann::json;

// Names of an enumeration's values 0, 1, 2, ... in order: VESSAR_ENUM_NAMES(_TowerType, "Turret", ...)
template <class E>
struct EnumNames;

#define VESSAR_ENUM_NAMES(E, ...)                                     \
  template <>                                                         \
  struct vessar::platform::EnumNames<E> {                             \
    static constexpr std::string_view names[] = {__VA_ARGS__};        \
  };

// What reading needs from the loader: reference lookups and a place for faults.
class FieldReadContext {
 public:
  virtual ~FieldReadContext() = default;
  // "#A/B": an object of the tree being built; null when there is none.
  virtual SceneObject* ResolveInner(std::string_view path) = 0;
  // "@path": the root of another resource's template; null when it cannot be loaded.
  virtual SceneObject* ResolveResource(std::string_view path) = 0;
  // Why ResolveResource(path) just gave null, for the fault message.
  virtual std::string ResourceFault(std::string_view path) { return "missing resource '" + std::string(path) + "'"; }
  // `pointer` is a JSON pointer into the file being read.
  virtual void Error(const std::string& pointer, const std::string& message) = 0;
};

// What writing needs: names for referenced objects.
class FieldWriteContext {
 public:
  virtual ~FieldWriteContext() = default;
  // "#A/B" for an object of the tree being written, "@path" for a template of a resource, or
  // an empty string when the object has no name that a file could hold.
  virtual std::string NameOf(const SceneObject& object) = 0;
};

// Appends one token to a JSON pointer, escaping '~' and '/'.
std::string JsonPointerAppend(const std::string& pointer, std::string_view token);
std::string JsonPointerAppend(const std::string& pointer, std::size_t index);
// Short description of a JSON value's type for messages ("a string", "an array", ...).
std::string JsonTypeName(const Json& value);

enum class FieldKind { Bool, Int, Float, String, Vector, Rotation, Asset, Enum, List, Record, Reference };

template <class T>
class FieldList;

template <class T, class = void>
struct HasDescribeFields : std::false_type {};
template <class T>
struct HasDescribeFields<T, std::void_t<decltype(T::DescribeFields(std::declval<FieldList<T>&>()))>>
    : std::true_type {};

template <class T, class = void>
struct HasEnumNames : std::false_type {};
template <class T>
struct HasEnumNames<T, std::void_t<decltype(EnumNames<T>::names)>> : std::true_type {};

// A type that reads and writes itself: static void ReadJson(const Json&, T&, FieldReadContext&,
// const std::string& pointer) and static Json WriteJson(const T&, FieldWriteContext&). For
// values whose parts check each other (an operation name against its component type).
template <class T, class = void>
struct HasJsonCodec : std::false_type {};
template <class T>
struct HasJsonCodec<T, std::void_t<decltype(T::ReadJson(std::declval<const Json&>(), std::declval<T&>(),
                                                        std::declval<FieldReadContext&>(),
                                                        std::declval<const std::string&>()))>>
    : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

// One field of a type, erased so that lists of fields of any type can be walked.
struct FieldInfo {
  std::string name;
  FieldKind kind;
  std::function<void(void* object, const Json& value, FieldReadContext& context, const std::string& pointer)> read;
  std::function<Json(const void* object, FieldWriteContext& context)> write;
  Json defaultValue;  // written from a default-constructed object
};

class FieldCodecs;

// The argument an authored call passes to a named operation.
enum class OperationArgKind { None, Int, Float, Bool, String };
struct OperationArg {
  OperationArgKind kind = OperationArgKind::None;
  int i = 0;
  float f = 0.0f;
  bool b = false;
  std::string s;
};
std::string_view OperationArgKindName(OperationArgKind kind);

// A named operation of a component type that content may call, such as a button's click naming
// {"component": "UITowerView", "method": "OnUpgradeButton", "arg": 1}.
struct OperationInfo {
  std::string name;
  OperationArgKind arg = OperationArgKind::None;
  std::function<void(void* object, const OperationArg& arg)> call;
};

template <class T>
class FieldList {
 public:
  template <class M, class C>
  void Add(std::string name, M C::*member);
  // Appends the fields of a base type declared in the base's own list, so that a subclass
  // whose base describes itself with a FieldList<Base> declares only its own fields.
  template <class B>
  void AddBase(const FieldList<B>& base);

  // Declares an operation that content may call by name (button clicks, slider changes).
  template <class C>
  void Operation(std::string name, void (C::*fn)());
  template <class C>
  void Operation(std::string name, void (C::*fn)(int));
  template <class C>
  void Operation(std::string name, void (C::*fn)(float));
  template <class C>
  void Operation(std::string name, void (C::*fn)(bool));
  template <class C>
  void Operation(std::string name, void (C::*fn)(const std::string&));

  const std::vector<FieldInfo>& fields() const { return fields_; }
  const FieldInfo* Find(std::string_view name) const {
    for (const FieldInfo& f : fields_)
      if (f.name == name) return &f;
    return nullptr;
  }
  const std::vector<OperationInfo>& operations() const { return operations_; }

 private:
  template <class Call>
  void AddOperation(std::string name, OperationArgKind arg, Call call);

  std::vector<FieldInfo> fields_;
  std::vector<OperationInfo> operations_;
};

// Reads the fields of `object` from a JSON object: unknown keys and wrong types are reported,
// missing keys keep their value.
template <class T>
void ReadFields(const FieldList<T>& list, T& object, const Json& value, FieldReadContext& context,
                const std::string& pointer);
template <class T>
Json WriteFields(const FieldList<T>& list, const T& object, FieldWriteContext& context);

// The field list of a record type, built once.
template <class R>
const FieldList<R>& RecordFields() {
  static const FieldList<R> list = [] {
    FieldList<R> l;
    R::DescribeFields(l);
    return l;
  }();
  return list;
}

// Reading and writing of one value of type M.
template <class M>
struct FieldCodec {
  static constexpr FieldKind Kind() {
    if constexpr (std::is_same_v<M, bool>) return FieldKind::Bool;
    else if constexpr (std::is_enum_v<M>) return FieldKind::Enum;
    else if constexpr (std::is_integral_v<M>) return FieldKind::Int;
    else if constexpr (std::is_floating_point_v<M>) return FieldKind::Float;
    else if constexpr (std::is_same_v<M, std::string>) return FieldKind::String;
    else if constexpr (std::is_same_v<M, Vec2> || std::is_same_v<M, Vec3> || std::is_same_v<M, Vec4>) return FieldKind::Vector;
    else if constexpr (std::is_same_v<M, Quat>) return FieldKind::Rotation;
    else if constexpr (std::is_same_v<M, AssetPath>) return FieldKind::Asset;
    else if constexpr (IsVector<M>::value) return FieldKind::List;
    else if constexpr (IsRef<M>::value) return FieldKind::Reference;
    else if constexpr (HasJsonCodec<M>::value) return FieldKind::Record;
    else {
      static_assert(HasDescribeFields<M>::value, "field type has no codec: give it DescribeFields");
      return FieldKind::Record;
    }
  }

  static void Read(const Json& v, M& out, FieldReadContext& ctx, const std::string& ptr) {
    if constexpr (std::is_same_v<M, bool>) {
      if (!v.is_boolean()) return ctx.Error(ptr, "expected true or false, found " + JsonTypeName(v));
      out = v.get<bool>();
    } else if constexpr (std::is_enum_v<M>) {
      static_assert(HasEnumNames<M>::value, "enumeration field needs VESSAR_ENUM_NAMES");
      if (!v.is_string()) return ctx.Error(ptr, "expected a name, found " + JsonTypeName(v));
      const std::string name = v.get<std::string>();
      int index = 0;
      for (std::string_view n : EnumNames<M>::names) {
        if (n == name) {
          out = static_cast<M>(index);
          return;
        }
        ++index;
      }
      std::string known;
      for (std::string_view n : EnumNames<M>::names) known += (known.empty() ? "" : ", ") + std::string(n);
      ctx.Error(ptr, "unknown value '" + name + "' (one of: " + known + ")");
    } else if constexpr (std::is_integral_v<M>) {
      // Range checked before converting: an out-of-range conversion would wrap or be undefined.
      using Limits = std::numeric_limits<M>;
      auto outOfRange = [&] {
        ctx.Error(ptr, v.dump() + " is out of range " + std::to_string(Limits::min()) + " to " +
                           std::to_string(Limits::max()));
      };
      if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(Limits::max())) return outOfRange();
        out = static_cast<M>(u);
      } else if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        bool outside;
        if constexpr (Limits::is_signed) {
          outside = i < static_cast<std::int64_t>(Limits::min()) || i > static_cast<std::int64_t>(Limits::max());
        } else {
          outside = i < 0 || static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(Limits::max());
        }
        if (outside) return outOfRange();
        out = static_cast<M>(i);
      } else if (v.is_number_float() && std::trunc(v.get<double>()) == v.get<double>()) {
        const double d = v.get<double>();
        // max() + 1 is a power of two: exact as a double (for 64 bits max() itself rounds up to it).
        if (d < static_cast<double>(Limits::min()) || d >= static_cast<double>(Limits::max()) + 1.0)
          return outOfRange();
        out = static_cast<M>(d);
      } else {
        ctx.Error(ptr, "expected a whole number, found " + JsonTypeName(v));
      }
    } else if constexpr (std::is_floating_point_v<M>) {
      if (!v.is_number()) return ctx.Error(ptr, "expected a number, found " + JsonTypeName(v));
      if (!FitsFloat<M>(v)) return ctx.Error(ptr, v.dump() + " is out of range for a number");
      out = static_cast<M>(v.get<double>());
    } else if constexpr (std::is_same_v<M, std::string>) {
      if (!v.is_string()) return ctx.Error(ptr, "expected a string, found " + JsonTypeName(v));
      out = v.get<std::string>();
    } else if constexpr (std::is_same_v<M, AssetPath>) {
      if (v.is_null()) {
        out.path.clear();
      } else if (v.is_string()) {
        out.path = v.get<std::string>();
      } else {
        ctx.Error(ptr, "expected an asset name, found " + JsonTypeName(v));
      }
    } else if constexpr (std::is_same_v<M, Vec2> || std::is_same_v<M, Vec3> || std::is_same_v<M, Vec4>) {
      constexpr int n = M::length();
      if (!v.is_array() || static_cast<int>(v.size()) != n || !AllNumbers(v))
        return ctx.Error(ptr, "expected an array of " + std::to_string(n) + " numbers, found " + Describe(v));
      if (!AllFitFloat(v)) return ctx.Error(ptr, "a number is out of range in " + v.dump());
      for (int i = 0; i < n; ++i) out[i] = v[static_cast<std::size_t>(i)].get<float>();
    } else if constexpr (std::is_same_v<M, Quat>) {
      if (!v.is_array() || v.size() != 3 || !AllNumbers(v))
        return ctx.Error(ptr, "expected Euler angles [x, y, z] in degrees, found " + Describe(v));
      if (!AllFitFloat(v)) return ctx.Error(ptr, "an angle is out of range in " + v.dump());
      out = Euler(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    } else if constexpr (IsVector<M>::value) {
      using E = typename M::value_type;
      if (!v.is_array()) return ctx.Error(ptr, "expected an array, found " + JsonTypeName(v));
      M list(v.size());
      for (std::size_t i = 0; i < v.size(); ++i) {
        if constexpr (std::is_same_v<E, bool>) {  // std::vector<bool> hands out proxies, not bool&
          bool element = false;
          FieldCodec<bool>::Read(v[i], element, ctx, JsonPointerAppend(ptr, i));
          list[i] = element;
        } else {
          FieldCodec<E>::Read(v[i], list[i], ctx, JsonPointerAppend(ptr, i));
        }
      }
      out = std::move(list);
    } else if constexpr (IsRef<M>::value) {
      ReadRef(v, out, ctx, ptr);
    } else if constexpr (HasJsonCodec<M>::value) {
      M::ReadJson(v, out, ctx, ptr);
    } else {
      ReadFields(RecordFields<M>(), out, v, ctx, ptr);
    }
  }

  static Json Write(const M& value, FieldWriteContext& ctx) {
    if constexpr (std::is_enum_v<M>) {
      const auto index = static_cast<std::size_t>(value);
      constexpr std::size_t count = std::size(EnumNames<M>::names);
      return index < count ? Json(std::string(EnumNames<M>::names[index])) : Json(static_cast<int>(value));
    } else if constexpr (std::is_same_v<M, bool> || std::is_arithmetic_v<M> || std::is_same_v<M, std::string>) {
      return Json(value);
    } else if constexpr (std::is_same_v<M, AssetPath>) {
      return value.path.empty() ? Json(nullptr) : Json(value.path);
    } else if constexpr (std::is_same_v<M, Vec2> || std::is_same_v<M, Vec3> || std::is_same_v<M, Vec4>) {
      Json a = Json::array();
      for (int i = 0; i < M::length(); ++i) a.push_back(value[i]);
      return a;
    } else if constexpr (std::is_same_v<M, Quat>) {
      // Rounded to 1/10000 degree, so that [30, 45, 10] is written back as authored rather than
      // as 29.999996, and writing what was read gives the same file.
      const Vec3 e = EulerDegreesOf(value);
      auto tidy = [](float degrees) {
        const float r = std::round(degrees * 1e4f) / 1e4f;
        return r >= 360.0f ? r - 360.0f : r;
      };
      return Json::array({tidy(e.x), tidy(e.y), tidy(e.z)});
    } else if constexpr (IsVector<M>::value) {
      using E = typename M::value_type;
      Json a = Json::array();
      for (const auto& e : value) a.push_back(FieldCodec<E>::Write(static_cast<const E&>(e), ctx));
      return a;
    } else if constexpr (IsRef<M>::value) {
      return WriteRef(value, ctx);
    } else if constexpr (HasJsonCodec<M>::value) {
      return M::WriteJson(value, ctx);
    } else {
      return WriteFields(RecordFields<M>(), value, ctx);
    }
  }

 private:
  static bool AllNumbers(const Json& v) {
    for (const Json& e : v)
      if (!e.is_number()) return false;
    return true;
  }
  template <class F>
  static bool FitsFloat(const Json& v) {
    return std::abs(v.get<double>()) <= static_cast<double>(std::numeric_limits<F>::max());
  }
  static bool AllFitFloat(const Json& v) {
    for (const Json& e : v)
      if (!FitsFloat<float>(e)) return false;
    return true;
  }
  // "an array of 2 values" says more than "an array" when the length is what is wrong.
  static std::string Describe(const Json& v) {
    return v.is_array() ? "an array of " + std::to_string(v.size()) + " values" : JsonTypeName(v);
  }

  template <class T>
  static void ReadRef(const Json& v, Ref<T>& out, FieldReadContext& ctx, const std::string& ptr) {
    if (v.is_null()) {
      out = nullptr;
      return;
    }
    if (!v.is_string()) return ctx.Error(ptr, "expected a reference \"#A/B\" or \"@path\", found " + JsonTypeName(v));
    const std::string text = v.get<std::string>();
    SceneObject* target = nullptr;
    if (!text.empty() && text[0] == '#') {
      target = ctx.ResolveInner(std::string_view(text).substr(1));
      if (!target) return ctx.Error(ptr, "no object '" + text.substr(1) + "' in this tree");
    } else if (!text.empty() && text[0] == '@') {
      target = ctx.ResolveResource(std::string_view(text).substr(1));
      if (!target) return ctx.Error(ptr, ctx.ResourceFault(std::string_view(text).substr(1)));
    } else {
      return ctx.Error(ptr, "a reference starts with '#' (inside this tree) or '@' (a resource): '" + text + "'");
    }
    if constexpr (std::is_same_v<T, SceneObject>) {
      out = target;
    } else if constexpr (std::is_same_v<T, Transform>) {
      out = &target->transform();
    } else {
      T* component = target->Get<T>();
      if (!component) return ctx.Error(ptr, "'" + text + "' has no " + std::string(T::kTypeName));
      out = component;
    }
  }

  template <class T>
  static Json WriteRef(const Ref<T>& ref, FieldWriteContext& ctx) {
    const T* target = ref.get();
    if (!target) return nullptr;
    std::string name;
    if constexpr (std::is_same_v<T, SceneObject>) {
      name = ctx.NameOf(*target);
    } else {
      name = ctx.NameOf(target->object());
    }
    return name.empty() ? Json(nullptr) : Json(name);
  }
};

template <class T>
template <class M, class C>
void FieldList<T>::Add(std::string name, M C::*member) {
  static_assert(std::is_base_of_v<C, T>, "the member must belong to the type or a base of it");
  M T::*field = member;
  FieldInfo info;
  info.name = std::move(name);
  info.kind = FieldCodec<M>::Kind();
  info.read = [field](void* object, const Json& value, FieldReadContext& context, const std::string& pointer) {
    FieldCodec<M>::Read(value, static_cast<T*>(object)->*field, context, pointer);
  };
  info.write = [field](const void* object, FieldWriteContext& context) {
    return FieldCodec<M>::Write(static_cast<const T*>(object)->*field, context);
  };
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    struct NoNames final : FieldWriteContext {
      std::string NameOf(const SceneObject&) override { return {}; }
    } noNames;
    static const T defaults{};
    info.defaultValue = FieldCodec<M>::Write(defaults.*field, noNames);
  }
  for (FieldInfo& existing : fields_) {
    if (existing.name == info.name) {  // a subclass redeclares a base field: the later one wins
      existing = std::move(info);
      return;
    }
  }
  fields_.push_back(std::move(info));
}

template <class T>
template <class Call>
void FieldList<T>::AddOperation(std::string name, OperationArgKind arg, Call call) {
  OperationInfo info{std::move(name), arg, [call](void* object, const OperationArg& a) {
                       call(*static_cast<T*>(object), a);
                     }};
  for (OperationInfo& existing : operations_) {
    if (existing.name == info.name) {
      existing = std::move(info);
      return;
    }
  }
  operations_.push_back(std::move(info));
}

template <class T>
template <class C>
void FieldList<T>::Operation(std::string name, void (C::*fn)()) {
  AddOperation(std::move(name), OperationArgKind::None, [fn](T& t, const OperationArg&) { (t.*fn)(); });
}
template <class T>
template <class C>
void FieldList<T>::Operation(std::string name, void (C::*fn)(int)) {
  AddOperation(std::move(name), OperationArgKind::Int, [fn](T& t, const OperationArg& a) { (t.*fn)(a.i); });
}
template <class T>
template <class C>
void FieldList<T>::Operation(std::string name, void (C::*fn)(float)) {
  AddOperation(std::move(name), OperationArgKind::Float, [fn](T& t, const OperationArg& a) { (t.*fn)(a.f); });
}
template <class T>
template <class C>
void FieldList<T>::Operation(std::string name, void (C::*fn)(bool)) {
  AddOperation(std::move(name), OperationArgKind::Bool, [fn](T& t, const OperationArg& a) { (t.*fn)(a.b); });
}
template <class T>
template <class C>
void FieldList<T>::Operation(std::string name, void (C::*fn)(const std::string&)) {
  AddOperation(std::move(name), OperationArgKind::String, [fn](T& t, const OperationArg& a) { (t.*fn)(a.s); });
}

template <class T>
template <class B>
void FieldList<T>::AddBase(const FieldList<B>& base) {
  static_assert(std::is_base_of_v<B, T>, "AddBase takes the fields of a base type");
  for (const FieldInfo& f : base.fields()) {
    FieldInfo info = f;
    info.read = [read = f.read](void* object, const Json& value, FieldReadContext& context,
                                const std::string& pointer) {
      read(static_cast<B*>(static_cast<T*>(object)), value, context, pointer);
    };
    info.write = [write = f.write](const void* object, FieldWriteContext& context) {
      return write(static_cast<const B*>(static_cast<const T*>(object)), context);
    };
    fields_.push_back(std::move(info));
  }
  for (const OperationInfo& o : base.operations()) {
    OperationInfo info = o;
    info.call = [call = o.call](void* object, const OperationArg& a) {
      call(static_cast<B*>(static_cast<T*>(object)), a);
    };
    operations_.push_back(std::move(info));
  }
}

template <class T>
void ReadFields(const FieldList<T>& list, T& object, const Json& value, FieldReadContext& context,
                const std::string& pointer) {
  if (!value.is_object()) {
    context.Error(pointer, "expected an object, found " + JsonTypeName(value));
    return;
  }
  for (auto it = value.begin(); it != value.end(); ++it) {
    const std::string fieldPointer = JsonPointerAppend(pointer, it.key());
    if (const FieldInfo* field = list.Find(it.key())) {
      field->read(&object, it.value(), context, fieldPointer);
    } else {
      context.Error(fieldPointer, "unknown field '" + it.key() + "'");
    }
  }
}

template <class T>
Json WriteFields(const FieldList<T>& list, const T& object, FieldWriteContext& context) {
  Json out = Json::object();
  for (const FieldInfo& field : list.fields()) out[field.name] = field.write(&object, context);
  return out;
}

// A registered component type: its fields and a factory.
struct ComponentType {
  std::string name;
  std::vector<FieldInfo> fields;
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
        adapted.read = [read = f.read](void* object, const Json& value, FieldReadContext& context,
                                       const std::string& pointer) {
          read(static_cast<T*>(static_cast<Component*>(object)), value, context, pointer);
        };
        adapted.write = [write = f.write](const void* object, FieldWriteContext& context) {
          return write(static_cast<const T*>(static_cast<const Component*>(object)), context);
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

  const ComponentType* FindComponent(std::string_view name) const {
    auto it = types_.find(std::string(name));
    return it == types_.end() ? nullptr : &it->second;
  }
  const std::map<std::string, ComponentType>& components() const { return types_; }

  // Reads the fields of a component of a registered type from a JSON object.
  static void ReadComponent(const ComponentType& type, Component& component, const Json& value,
                            FieldReadContext& context, const std::string& pointer);
  static Json WriteComponent(const ComponentType& type, const Component& component, FieldWriteContext& context);

 private:
  std::map<std::string, ComponentType> types_;
};

}  // namespace vessar::platform
