/*
 * Turns JSON text into scene objects with components and gathers faults by their place instead of
 * stopping at the first bad value. The work runs in passes: Parse builds the document, BuildObject
 * creates the object tree and queues its objects, AddAllComponents attaches their components, and
 * ReadComponentFields fills in the fields last. That order lets a field refer to an object or
 * component that stands later in the document. The queues hold pointers into the document, so it
 * must stay alive and unchanged until the last pass is done. Faults and warnings are sorted by
 * place only when they are asked for.
 */
#include "platform/ContentReader.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/NameSuggestion.h"
#include "platform/Resources.h"
#include "platform/SceneLoader.h"

namespace vessar::platform {
namespace {

// Builds the document from parser events while tracking where it is, so that a syntax error
// or a duplicate key can be reported with the JSON pointer of the place it occurs.
class DocumentBuilder {
 public:
  DocumentBuilder(ContentReader& reader, std::string_view text) : reader_(reader), text_(text) {}

  Json& document() { return document_; }

  // The parser calls these handlers as it reads; true lets it go on and false ends the parse.
  bool null() { return Put(Json(nullptr)); }
  bool boolean(bool value) { return Put(Json(value)); }
  bool number_integer(Json::number_integer_t value) { return Put(Json(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return Put(Json(value)); }
  bool number_float(Json::number_float_t value, const Json::string_t&) { return Put(Json(value)); }
  bool string(Json::string_t& value) { return Put(Json(std::move(value))); }
  bool binary(Json::binary_t&) { return Put(Json(nullptr)); }  // never produced by JSON text

  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  // The key is stored before the duplicate check so that Pointer() names the duplicate itself. The
  // check has to come before Slot, which creates the entry. A duplicate does not end the parse:
  // its value replaces the earlier one, and the fault stays on record.
  bool key(Json::string_t& key) {
    Level& top = levels_.back();
    top.key = key;
    top.hasKey = true;
    if (top.value->contains(key)) reader_.Error(Pointer(), "duplicate key '" + key + "'");
    return true;
  }

  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& error) {
    // A number beyond what a double holds (1e400): the parser's own message has no line.
    if (error.id == kNumberOverflow) {
      const std::size_t start = position >= token.size() ? position - token.size() : 0;
      reader_.Error(Pointer(), LineAndColumn(start) + ": the number " + token +
                                   " is out of range: a number in a content file lies within about -1.8e308 and "
                                   "1.8e308; write a smaller one");
      return false;
    }
    // "[json.exception.parse_error.101] parse error at line 3, column 7: syntax error ..."
    std::string message = error.what();
    // Drops the library's prefix so that the message begins with the line and column; a message
    // without "line " is kept whole.
    if (const std::size_t at = message.find("line "); at != std::string::npos) message = message.substr(at);
    reader_.Error(Pointer(), message);
    // This result becomes that of the whole parse, so returning true here would make Parse hand
    // out a half-built document.
    return false;
  }

 private:
  // A container that is still open. The pointer into the document stays valid because only the
  // innermost container grows: its parents gain no entries until it is closed. The key is the last
  // one read and means nothing for an array.
  struct Level {
    Json* value;
    std::string key;
    bool hasKey = false;
  };

  // Stores a value where the parser stands and returns its place in the document: as the root when
  // no container is open, under the last key in an object, or at the end of an array.
  Json* Slot(Json value) {
    if (levels_.empty()) {
      document_ = std::move(value);
      return &document_;
    }
    Level& top = levels_.back();
    if (top.value->is_object()) {
      Json& slot = (*top.value)[top.key];
      slot = std::move(value);
      return &slot;
    }
    top.value->push_back(std::move(value));
    return &top.value->back();
  }
  bool Put(Json value) {
    Slot(std::move(value));
    return true;
  }
  bool Open(Json container) {
    // Checked before the container is stored, so the document never nests deeper than the limit.
    // This also bounds the recursion of BuildObject over a parsed document.
    if (levels_.size() >= static_cast<std::size_t>(ContentReader::kMaxDepth)) {
      reader_.Error(Pointer(), "nested deeper than " + std::to_string(ContentReader::kMaxDepth) + " levels");
      return false;
    }
    levels_.push_back({Slot(std::move(container)), {}, false});
    return true;
  }
  bool Close() {
    levels_.pop_back();
    return true;
  }

  // The place being parsed: the key just read in an object, the next index in an array.
  std::string Pointer() const {
    std::string pointer;
    for (std::size_t i = 0; i < levels_.size(); ++i) {
      const Level& level = levels_[i];
      const bool innermost = i + 1 == levels_.size();
      if (level.value->is_object()) {
        if (level.hasKey) pointer = JsonPointerAppend(pointer, level.key);
      } else {
        const std::size_t size = level.value->size();
        // An outer array already holds the container being parsed, so its index is size - 1, while
        // the innermost array has not yet received the next value, whose index is size. In [5, [6,
        // x a fault at x gives "/1/1": the outer array has two entries, the inner one has one.
        pointer = JsonPointerAppend(pointer, innermost ? size : size - 1);
      }
    }
    return pointer;
  }

  // "line 3, column 7" of a byte offset in the text, both counted from 1.
  std::string LineAndColumn(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    const std::string_view before = text_.substr(0, offset);
    const std::size_t line = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
    const std::size_t lineStart = before.rfind('\n');
    // A line break at offset 1 and an offset of 3 give column 2, since offset 2 is column 1 of
    // that line. On the first line there is no break to count from, hence the + 1.
    const std::size_t column = lineStart == std::string_view::npos ? offset + 1 : offset - lineStart;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
  }

  static constexpr int kNumberOverflow = 406;  // nlohmann's out_of_range.406

  ContentReader& reader_;
  std::string_view text_;
  Json document_;
  std::vector<Level> levels_;
};

// Place order of two JSON pointers: token by token, array indices by number ("/2" before "/10").
bool PointerBefore(std::string_view a, std::string_view b) {
  auto isIndex = [](std::string_view t) {
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  while (!a.empty() && !b.empty()) {
    a.remove_prefix(1);  // the '/' before each token
    b.remove_prefix(1);
    const std::string_view ta = a.substr(0, a.find('/'));
    const std::string_view tb = b.substr(0, b.find('/'));
    if (ta != tb) {
      // Numbers before names, so that the order stays total when an object has keys of both.
      if (isIndex(ta) != isIndex(tb)) return isIndex(ta);
      // With no leading zeros the shorter number is the smaller one, and numbers of equal length
      // compare correctly as text. So "2" comes before "10", which plain text order would reverse.
      if (isIndex(ta) && ta.size() != tb.size()) return ta.size() < tb.size();
      return ta < tb;
    }
    a.remove_prefix(ta.size());
    b.remove_prefix(tb.size());
  }
  // One pointer is a prefix of the other or they are equal. A parent comes before what it holds,
  // and equal pointers give false, as a sort's comparison must.
  return a.empty() && !b.empty();
}

// The same keys as ObjectKeys(), written out for the fault message. A new key has to be added to
// both, and read in BuildObject or ReadObjectValues; otherwise it is rejected as unknown or
// accepted without effect.
constexpr const char* kObjectKeys = "name, layer, active, keepOnLoad, position, rotation, scale, components, children";

const std::vector<std::string_view>& ObjectKeys() {
  static const std::vector<std::string_view> keys = {"name",     "layer", "active",     "keepOnLoad", "position",
                                                     "rotation", "scale", "components", "children"};
  return keys;
}

std::vector<std::string_view> ComponentNames() {
  std::vector<std::string_view> names;
  for (const auto& [name, type] : FieldRegistry::Global().components()) names.push_back(name);
  return names;
}

}  // namespace

ContentReader::ContentReader(Engine* engine, std::string file) : engine_(engine), file_(std::move(file)) {}

// Comments in the text are skipped, but anything else after the document's end is a syntax error.
// A returned document can still have faults, such as a duplicate key, so a caller has to look at
// faults() as well as at the result.
std::optional<Json> ContentReader::Parse(std::string_view text) {
  DocumentBuilder builder(*this, text);
  bool ok = false;
  try {
    ok = Json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, /*strict=*/true,
                         /*ignore_comments=*/true);
  } catch (const std::exception& error) {  // the parser reports through parse_error; this is a backstop
    Error("", std::string("unreadable: ") + error.what());
    ok = false;
  }
  if (!ok) return std::nullopt;
  return std::move(builder.document());
}

// Past the limit faults are only counted, which keeps the list short for a badly broken file;
// Lines reports the count. Follow-on faults use up the same limit as the others.
void ContentReader::AddFault(const std::string& pointer, const std::string& message, bool followOn) {
  if (faults_.size() >= kMaxFaults) {
    ++droppedFaults_;
    return;
  }
  faults_.push_back({pointer, message, followOn});
}

void ContentReader::Error(const std::string& pointer, const std::string& message) { AddFault(pointer, message, false); }

void ContentReader::FollowOnError(const std::string& pointer, const std::string& message) {
  AddFault(pointer, message, true);
}

void ContentReader::Warning(const std::string& pointer, const std::string& message) {
  if (warnings_.size() >= kMaxFaults) {
    ++droppedWarnings_;
    return;
  }
  warnings_.push_back({pointer, message, false});
}

std::vector<std::string> ContentReader::Lines(const std::vector<Fault>& list, std::size_t dropped) const {
  std::vector<const Fault*> ordered;
  for (const Fault& fault : list) ordered.push_back(&fault);
  std::stable_sort(ordered.begin(), ordered.end(), [](const Fault* a, const Fault* b) {
    // Follow-on faults go after all the others, whatever their place, so that the causes are read
    // first. The sort is stable, so faults at the same place keep the order in which they were
    // reported.
    if (a->followOn != b->followOn) return b->followOn;
    return PointerBefore(a->pointer, b->pointer);
  });
  std::vector<std::string> lines;
  for (const Fault* fault : ordered)
    lines.push_back(fault->pointer.empty() ? file_ + ": " + fault->message
                                           : file_ + ": " + fault->pointer + ": " + fault->message);
  if (dropped > 0) lines.push_back(file_ + ": " + std::to_string(dropped) + " more not listed");
  return lines;
}

std::vector<std::string> ContentReader::faults() const { return Lines(faults_, droppedFaults_); }

std::vector<std::string> ContentReader::warnings() const { return Lines(warnings_, droppedWarnings_); }

void ContentReader::LogFaults() const {
  for (const std::string& line : faults()) Log::Error(line);
}

void ContentReader::LogWarnings() const {
  for (const std::string& line : warnings()) Log::Warning(line);
}

bool ContentReader::IsObjectKey(std::string_view key) {
  for (std::string_view known : ObjectKeys())
    if (key == known) return true;
  return false;
}

// Creates the object and its children, parents first, but only queues the components. Returns
// null, with a fault, when the value is not an object or there is no engine. An unknown key or a
// bad child is reported and the rest is still built, so a non-null result does not mean the
// content had no faults.
SceneObject* ContentReader::BuildObject(const Json& value, const std::string& pointer, Transform* parent,
                                        bool asTemplate, std::string defaultName) {
  if (!value.is_object()) {
    Error(pointer, "expected an object {\"name\": ..., \"components\": [...]}, found " + JsonTypeName(value));
    return nullptr;
  }
  if (!engine_) {
    Error(pointer, "no engine to build objects in");
    return nullptr;
  }
  std::string name = std::move(defaultName);
  // The name is read ahead of the other values because creating the object needs it.
  if (auto it = value.find("name"); it != value.end())
    ReadJson(*it, name, *this, JsonPointerAppend(pointer, "name"));

  SceneObject* object = asTemplate ? engine_->CreateTemplate(name, parent) : engine_->CreateObject(name, parent);
  ReadObjectValues(*object, value, pointer);
  for (auto it = value.begin(); it != value.end(); ++it)
    if (!IsObjectKey(it.key()))
      Error(JsonPointerAppend(pointer, it.key()),
            "unknown key '" + it.key() + "'" + NameSuggestion::DidYouMean(it.key(), ObjectKeys()) +
                " (an object has " + kObjectKeys + ")");
  // Keeps the address of the JSON value, not a copy. Queued before the children, so
  // AddAllComponents handles a parent before its children.
  pendingObjects_.push_back({object, &value, pointer});

  if (auto it = value.find("children"); it != value.end()) {
    const std::string childrenPointer = JsonPointerAppend(pointer, "children");
    if (!it->is_array()) {
      Error(childrenPointer, "expected an array of objects, found " + JsonTypeName(*it));
    } else {
      for (std::size_t i = 0; i < it->size(); ++i)
        BuildObject((*it)[i], JsonPointerAppend(childrenPointer, i), &object->transform(), asTemplate);
    }
  }
  return object;
}

// Sets the values present in the JSON and leaves the others as they are. Unknown keys are passed
// over here, since BuildObject reports them; with readActive false an "active" key is skipped
// without a fault.
void ContentReader::ReadObjectValues(SceneObject& object, const Json& value, const std::string& pointer,
                                     bool readActive) {
  for (auto it = value.begin(); it != value.end(); ++it) {
    const std::string& key = it.key();
    const std::string keyPointer = JsonPointerAppend(pointer, key);
    if (key == "layer") {
      int layer = object.layer();
      ReadJson(*it, layer, *this, keyPointer);
      // An out-of-range layer is reported and the object keeps the one it had.
      if (layer < 0 || layer > 31) {
        Error(keyPointer, "layer " + std::to_string(layer) + " is out of range 0 to 31");
      } else {
        object.SetLayer(layer);
      }
    } else if (key == "active" && readActive) {
      bool active = object.active();
      ReadJson(*it, active, *this, keyPointer);
      object.SetActive(active);
    } else if (key == "keepOnLoad") {
      bool keep = false;
      ReadJson(*it, keep, *this, keyPointer);
      // Relies on the parent having been set when the object was created. The fault is given even
      // for a value of false.
      if (object.isTemplate() || object.transform().parent()) {
        Error(keyPointer, "only a scene's root objects can keepOnLoad");
      } else {
        object.keepOnLoad = keep;
      }
    } else if (key == "position") {
      Vec3 position = object.transform().localPosition();
      ReadJson(*it, position, *this, keyPointer);
      object.transform().SetLocalPosition(position);
    } else if (key == "rotation") {
      Quat rotation = object.transform().localRotation();
      ReadJson(*it, rotation, *this, keyPointer);
      object.transform().SetLocalRotation(rotation);
    } else if (key == "scale") {
      Vec3 scale = object.transform().localScale();
      ReadJson(*it, scale, *this, keyPointer);
      object.transform().SetLocalScale(scale);
    }
  }
}

// Must run after the objects are built and before ReadComponentFields, which works from the list
// filled here. A bad entry is reported and skipped, so the other entries still get their
// components. The object queue is emptied at the end, so a second call adds nothing twice.
void ContentReader::AddAllComponents() {
  const FieldRegistry& registry = FieldRegistry::Global();
  for (const PendingObject& pending : pendingObjects_) {
    auto list = pending.json->find("components");
    if (list == pending.json->end()) continue;
    const std::string listPointer = JsonPointerAppend(pending.pointer, "components");
    if (!list->is_array()) {
      Error(listPointer, "expected an array of {\"type\": ..., \"fields\": {...}}, found " + JsonTypeName(*list));
      continue;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
      const Json& entry = (*list)[i];
      const std::string entryPointer = JsonPointerAppend(listPointer, i);
      if (!entry.is_object()) {
        Error(entryPointer, "expected {\"type\": ..., \"fields\": {...}}, found " + JsonTypeName(entry));
        continue;
      }
      auto typeName = entry.find("type");
      if (typeName == entry.end()) {
        Error(entryPointer, "a component needs a \"type\"");
        continue;
      }
      if (!typeName->is_string()) {
        Error(JsonPointerAppend(entryPointer, "type"), "expected a type name, found " + JsonTypeName(*typeName));
        continue;
      }
      for (auto it = entry.begin(); it != entry.end(); ++it)
        if (it.key() != "type" && it.key() != "fields" && it.key() != "enabled")
          Error(JsonPointerAppend(entryPointer, it.key()),
                "unknown key '" + it.key() + "' (a component has type, enabled, fields)");

      const std::string& name = typeName->get_ref<const std::string&>();
      const ComponentType* type = registry.FindComponent(name);
      if (!type) {
        Error(JsonPointerAppend(entryPointer, "type"),
              name == "Transform" ? "the Transform is set by the object's position, rotation and scale"
                                  : "unknown component type '" + name + "'" +
                                        NameSuggestion::DidYouMean(name, ComponentNames()));
        // Remembered so that MissingComponentCause can later trace a missing component back to
        // this entry.
        brokenComponents_.emplace_back(pending.object, entryPointer);
        continue;
      }
      Component* component = pending.object->AttachComponent(type->create());
      if (auto enabled = entry.find("enabled"); enabled != entry.end()) {
        bool on = true;
        ReadJson(*enabled, on, *this, JsonPointerAppend(entryPointer, "enabled"));
        component->SetEnabled(on);
      }
      // Without "fields" the defaults are still checked (a path must list its waypoints).
      auto fields = entry.find("fields");
      pendingFields_.push_back({component, type, fields != entry.end() ? &*fields : nullptr,
                                JsonPointerAppend(entryPointer, "fields")});
    }
  }
  pendingObjects_.clear();
}

// Runs once the components are attached, so that a lookup from one field can find a component of
// another object. The JSON the queue points into must still be alive here.
void ContentReader::ReadComponentFields() {
  static const Json kNoFields = Json::object();
  for (const PendingFields& pending : pendingFields_)
    FieldRegistry::ReadComponent(*pending.type, *pending.component, pending.fields ? *pending.fields : kNoFields,
                                 *this, pending.pointer);
  pendingFields_.clear();
}

// With a tree root set, paths start below it and an empty path means the root itself. Otherwise
// the first token picks a scene root by name: "Base/Gate" looks for "Gate" under the root "Base",
// and "Base" alone gives that root. The first root with a matching name settles the result, even
// when the rest of the path is not found under it. Null means not found.
SceneObject* ContentReader::ResolveInner(std::string_view path) {
  if (treeRoot_) {
    if (path.empty()) return treeRoot_;
    Transform* found = treeRoot_->transform().Find(path);
    return found ? &found->object() : nullptr;
  }
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (SceneObject* root : sceneRoots_) {
    if (root->name != rootName) continue;
    if (slash == std::string_view::npos) return root;
    Transform* found = root->transform().Find(path.substr(slash + 1));
    return found ? &found->object() : nullptr;
  }
  return nullptr;
}

SceneObject* ContentReader::ResolveResource(std::string_view path) {
  if (!engine_) {
    lastResourceFault_ = "no engine to load resource '" + std::string(path) + "' into";
    return nullptr;
  }
  Resources::TemplateResult result = Resources::LoadTemplateFor(*engine_, path);
  // Overwritten on each load, so the text always belongs to the latest one.
  lastResourceFault_ = result.fault;
  return result.root;
}

// Gives the fault of the latest ResolveResource call whatever path is passed, so ask right after
// the load that failed. Without a stored fault the base class words the answer from the path.
std::string ContentReader::ResourceFault(std::string_view path) {
  return lastResourceFault_.empty() ? FieldReadContext::ResourceFault(path) : lastResourceFault_;
}

// Explains a failed component lookup by the object's first entry of unknown type; empty when it
// had none.
std::string ContentReader::MissingComponentCause(const SceneObject& object) {
  for (const auto& [broken, pointer] : brokenComponents_)
    if (broken == &object) return "its component at " + pointer + " did not load";
  return {};
}

std::optional<std::vector<std::string>> ContentReader::ItemsOf(std::string_view set) {
  return FieldRegistry::Global().ItemsOf(set, engine_);
}

bool ContentReader::SceneExists(std::string_view name) {
  // CheckName returns a fault text, so empty means the name is acceptable; only then is the
  // resource looked up.
  return Resources::CheckName(name).empty() && Resources::Exists(SceneLoader::ResourceName(name));
}

std::string ContentReader::SceneFile(std::string_view name) {
  return Resources::FileLabel(SceneLoader::ResourceName(name));
}

std::string ContentReader::SceneSuggestion(std::string_view name) { return SceneLoader::DidYouMean(name); }

}  // namespace vessar::platform
