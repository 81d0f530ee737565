#pragma once
// Field declarations: every component type and plain record declares its fields once, and the
// content loader, error messages and the debug inspector all read that one declaration. This
// header only records what each field is (its name, its kind and where it sits); reading and
// writing fields as JSON lives in FieldRegistry.cpp, so that a component header stays free of
// the JSON library.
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
//   FieldRegistry::Global().RegisterComponent<UnitCreep>();   // platform/FieldRegistry.h
//
// A field's default is its value in a default-constructed object. Supported field types: bool,
// int, float, double, std::string, Vec2, Vec3, Vec4 (colours), Quat (Euler angles in degrees),
// AssetPath, enumerations with VESSAR_ENUM_NAMES, records with DescribeFields, std::vector of any
// of these, and Ref<SceneObject>, Ref<Transform> or Ref<component>. In JSON a reference is
// "#A/B" (an object inside the same tree; "#" is its root), "@path" (another resource: a
// template's root) or null.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/AssetPath.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace vessar::platform {

using Json = nlohmann::json;

// Names of an enumeration's values 0, 1, 2, ... in order: VESSAR_ENUM_NAMES(TowerType, "Turret", ...)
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
  // A fault that follows from another one (a reference to a component that failed to load):
  // listed after the faults that cause it, so that an author reads the cause first.
  virtual void FollowOnError(const std::string& pointer, const std::string& message) { Error(pointer, message); }
  // Why `object` lacks a component that the file gave it, or "" when the file gave it none.
  virtual std::string MissingComponentCause(const SceneObject& /*object*/) { return {}; }
  // A value the game can play, but not the way its author probably meant.
  virtual void Warning(const std::string& /*pointer*/, const std::string& /*message*/) {}
  // The items of a named set ("resource kinds"), for lists with one entry per item; nullopt
  // when the set is unknown here, which leaves such lists unchecked.
  virtual std::optional<std::vector<std::string>> ItemsOf(std::string_view /*set*/) { return std::nullopt; }
  // Whether a scene of this name exists; true when it cannot be told.
  virtual bool SceneExists(std::string_view /*name*/) { return true; }
  // The file's label for a scene name, for messages ("assets/Scenes/Level2.json").
  virtual std::string SceneFile(std::string_view name) { return "Scenes/" + std::string(name) + ".json"; }
  // "; did you mean 'Vessar_Menu'?" for a scene that does not exist, or "".
  virtual std::string SceneSuggestion(std::string_view /*name*/) { return {}; }
};

// What writing needs: names for referenced objects.
class FieldWriteContext {
 public:
  virtual ~FieldWriteContext() = default;
  // "#A/B" for an object of the tree being written, "@path" for a template of a resource, or
  // an empty string when the object has no name that a file could hold.
  virtual std::string NameOf(const SceneObject& object) = 0;
};

enum class FieldKind { Bool, Int, Float, String, Vector, Rotation, Asset, Enum, List, Record, Reference };

struct FieldInfo;

// What a value of one field type is, for the reader and writer: its kind and the few typed
// operations they cannot do on raw memory. One per type, built on first use (ValueTypeOf).
struct ValueType {
  enum class Target { Object, Transform, Component };

  FieldKind kind = FieldKind::Bool;
  // Int and Enum: access through 64-bit integers, and an Int's limits.
  bool isSigned = true;
  std::int64_t minInt = 0;
  std::uint64_t maxInt = 0;
  std::int64_t (*getSigned)(const void* value) = nullptr;
  void (*setSigned)(void* value, std::int64_t to) = nullptr;
  std::uint64_t (*getUnsigned)(const void* value) = nullptr;
  void (*setUnsigned)(void* value, std::uint64_t to) = nullptr;
  // Float: a double rather than a float.
  bool isDouble = false;
  // Vector: 2, 3 or 4 numbers.
  int length = 0;
  // Enum: the names of the values 0, 1, 2, ...
  const std::string_view* names = nullptr;
  std::size_t nameCount = 0;
  // List. std::vector<bool> hands out no element addresses: `at` is null and the bits are
  // reached through getBit/setBit.
  const ValueType& (*element)() = nullptr;
  std::size_t (*size)(const void* list) = nullptr;
  void (*reset)(void* list, std::size_t count) = nullptr;  // `count` default elements
  void* (*at)(void* list, std::size_t index) = nullptr;
  bool (*getBit)(const void* list, std::size_t index) = nullptr;
  void (*setBit)(void* list, std::size_t index, bool bit) = nullptr;
  // Record: its fields, and a default-constructed value (for listing the defaults).
  const std::vector<FieldInfo>& (*fields)() = nullptr;
  void* (*create)() = nullptr;
  void (*destroy)(void* value) = nullptr;
  // Reference: what it points at, and the component's type name for messages.
  Target target = Target::Object;
  std::string_view targetName;
  const SceneObject* (*referred)(const void* ref) = nullptr;  // null when unset or gone
  bool (*refer)(void* ref, SceneObject* to) = nullptr;        // false: `to` has no such component
  // A type that reads and writes itself (HasJsonCodec): used instead of the kind's own codec.
  void (*readJson)(const Json& value, void* out, FieldReadContext& context, const std::string& pointer) = nullptr;
  void (*writeJson)(const void* value, FieldWriteContext& context, Json& out) = nullptr;
};

// What the loader checks in a field's value beyond its type, declared beside the field so that
// an unplayable value is refused at load, with its place in the file, instead of silently
// spoiling a level. Range and entry faults stop the file from loading; a list of the wrong
// length or an unknown scene is a warning that says what the game will do with it.
struct FieldCheck {
  // A number (or each number of a list of numbers) is at least `min` (above it when
  // `minExclusive`) and at most `max`.
  bool hasMin = false;
  bool minExclusive = false;
  double min = 0.0;
  bool hasMax = false;
  double max = 0.0;
  // A list holds at least this many entries; null references do not count.
  std::size_t minEntries = 0;
  // A list written in the file holds one entry per item of a named set ("resource kinds");
  // an empty list is left alone. `effect` says what the game does otherwise.
  std::string onePer;
  // A string names a scene (an empty one names none). `effect` says what happens otherwise.
  bool scene = false;
  std::string effect;
  // A reference to an object: the object carries this component.
  std::string_view needs;
  bool (*carries)(const SceneObject& object) = nullptr;

  // Play sanity: a value the game takes but no level can mean (a cooldown of 0, a million hit
  // points, an armour type outside the table). A warning at load that says what the game will do
  // and how to fix it; the file still loads. Checked on values written in the file.
  bool hasSaneMin = false;
  double saneMin = 0.0;  // the value must be above it
  std::string lowAdvice;
  bool hasSaneMax = false;
  double saneMax = 0.0;  // the value must be at most this
  std::string highAdvice;
  std::size_t saneEntries = 0;  // a list written with fewer entries
  std::string fewAdvice;
  std::string indexIn;  // an int is an index into a named set ("armour types")
  std::string indexAdvice;

  bool any() const { return hasMin || hasMax || minEntries > 0 || !onePer.empty() || scene || carries; }
  bool anySane() const { return hasSaneMin || hasSaneMax || saneEntries > 0 || !indexIn.empty(); }
};

// One field of a type, erased so that lists of fields of any type can be walked.
struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Bool;
  const ValueType* type = nullptr;
  // The field inside an object of the type whose list holds this entry.
  std::function<void*(void* object)> member;
  // One line for the designer: what the value does in the game.
  std::string meaning;
  FieldCheck check;

  // Declared checks, chained after FieldList::Add: f.Add("count", &SubWave::count, "...").AtLeast(0);
  FieldInfo& AtLeast(double least) {
    check.hasMin = true;
    check.minExclusive = false;
    check.min = least;
    return *this;
  }
  FieldInfo& Above(double bound) {
    check.hasMin = true;
    check.minExclusive = true;
    check.min = bound;
    return *this;
  }
  FieldInfo& AtMost(double most) {
    check.hasMax = true;
    check.max = most;
    return *this;
  }
  FieldInfo& MinEntries(std::size_t count) {
    check.minEntries = count;
    return *this;
  }
  FieldInfo& OnePer(std::string set, std::string effect) {
    check.onePer = std::move(set);
    check.effect = std::move(effect);
    return *this;
  }
  FieldInfo& SceneName(std::string effect) {
    check.scene = true;
    check.effect = std::move(effect);
    return *this;
  }
  // Play-sanity warnings (FieldCheck); `advice` says what the game does and how to fix it.
  FieldInfo& SaneAbove(double bound, std::string advice) {
    check.hasSaneMin = true;
    check.saneMin = bound;
    check.lowAdvice = std::move(advice);
    return *this;
  }
  FieldInfo& SaneAtMost(double most, std::string advice) {
    check.hasSaneMax = true;
    check.saneMax = most;
    check.highAdvice = std::move(advice);
    return *this;
  }
  FieldInfo& SaneEntries(std::size_t count, std::string advice) {
    check.saneEntries = count;
    check.fewAdvice = std::move(advice);
    return *this;
  }
  FieldInfo& IndexIn(std::string set, std::string advice) {
    check.indexIn = std::move(set);
    check.indexAdvice = std::move(advice);
    return *this;
  }
  template <class C>
  FieldInfo& Carries() {
    check.needs = C::kTypeName;
    check.carries = [](const SceneObject& object) { return object.Get<C>() != nullptr; };
    return *this;
  }
};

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
// const std::string& pointer) and static void WriteJson(const T&, FieldWriteContext&, Json& out). For
// values whose parts check each other (an operation name against its component type).
template <class T, class = void>
struct HasJsonCodec : std::false_type {};
template <class T>
struct HasJsonCodec<T, std::void_t<decltype(T::ReadJson(std::declval<const Json&>(), std::declval<T&>(),
                                                        std::declval<FieldReadContext&>(),
                                                        std::declval<const std::string&>()))>>
    : std::true_type {};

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
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class M>
const ValueType& ValueTypeOf();

template <class T>
class FieldList {
 public:
  // `meaning` is the one line a designer reads in --list-components and the schema.
  template <class M, class C>
  FieldInfo& Add(std::string name, M C::*member, std::string meaning = {});
  // A field of a record that the type holds by value (a unit's targeting settings), named,
  // read and written as if the type held it itself: the record's grouping stays out of content.
  template <class M, class R, class C>
  FieldInfo& Add(std::string name, R C::*record, M R::*member, std::string meaning = {});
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
  template <class M>
  FieldInfo& AddInfo(std::string name, std::function<void*(void* object)> member, std::string meaning);

  std::vector<FieldInfo> fields_;
  std::vector<OperationInfo> operations_;
};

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

template <class M>
constexpr FieldKind KindOf() {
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

template <class M>
ValueType MakeValueType() {
  ValueType t;
  t.kind = KindOf<M>();
  if constexpr (HasJsonCodec<M>::value) {
    t.readJson = [](const Json& v, void* out, FieldReadContext& c, const std::string& p) {
      M::ReadJson(v, *static_cast<M*>(out), c, p);
    };
    t.writeJson = [](const void* v, FieldWriteContext& c, Json& out) { M::WriteJson(*static_cast<const M*>(v), c, out); };
  } else if constexpr (std::is_enum_v<M>) {
    static_assert(HasEnumNames<M>::value, "enumeration field needs VESSAR_ENUM_NAMES");
    t.names = EnumNames<M>::names;
    t.nameCount = std::size(EnumNames<M>::names);
    t.getSigned = [](const void* v) { return static_cast<std::int64_t>(*static_cast<const M*>(v)); };
    t.setSigned = [](void* v, std::int64_t to) { *static_cast<M*>(v) = static_cast<M>(to); };
  } else if constexpr (std::is_integral_v<M> && !std::is_same_v<M, bool>) {
    using Limits = std::numeric_limits<M>;
    t.isSigned = Limits::is_signed;
    t.minInt = static_cast<std::int64_t>(Limits::min());
    t.maxInt = static_cast<std::uint64_t>(Limits::max());
    if constexpr (Limits::is_signed) {
      t.getSigned = [](const void* v) { return static_cast<std::int64_t>(*static_cast<const M*>(v)); };
      t.setSigned = [](void* v, std::int64_t to) { *static_cast<M*>(v) = static_cast<M>(to); };
    } else {
      t.getUnsigned = [](const void* v) { return static_cast<std::uint64_t>(*static_cast<const M*>(v)); };
      t.setUnsigned = [](void* v, std::uint64_t to) { *static_cast<M*>(v) = static_cast<M>(to); };
    }
  } else if constexpr (std::is_floating_point_v<M>) {
    static_assert(std::is_same_v<M, float> || std::is_same_v<M, double>, "number fields are float or double");
    t.isDouble = std::is_same_v<M, double>;
  } else if constexpr (std::is_same_v<M, Vec2> || std::is_same_v<M, Vec3> || std::is_same_v<M, Vec4>) {
    t.length = M::length();
  } else if constexpr (IsVector<M>::value) {
    using E = typename M::value_type;
    t.element = &ValueTypeOf<E>;
    t.size = [](const void* list) { return static_cast<const M*>(list)->size(); };
    t.reset = [](void* list, std::size_t count) { *static_cast<M*>(list) = M(count); };
    if constexpr (std::is_same_v<E, bool>) {
      t.getBit = [](const void* list, std::size_t i) -> bool { return (*static_cast<const M*>(list))[i]; };
      t.setBit = [](void* list, std::size_t i, bool bit) { (*static_cast<M*>(list))[i] = bit; };
    } else {
      t.at = [](void* list, std::size_t i) -> void* { return &(*static_cast<M*>(list))[i]; };
    }
  } else if constexpr (IsRef<M>::value) {
    using R = std::remove_cv_t<std::remove_pointer_t<decltype(std::declval<const M&>().get())>>;
    if constexpr (std::is_same_v<R, SceneObject>) {
      t.target = ValueType::Target::Object;
      t.referred = [](const void* ref) -> const SceneObject* { return static_cast<const M*>(ref)->get(); };
      t.refer = [](void* ref, SceneObject* to) {
        *static_cast<M*>(ref) = to;
        return true;
      };
    } else {
      t.target = std::is_same_v<R, Transform> ? ValueType::Target::Transform : ValueType::Target::Component;
      if constexpr (!std::is_same_v<R, Transform>) t.targetName = R::kTypeName;
      t.referred = [](const void* ref) -> const SceneObject* {
        const R* target = static_cast<const M*>(ref)->get();
        return target ? &target->object() : nullptr;
      };
      t.refer = [](void* ref, SceneObject* to) {
        if (!to) {
          *static_cast<M*>(ref) = nullptr;
          return true;
        }
        R* target = nullptr;
        if constexpr (std::is_same_v<R, Transform>) {
          target = &to->transform();
        } else {
          target = to->Get<R>();
        }
        if (!target) return false;
        *static_cast<M*>(ref) = target;
        return true;
      };
    }
  } else if constexpr (KindOf<M>() == FieldKind::Record) {
    t.fields = []() -> const std::vector<FieldInfo>& { return RecordFields<M>().fields(); };
    t.create = []() -> void* { return new M(); };
    t.destroy = [](void* value) { delete static_cast<M*>(value); };
  }
  return t;
}

template <class M>
const ValueType& ValueTypeOf() {
  static const ValueType type = MakeValueType<M>();
  return type;
}

template <class T>
template <class M, class C>
FieldInfo& FieldList<T>::Add(std::string name, M C::*member, std::string meaning) {
  static_assert(std::is_base_of_v<C, T>, "the member must belong to the type or a base of it");
  M T::*field = member;
  return AddInfo<M>(
      std::move(name), [field](void* object) -> void* { return &(static_cast<T*>(object)->*field); },
      std::move(meaning));
}

template <class T>
template <class M, class R, class C>
FieldInfo& FieldList<T>::Add(std::string name, R C::*record, M R::*member, std::string meaning) {
  static_assert(std::is_base_of_v<C, T>, "the record must belong to the type or a base of it");
  R T::*held = record;
  return AddInfo<M>(
      std::move(name), [held, member](void* object) -> void* { return &((static_cast<T*>(object)->*held).*member); },
      std::move(meaning));
}

template <class T>
template <class M>
FieldInfo& FieldList<T>::AddInfo(std::string name, std::function<void*(void* object)> member, std::string meaning) {
  FieldInfo info;
  info.name = std::move(name);
  info.kind = KindOf<M>();
  info.type = &ValueTypeOf<M>();
  info.member = std::move(member);
  info.meaning = std::move(meaning);
  for (FieldInfo& existing : fields_) {
    if (existing.name == info.name) {  // a subclass redeclares a base field: the later one wins
      existing = std::move(info);
      return existing;
    }
  }
  fields_.push_back(std::move(info));
  return fields_.back();
}

template <class T>
template <class B>
void FieldList<T>::AddBase(const FieldList<B>& base) {
  static_assert(std::is_base_of_v<B, T>, "AddBase takes the fields of a base type");
  for (const FieldInfo& f : base.fields()) {
    FieldInfo info = f;
    info.member = [member = f.member](void* object) {
      return member(static_cast<B*>(static_cast<T*>(object)));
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

}  // namespace vessar::platform
