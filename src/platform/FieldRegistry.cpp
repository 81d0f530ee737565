/*
 * Moves values between JSON and C++ memory, guided by ValueType and FieldInfo descriptions instead
 * of code per type. ReadValue and WriteValue switch on the kind of a value and call themselves for
 * list elements, and records go through ReadFields and WriteFields, which handle each member the
 * same way. Reading reports a fault to the context with the JSON pointer of its place and carries
 * on with the next field, so one pass can collect many faults. The checks declared with a field
 * run after it is read, on the value in memory and not on the JSON. The registry part gives types
 * readable names and works out defaults by writing a field of a freshly created object.
 */
#include "platform/FieldRegistry.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/NameSuggestion.h"

namespace vessar::platform {

// Escapes '~' and '/' in the token as JSON Pointer requires, one character at a time so that the
// '~' of an escape is not escaped again: "a/b~c" is appended as "/a~1b~0c". CheckField relies on
// this, as it cuts the last token off at the last '/'.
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

// Digits never need escaping, so the index is appended as it is: "/items" and 2 give "/items/2".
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
  // Reached only by a value that is none of the enumerators.
  return "nothing";
}

// The names carry their article because they are put straight after "found " in error messages.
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

namespace {

// True for an empty array as well, so callers compare the size first.
bool AllNumbers(const Json& v) {
  for (const Json& e : v)
    if (!e.is_number()) return false;
  return true;
}

// Needs a number in v, as get<double> throws on other types. The comparison is made in double,
// before any narrowing: 1e39 is above the float maximum of about 3.4e38 and is refused. Infinity
// and NaN fail it too.
template <class F>
bool FitsFloat(const Json& v) {
  return std::abs(v.get<double>()) <= static_cast<double>(std::numeric_limits<F>::max());
}

bool AllFitFloat(const Json& v) {
  for (const Json& e : v)
    if (!FitsFloat<float>(e)) return false;
  return true;
}

// "an array of 2 values" says more than "an array" when the length is what is wrong.
std::string Describe(const Json& v) {
  return v.is_array() ? "an array of " + std::to_string(v.size()) + " values" : JsonTypeName(v);
}

// v must hold at least V::length() numbers, because indexing a const array past its end is
// undefined. ReadValue checks size, type and range before it calls this.
template <class V>
void ReadNumbers(V& out, const Json& v) {
  for (int i = 0; i < V::length(); ++i) out[i] = v[static_cast<std::size_t>(i)].get<float>();
}

template <class V>
Json WriteNumbers(const V& value) {
  Json a = Json::array();
  for (int i = 0; i < V::length(); ++i) a.push_back(value[i]);
  return a;
}

// Takes the three forms in which the JSON library can hold a number: unsigned, signed and floating
// point. A floating point value is accepted when it is whole, so 3.0 reads as 3 while 2.5 is an
// error. After an error `out` has not been touched.
void ReadInt(const ValueType& t, void* out, const Json& v, FieldReadContext& ctx, const std::string& ptr) {
  // Range checked before converting: an out-of-range conversion would wrap or be undefined.
  auto outOfRange = [&] {
    // The lower bound is shown as 0 for unsigned types, whose minInt is not consulted anywhere in
    // this function.
    ctx.Error(ptr, v.dump() + " is out of range " + (t.isSigned ? std::to_string(t.minInt) : std::string("0")) +
                       " to " + std::to_string(t.maxInt));
  };
  // Call only after the range check: for an unsigned type i is then known not to be negative, so
  // the cast keeps its value.
  auto setSigned = [&](std::int64_t i) {
    if (t.isSigned) {
      t.setSigned(out, i);
    } else {
      t.setUnsigned(out, static_cast<std::uint64_t>(i));
    }
  };
  // Tested before is_number_integer, which is also true for unsigned values. Fetching one above
  // the int64 maximum as signed would turn it negative.
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > t.maxInt) return outOfRange();
    if (t.isSigned) {
      t.setSigned(out, static_cast<std::int64_t>(u));
    } else {
      t.setUnsigned(out, u);
    }
  } else if (v.is_number_integer()) {
    const auto i = v.get<std::int64_t>();
    // The sign is tested before the cast to unsigned: -5 would become 2^64 - 5 and look larger
    // than any maximum, though it may be valid for a signed type.
    const bool outside = t.isSigned ? (i < t.minInt || (i > 0 && static_cast<std::uint64_t>(i) > t.maxInt))
                                    : (i < 0 || static_cast<std::uint64_t>(i) > t.maxInt);
    if (outside) return outOfRange();
    setSigned(i);
  } else if (v.is_number_float() && std::trunc(v.get<double>()) == v.get<double>()) {
    // d is whole here, so "at least max + 1" means the same as "above max": with a maximum of 255,
    // 255.0 passes and 256.0 is refused. Infinity also gets this far, since it equals its own
    // truncation, and the range check stops it.
    const double d = v.get<double>();
    const double low = t.isSigned ? static_cast<double>(t.minInt) : 0.0;
    // max + 1 is a power of two: exact as a double (for 64 bits max itself rounds up to it).
    if (d < low || d >= static_cast<double>(t.maxInt) + 1.0) return outOfRange();
    if (t.isSigned) {
      t.setSigned(out, static_cast<std::int64_t>(d));
    } else {
      t.setUnsigned(out, static_cast<std::uint64_t>(d));
    }
  } else {
    ctx.Error(ptr, "expected a whole number, found " + JsonTypeName(v));
  }
}

// Null clears the reference, '#' looks inside the tree and '@' asks for a resource. A reference
// that cannot be resolved is reported before `refer` is called, so the field keeps what it pointed
// at.
void ReadReference(const ValueType& t, void* out, const Json& v, FieldReadContext& ctx, const std::string& ptr) {
  if (v.is_null()) {
    t.refer(out, nullptr);
    return;
  }
  if (!v.is_string()) return ctx.Error(ptr, "expected a reference \"#A/B\" or \"@path\", found " + JsonTypeName(v));
  const std::string text = v.get<std::string>();
  SceneObject* target = nullptr;
  if (!text.empty() && text[0] == '#') {
    // The marker is dropped before the lookup: "#Door/Handle" is searched as "Door/Handle". The
    // view points into `text`, which lives until the function returns.
    target = ctx.ResolveInner(std::string_view(text).substr(1));
    if (!target) return ctx.Error(ptr, "no object '" + text.substr(1) + "' in this tree");
  } else if (!text.empty() && text[0] == '@') {
    target = ctx.ResolveResource(std::string_view(text).substr(1));
    if (!target) return ctx.Error(ptr, ctx.ResourceFault(std::string_view(text).substr(1)));
  } else {
    return ctx.Error(ptr, "a reference starts with '#' (inside this tree) or '@' (a resource): '" + text + "'");
  }
  // The object exists, but `refer` can still turn it down when it lacks what the field points at.
  // If the context knows why the component is missing, the reason is added in brackets and the
  // fault is passed on as a follow-on error.
  if (!t.refer(out, target)) {
    const std::string message = "'" + text + "' has no " + std::string(t.targetName);
    const std::string cause = ctx.MissingComponentCause(*target);
    if (cause.empty()) {
      ctx.Error(ptr, message);
    } else {
      ctx.FollowOnError(ptr, message + " (" + cause + ")");
    }
  }
}

// A float field's value as its author wrote it: -0.8, not -0.800000011920929.
std::string Number(double value) {
  // A float widened to double survives the trip to float and back, so it is printed with the few
  // digits a float needs. A double such as 0.1 changes on that trip and is printed as a double.
  const auto single = static_cast<float>(value);
  return static_cast<double>(single) == value ? fmt::format("{}", single) : fmt::format("{}", value);
}

// The number held by an Int or Float value.
double NumberAt(const ValueType& t, const void* value) {
  if (t.kind == FieldKind::Float)
    return t.isDouble ? *static_cast<const double*>(value) : static_cast<double>(*static_cast<const float*>(value));
  // Integers beyond 2^53 become the nearest double, so the checks compare that rounded value.
  return t.isSigned ? static_cast<double>(t.getSigned(value)) : static_cast<double>(t.getUnsigned(value));
}

// Reports at most one fault and does not undo the stored value. The comparisons are written as
// "not within" so that NaN, for which every ordering is false, counts as a fault. With an
// exclusive minimum of 0, the value 0 is refused; with an inclusive one it passes.
void CheckRange(const FieldCheck& c, double number, FieldReadContext& ctx, const std::string& ptr) {
  if (c.hasMin && c.minExclusive && !(number > c.min))
    return ctx.Error(ptr, "must be above " + Number(c.min) + ", found " + Number(number));
  if (c.hasMin && !c.minExclusive && !(number >= c.min))
    return ctx.Error(ptr, "must be at least " + Number(c.min) + ", found " + Number(number));
  if (c.hasMax && !(number <= c.max)) ctx.Error(ptr, "must be at most " + Number(c.max) + ", found " + Number(number));
}

std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

// Singular only for exactly one: "0 entries", "1 entry", "2 entries".
std::string Entries(std::size_t count) { return std::to_string(count) + (count == 1 ? " entry" : " entries"); }

// A bound as a designer writes it: 1000000, not 1e+06.
std::string Bound(double value) {
  // Below 1e15 a whole double is exact, so printing it without decimals loses nothing. Fractions
  // such as 2.5 and larger values go through Number.
  return value == std::floor(value) && std::fabs(value) < 1e15 ? fmt::format("{:.0f}", value) : Number(value);
}

// Play-sanity warnings on a value just read (FieldCheck).
void CheckSanity(const FieldInfo& field, void* value, FieldReadContext& ctx, const std::string& ptr) {
  const FieldCheck& c = field.check;
  const ValueType& t = *field.type;
  if (t.kind == FieldKind::Int || t.kind == FieldKind::Float) {
    const double number = NumberAt(t, value);
    // The lower limit itself already warns, while the upper limit itself is still fine. At most
    // one of the two warnings is given.
    if (c.hasSaneMin && !(number > c.saneMin)) {
      ctx.Warning(ptr, fmt::format("{} {} is not above {}: {}", field.name, Number(number), Bound(c.saneMin), c.lowAdvice));
    } else if (c.hasSaneMax && !(number <= c.saneMax)) {
      ctx.Warning(ptr, fmt::format("{} {} is beyond what a level can mean (more than {}): {}", field.name, Number(number),
                                   Bound(c.saneMax), c.highAdvice));
    }
    // A negative index gets no table warning.
    if (!c.indexIn.empty() && t.kind == FieldKind::Int && number >= 0) {
      // Without a value from ItemsOf there is no table to compare with and the check is skipped.
      // With three items, index 2 passes and index 3 warns that the table runs from 0 to 2.
      if (std::optional<std::vector<std::string>> items = ctx.ItemsOf(c.indexIn);
          items && number >= static_cast<double>(items->size())) {
        // An empty table has its own wording because size() - 1 would wrap around to a huge
        // number.
        const std::string table = items->empty() ? "the table of " + c.indexIn + " is empty"
                                                 : fmt::format("the {} are 0 to {} ({})", c.indexIn, items->size() - 1,
                                                               Joined(*items));
        ctx.Warning(ptr, fmt::format("{} {} is outside the table: {}; {}", field.name, Number(number), table, c.indexAdvice));
      }
    }
  }
  // Counts all entries, including references that point at nothing, unlike the minEntries check in
  // CheckField.
  if (c.saneEntries > 0 && t.kind == FieldKind::List && t.size(value) < c.saneEntries)
    ctx.Warning(ptr, fmt::format("{} has {}: {}", field.name, Entries(t.size(value)), c.fewAdvice));
}

// The checks declared with a field, on the value just read (`written`) or on the value it kept.
void CheckField(const FieldInfo& field, void* value, FieldReadContext& ctx, const std::string& ptr, bool written) {
  // With `written` false only the minEntries check can run; the others require a value from the
  // file. When ReadValue has refused a value, the checks still run, on whatever the member holds
  // then.
  const FieldCheck& c = field.check;
  const ValueType& t = *field.type;
  if (written && (c.hasMin || c.hasMax)) {
    if (t.kind == FieldKind::Int || t.kind == FieldKind::Float) {
      CheckRange(c, NumberAt(t, value), ctx, ptr);
    } else if (t.kind == FieldKind::List && t.at &&
               (t.element().kind == FieldKind::Int || t.element().kind == FieldKind::Float)) {
      // A range declared on a list applies to each element, and a fault carries the pointer of
      // that element, such as "/weights/2".
      for (std::size_t i = 0; i < t.size(value); ++i)
        CheckRange(c, NumberAt(t.element(), t.at(value, i)), ctx, JsonPointerAppend(ptr, i));
    }
  }
  if (c.minEntries > 0 && t.kind == FieldKind::List) {
    std::size_t count = t.size(value);
    // References that point at nothing do not count: a list read from [null, "#A"] has one entry
    // here, not two.
    if (t.at && t.element().kind == FieldKind::Reference) {
      count = 0;
      for (std::size_t i = 0; i < t.size(value); ++i)
        if (t.element().referred(t.at(value, i))) ++count;
    }
    if (count < c.minEntries) {
      const std::string message = "needs at least " + Entries(c.minEntries) + ", found " + std::to_string(count);
      // A list left out of the file has no place of its own to point at, so the last token is cut
      // off: "/objects/2/waves" becomes "/objects/2".
      if (written) {
        ctx.Error(ptr, message);
      } else {
        // Not written at all: the fault sits at the object that should hold it.
        ctx.Error(ptr.substr(0, ptr.rfind('/')), "'" + field.name + "' " + message + " (it is not written)");
      }
    }
  }
  // The list should have one entry for each item of the named set, so too many warns as well as
  // too few. An empty list is let through without a warning.
  if (written && !c.onePer.empty() && t.kind == FieldKind::List && t.size(value) > 0) {
    if (std::optional<std::vector<std::string>> items = ctx.ItemsOf(c.onePer);
        items && items->size() != t.size(value)) {
      ctx.Warning(ptr, fmt::format("{} has {} for {} {} ({}): {}", field.name, Entries(t.size(value)), items->size(),
                                   c.onePer, Joined(*items), c.effect));
    }
  }
  if (written && c.scene && t.kind == FieldKind::String) {
    // An empty name means no scene was given and is not looked up.
    const std::string& name = *static_cast<const std::string*>(value);
    if (!name.empty() && !ctx.SceneExists(name))
      ctx.Warning(ptr, fmt::format("no scene '{}' (no file {}{}): {}", name, ctx.SceneFile(name),
                                   ctx.SceneSuggestion(name), c.effect));
  }
  if (written && c.anySane()) CheckSanity(field, value, ctx, ptr);
  if (written && c.carries && t.kind == FieldKind::Reference) {
    // A null reference passes; `carries` is asked only about an object that is there.
    if (const SceneObject* target = t.referred(value); target && !c.carries(*target)) {
      const std::string message = "'" + target->name + "' has no " + std::string(c.needs);
      const std::string cause = ctx.MissingComponentCause(*target);
      if (cause.empty()) {
        ctx.Error(ptr, message);
      } else {
        ctx.FollowOnError(ptr, message + " (" + cause + ")");
      }
    }
  }
}

// The fields of one object, whose `member` takes `object`.
void ReadFields(const std::vector<FieldInfo>& fields, void* object, const Json& value, FieldReadContext& context,
                const std::string& pointer, std::string_view typeName) {
  // Stops here because the loops below treat `value` as an object with keys.
  if (!value.is_object()) {
    context.Error(pointer, "expected an object, found " + JsonTypeName(value));
    return;
  }
  // Walks the keys of the file and not the declared fields, so a field the file leaves out keeps
  // the value it had before.
  for (auto it = value.begin(); it != value.end(); ++it) {
    const std::string fieldPointer = JsonPointerAppend(pointer, it.key());
    const FieldInfo* field = nullptr;
    for (const FieldInfo& f : fields) {
      if (f.name == it.key()) {
        field = &f;
        break;
      }
    }
    if (field) {
      void* member = field->member(object);
      // Reading must come before CheckField, which looks at the member and not at the JSON.
      ReadValue(*field->type, member, it.value(), context, fieldPointer);
      CheckField(*field, member, context, fieldPointer, /*written=*/true);
    } else {
      // An unknown key is an error but does not stop the loop, so the remaining keys are still
      // read. The known names are gathered only now, for the suggestion. Records pass no type
      // name, and the message then leaves out " of ...".
      std::vector<std::string_view> known;
      for (const FieldInfo& f : fields) known.push_back(f.name);
      context.Error(fieldPointer, "unknown field '" + it.key() + "'" +
                                      (typeName.empty() ? std::string() : " of " + std::string(typeName)) +
                                      NameSuggestion::DidYouMean(it.key(), known));
    }
  }
  // A list that must hold entries is checked even when the file leaves it out.
  for (const FieldInfo& f : fields)
    if (f.check.minEntries > 0 && !value.contains(f.name))
      CheckField(f, f.member(object), context, JsonPointerAppend(pointer, f.name), /*written=*/false);
}

Json WriteFields(const std::vector<FieldInfo>& fields, const void* object, FieldWriteContext& context) {
  // Made an object at once, so that a type without fields is written as {} and not as null.
  Json out = Json::object();
  // The members are only read here: `member` is shared with reading, which needs them writable.
  void* writable = const_cast<void*>(object);
  for (const FieldInfo& field : fields) out[field.name] = WriteValue(*field.type, field.member(writable), context);
  return out;
}

}  // namespace

void ReadValue(const ValueType& t, void* out, const Json& v, FieldReadContext& ctx, const std::string& ptr) {
  // A type with its own reader bypasses the kinds altogether, including their type and range
  // checks.
  if (t.readJson) return t.readJson(v, out, ctx, ptr);
  switch (t.kind) {
    case FieldKind::Bool:
      if (!v.is_boolean()) return ctx.Error(ptr, "expected true or false, found " + JsonTypeName(v));
      *static_cast<bool*>(out) = v.get<bool>();
      return;
    case FieldKind::Enum: {
      if (!v.is_string()) return ctx.Error(ptr, "expected a name, found " + JsonTypeName(v));
      const std::string name = v.get<std::string>();
      // The position of the name is the stored number, so `names` must follow the enumerator
      // values from 0 up: with names Off and On, "On" stores 1.
      for (std::size_t i = 0; i < t.nameCount; ++i) {
        if (t.names[i] == name) {
          t.setSigned(out, static_cast<std::int64_t>(i));
          return;
        }
      }
      std::string known;
      std::vector<std::string_view> names(t.names, t.names + t.nameCount);
      for (std::string_view n : names) known += (known.empty() ? "" : ", ") + std::string(n);
      return ctx.Error(ptr, "unknown value '" + name + "'" + NameSuggestion::DidYouMean(name, names) +
                                " (one of: " + known + ")");
    }
    case FieldKind::Int: return ReadInt(t, out, v, ctx, ptr);
    case FieldKind::Float:
      if (!v.is_number()) return ctx.Error(ptr, "expected a number, found " + JsonTypeName(v));
      if (t.isDouble) {
        // For a double the limit is its own maximum, so only infinity and NaN are turned away.
        if (!FitsFloat<double>(v)) return ctx.Error(ptr, v.dump() + " is out of range for a number");
        *static_cast<double*>(out) = v.get<double>();
      } else {
        if (!FitsFloat<float>(v)) return ctx.Error(ptr, v.dump() + " is out of range for a number");
        *static_cast<float*>(out) = static_cast<float>(v.get<double>());
      }
      return;
    case FieldKind::String:
      if (!v.is_string()) return ctx.Error(ptr, "expected a string, found " + JsonTypeName(v));
      *static_cast<std::string*>(out) = v.get<std::string>();
      return;
    case FieldKind::Asset:
      // Null means no asset. WriteValue turns an empty path back into null, so the two agree.
      if (v.is_null()) {
        static_cast<AssetPath*>(out)->path.clear();
      } else if (v.is_string()) {
        static_cast<AssetPath*>(out)->path = v.get<std::string>();
      } else {
        ctx.Error(ptr, "expected an asset name, found " + JsonTypeName(v));
      }
      return;
    case FieldKind::Vector: {
      const int n = t.length;
      if (!v.is_array() || static_cast<int>(v.size()) != n || !AllNumbers(v))
        return ctx.Error(ptr, "expected an array of " + std::to_string(n) + " numbers, found " + Describe(v));
      if (!AllFitFloat(v)) return ctx.Error(ptr, "a number is out of range in " + v.dump());
      // Every length other than 2 and 3 is handled as Vec4, so a description must not use a length
      // outside 2 to 4.
      if (n == 2) return ReadNumbers(*static_cast<Vec2*>(out), v);
      if (n == 3) return ReadNumbers(*static_cast<Vec3*>(out), v);
      return ReadNumbers(*static_cast<Vec4*>(out), v);
    }
    case FieldKind::Rotation:
      if (!v.is_array() || v.size() != 3 || !AllNumbers(v))
        return ctx.Error(ptr, "expected Euler angles [x, y, z] in degrees, found " + Describe(v));
      if (!AllFitFloat(v)) return ctx.Error(ptr, "an angle is out of range in " + v.dump());
      *static_cast<Quat*>(out) = Euler(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
      return;
    case FieldKind::List: {
      if (!v.is_array()) return ctx.Error(ptr, "expected an array, found " + JsonTypeName(v));
      const ValueType& element = t.element();
      // Fresh default elements, as a list read from a file replaces the one before.
      t.reset(out, v.size());
      // An element that cannot be read is reported under its own index and the loop goes on, so
      // the list keeps the length of the array.
      for (std::size_t i = 0; i < v.size(); ++i) {
        if (t.at) {
          ReadValue(element, t.at(out, i), v[i], ctx, JsonPointerAppend(ptr, i));
        } else {
          // Lists without `at` cannot hand out the address of an element, so it is read into a
          // local bool and then stored by index. This suits only Bool elements. A faulty entry is
          // stored as false.
          bool bit = false;
          ReadValue(element, &bit, v[i], ctx, JsonPointerAppend(ptr, i));
          t.setBit(out, i, bit);
        }
      }
      return;
    }
    case FieldKind::Reference: return ReadReference(t, out, v, ctx, ptr);
    case FieldKind::Record: return ReadFields(t.fields(), out, v, ctx, ptr, {});
  }
}

Json WriteValue(const ValueType& t, const void* value, FieldWriteContext& ctx) {
  // Mirrors ReadValue: a type's own writer takes precedence over its kind.
  if (t.writeJson) {
    Json out;
    t.writeJson(value, ctx, out);
    return out;
  }
  switch (t.kind) {
    case FieldKind::Bool: return Json(*static_cast<const bool*>(value));
    case FieldKind::Enum: {
      const std::int64_t index = t.getSigned(value);
      // A number without a name is written as the bare number, which avoids indexing past the end
      // of `names`.
      if (index >= 0 && static_cast<std::size_t>(index) < t.nameCount)
        return Json(std::string(t.names[static_cast<std::size_t>(index)]));
      return Json(static_cast<int>(index));
    }
    case FieldKind::Int: return t.isSigned ? Json(t.getSigned(value)) : Json(t.getUnsigned(value));
    case FieldKind::Float:
      return t.isDouble ? Json(*static_cast<const double*>(value)) : Json(*static_cast<const float*>(value));
    case FieldKind::String: return Json(*static_cast<const std::string*>(value));
    case FieldKind::Asset: {
      const std::string& path = static_cast<const AssetPath*>(value)->path;
      return path.empty() ? Json(nullptr) : Json(path);
    }
    case FieldKind::Vector: {
      if (t.length == 2) return WriteNumbers(*static_cast<const Vec2*>(value));
      if (t.length == 3) return WriteNumbers(*static_cast<const Vec3*>(value));
      return WriteNumbers(*static_cast<const Vec4*>(value));
    }
    case FieldKind::Rotation: {
      // Rounded to 1/10000 degree, so that [30, 45, 10] is written back as authored rather than
      // as 29.999996, and writing what was read gives the same file.
      const Vec3 e = EulerDegreesOf(*static_cast<const Quat*>(value));
      auto tidy = [](float degrees) {
        // 29.999996 is scaled to about 299999.96, rounded to 300000 and divided back to 30.
        const float r = std::round(degrees * 1e4f) / 1e4f;
        // Rounding can lift an angle just below a full turn up to 360, as with 359.99997, and that
        // is written as 0.
        return r >= 360.0f ? r - 360.0f : r;
      };
      return Json::array({tidy(e.x), tidy(e.y), tidy(e.z)});
    }
    case FieldKind::List: {
      const ValueType& element = t.element();
      Json a = Json::array();
      const std::size_t n = t.size(value);
      for (std::size_t i = 0; i < n; ++i) {
        if (t.at) {
          // `at` takes a writable pointer because reading uses it too; the element is only read
          // here.
          a.push_back(WriteValue(element, t.at(const_cast<void*>(value), i), ctx));
        } else {
          const bool bit = t.getBit(value, i);
          a.push_back(WriteValue(element, &bit, ctx));
        }
      }
      return a;
    }
    case FieldKind::Reference: {
      const SceneObject* target = t.referred(value);
      if (!target) return nullptr;
      // An object for which the context has no name is written as null, the same as an empty
      // reference.
      const std::string name = ctx.NameOf(*target);
      return name.empty() ? Json(nullptr) : Json(name);
    }
    case FieldKind::Record: return WriteFields(t.fields(), value, ctx);
  }
  return nullptr;
}

// Matches on the same description or on the same non-null `fields` function, so a separate
// description of the same record finds the name too. The first match wins, and the result is empty
// when there is none.
std::string FieldRegistry::RecordName(const ValueType& type) const {
  for (const RecordType& record : records_)
    if (record.type == &type || (record.type->fields && record.type->fields == type.fields)) return record.name;
  return {};
}

// No value means the set is not registered, which differs from a registered set that is empty. The
// items are produced anew at each call, and `engine` is handed on unchanged.
std::optional<std::vector<std::string>> FieldRegistry::ItemsOf(std::string_view set, Engine* engine) const {
  auto it = sets_.find(set);
  if (it == sets_.end()) return std::nullopt;
  return it->second(engine);
}

// Nested lists are spelled out by recursion, as in "list of list of int". A record without a
// registered name is called just "record".
std::string FieldRegistry::DescribeType(const ValueType& t) const {
  switch (t.kind) {
    case FieldKind::Bool: return "bool";
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "number";
    case FieldKind::String: return "string";
    case FieldKind::Vector: return t.length == 4 ? "colour [r, g, b, a]" : "Vec" + std::to_string(t.length);
    case FieldKind::Rotation: return "rotation [x, y, z] degrees";
    case FieldKind::Asset: return "asset name";
    case FieldKind::Enum: {
      std::string names;
      // The separator goes before each name but the first, giving "one of Off|On".
      for (std::size_t i = 0; i < t.nameCount; ++i) names += (i ? "|" : "") + std::string(t.names[i]);
      return "one of " + names;
    }
    case FieldKind::List: return "list of " + DescribeType(t.element());
    case FieldKind::Record: {
      const std::string name = RecordName(t);
      return name.empty() ? "record" : name;
    }
    case FieldKind::Reference:
      switch (t.target) {
        case ValueType::Target::Object: return "reference to an object";
        case ValueType::Target::Transform: return "reference to a transform";
        case ValueType::Target::Component: return "reference to a " + std::string(t.targetName);
      }
  }
  return "value";
}

FieldRegistry& FieldRegistry::Global() {
  // Built on the first call, so code that runs during static initialisation can use the registry
  // whatever the order of the source files.
  static FieldRegistry registry;
  return registry;
}

void FieldRegistry::ReadComponent(const ComponentType& type, Component& component, const Json& value,
                                  FieldReadContext& context, const std::string& pointer) {
  // The address is taken as a Component* before it becomes void*, because `member` gets only the
  // void* and must be able to rely on one pointer type. WriteComponent and DefaultOf pass the same
  // type.
  ReadFields(type.fields, static_cast<Component*>(&component), value, context, pointer, type.name);
}

Json FieldRegistry::WriteComponent(const ComponentType& type, const Component& component,
                                   FieldWriteContext& context) {
  return WriteFields(type.fields, static_cast<const Component*>(&component), context);
}

Json FieldRegistry::DefaultOf(const ValueType& record, const FieldInfo& field) {
  struct NoNames final : FieldWriteContext {
    // With no names to give, a default that refers to an object comes out as null.
    std::string NameOf(const SceneObject&) override { return {}; }
  } noNames;
  void* defaults = record.create();
  // The default is copied into the Json before the record is destroyed, so the result does not
  // depend on the temporary.
  Json value = WriteValue(*field.type, field.member(defaults), noNames);
  record.destroy(defaults);
  return value;
}

Json FieldRegistry::DefaultOf(const ComponentType& type, const FieldInfo& field) {
  struct NoNames final : FieldWriteContext {
    std::string NameOf(const SceneObject&) override { return {}; }
  } noNames;
  // The temporary component is held until WriteValue has finished and is then released by the
  // unique_ptr.
  const std::unique_ptr<Component> defaults = type.create();
  return WriteValue(*field.type, field.member(defaults.get()), noNames);
}

}  // namespace vessar::platform
