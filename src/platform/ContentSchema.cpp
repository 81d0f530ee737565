/*
 * Builds the schema from the registry in layers. Build walks the components and records, and
 * FieldsOf makes an object schema of each one's fields. For each field it calls OfField, which
 * takes the value's shape from OfValue, adds the declared range and the meaning, and leaves the
 * default to FieldsOf. Definitions refer to one another by name, so they may be added in any
 * order. The tests that tell file kinds apart read the keys of finished record definitions, so
 * they must come after the registry loops.
 */
#include "platform/ContentSchema.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vessar::platform {
namespace {

// Equal lower and upper bounds fix the length: Numbers(3) accepts [0, 1.5, 2] but neither two nor
// four numbers.
Json Numbers(int count) {
  return Json{{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", count}, {"maxItems", count}};
}

// The declared range on a number schema.
void AddRange(Json& schema, const FieldCheck& check) {
  // In draft-07 "exclusiveMinimum" holds the bound itself, not a flag: an exclusive min of 0
  // refuses 0 and accepts 0.001. A plain minimum replaces the one that OfValue set for a small
  // integer type.
  if (check.hasMin) schema[check.minExclusive ? "exclusiveMinimum" : "minimum"] = check.min;
  if (check.hasMax) schema["maximum"] = check.max;
}

// The caller supplies defaultOf because a component's defaults and a record's are looked up
// differently. No field is listed as required, so a file may leave out any of them, while an
// unknown or misspelled key is refused.
Json FieldsOf(const FieldRegistry& registry, const std::vector<FieldInfo>& fields,
              const std::function<Json(const FieldInfo&)>& defaultOf) {
  Json properties = Json::object();
  for (const FieldInfo& field : fields) {
    Json schema = ContentSchema::OfField(registry, field);
    // Set after OfField has wrapped a record in "allOf", so the default stands beside the wrapper
    // and not beside a $ref, where draft-07 ignores it.
    schema["default"] = defaultOf(field);
    properties[field.name] = std::move(schema);
  }
  return Json{{"type", "object"}, {"properties", std::move(properties)}, {"additionalProperties", false}};
}

// Nothing is looked up here, so a definition may be referred to before it exists, or from within
// itself. The name must match a key that Build puts into "definitions".
Json DefRef(const std::string& name) { return Json{{"$ref", "#/definitions/" + name}}; }

// Throws if the definition or its "properties" is missing, so callers test that the definition
// exists first.
std::vector<std::string> KeysOf(const Json& definitions, const std::string& name) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : definitions.at(name).at("properties").items()) keys.push_back(key);
  return keys;
}

// The keys of one definition that another does not have.
std::vector<std::string> KeysOnlyIn(const Json& definitions, const std::string& name, const std::string& other) {
  std::vector<std::string> keys;
  const Json& otherProperties = definitions.at(other).at("properties");
  for (const std::string& key : KeysOf(definitions, name))
    if (!otherProperties.contains(key)) keys.push_back(key);
  return keys;
}

// An object with any of `keys` is checked by `then`, any other by `otherwise`.
Json IfAnyKey(const std::vector<std::string>& keys, Json then, Json otherwise) {
  Json anyOf = Json::array();
  for (const std::string& key : keys) anyOf.push_back(Json{{"required", {key}}});
  // The type test is needed because "required" passes for a value that is not an object.
  return Json{{"if", {{"type", "object"}, {"anyOf", std::move(anyOf)}}}, {"then", std::move(then)}, {"else", std::move(otherwise)}};
}

}  // namespace

Json ContentSchema::OfValue(const FieldRegistry& registry, const ValueType& t) {
  switch (t.kind) {
    case FieldKind::Bool: return Json{{"type", "boolean"}};
    case FieldKind::Int: {
      Json schema{{"type", "integer"}};
      // Only the limits of small types: 64-bit limits say nothing an author needs.
      if (t.maxInt <= 0xFFFFFFFFull) {
        // An unsigned 8-bit type gets 0 to 255. An unsigned 32-bit type still gets its limits,
        // since its largest value equals the bound tested above.
        schema["minimum"] = t.isSigned ? t.minInt : 0;
        schema["maximum"] = t.maxInt;
      }
      return schema;
    }
    case FieldKind::Float: return Json{{"type", "number"}};
    case FieldKind::String: return Json{{"type", "string"}};
    case FieldKind::Vector: return Numbers(t.length);
    case FieldKind::Rotation: return Numbers(3);
    case FieldKind::Asset: return Json{{"type", {"string", "null"}}};
    case FieldKind::Enum: {
      Json names = Json::array();
      for (std::size_t i = 0; i < t.nameCount; ++i) names.push_back(std::string(t.names[i]));
      return Json{{"enum", std::move(names)}};
    }
    case FieldKind::List: return Json{{"type", "array"}, {"items", OfValue(registry, t.element())}};
    case FieldKind::Record: {
      // A value that reads itself (an authored call) checks its own keys at load.
      if (t.readJson) return Json{{"type", "object"}};
      const std::string name = registry.RecordName(t);
      // A named record is written once and shared. The reference also ends the recursion when a
      // record holds a list of its own kind; an unnamed one is expanded in place and must not
      // contain itself.
      if (!name.empty()) return DefRef("record." + name);
      return FieldsOf(registry, t.fields(), [&t](const FieldInfo& f) { return FieldRegistry::DefaultOf(t, f); });
    }
    case FieldKind::Reference:
      // A pattern tests strings only, so null passes, while an empty string or a bare name does
      // not.
      return Json{{"type", {"string", "null"}}, {"pattern", "^[#@]"}};
  }
  // Reached only by a kind without a case above; the empty schema accepts any value.
  return Json::object();
}

Json ContentSchema::OfField(const FieldRegistry& registry, const FieldInfo& field) {
  Json schema = OfValue(registry, *field.type);
  const FieldCheck& check = field.check;
  if (field.kind == FieldKind::Int || field.kind == FieldKind::Float) AddRange(schema, check);
  if (field.kind == FieldKind::List) {
    const FieldKind element = field.type->element().kind;
    // A list's declared range bounds each number in it, not the number of entries, which
    // minEntries governs.
    if (element == FieldKind::Int || element == FieldKind::Float) AddRange(schema["items"], check);
    if (check.minEntries > 0) schema["minItems"] = check.minEntries;
  }
  if (field.kind == FieldKind::Record) schema = Json{{"allOf", Json::array({schema})}};  // a $ref takes no siblings
  schema["description"] = field.meaning;
  return schema;
}

Json ContentSchema::Build(const FieldRegistry& registry) {
  Json definitions = Json::object();
  Json typeNames = Json::array();
  Json byType = Json::array();
  Json overrideTypes = Json::object();
  for (const auto& [name, type] : registry.components()) {
    const ComponentType* component = &type;
    definitions["component." + name] =
        FieldsOf(registry, type.fields, [component](const FieldInfo& f) { return FieldRegistry::DefaultOf(*component, f); });
    typeNames.push_back(name);
    // The "required" in the condition matters: "properties" passes when "type" is absent, so
    // without it a component lacking a type would be checked against every type's fields at once.
    byType.push_back(Json{{"if", {{"properties", {{"type", {{"const", name}}}}}, {"required", {"type"}}}},
                          {"then", {{"properties", {{"fields", DefRef("component." + name)}}}}}});
    overrideTypes[name] = DefRef("component." + name);
  }
  for (const FieldRegistry::RecordType& record : registry.records()) {
    const ValueType* type = record.type;
    definitions["record." + record.name] =
        FieldsOf(registry, type->fields(), [type](const FieldInfo& f) { return FieldRegistry::DefaultOf(*type, f); });
  }

  const Json vec3 = Numbers(3);
  const Json layer{{"type", "integer"}, {"minimum", 0}, {"maximum", 31}};
  definitions["component"] = Json{
      {"type", "object"},
      {"properties",
       {{"type", {{"enum", typeNames}, {"description", "registered component type"}}},
        {"enabled", {{"type", "boolean"}}},
        {"fields", {{"type", "object"}, {"description", "only the fields that differ from the defaults"}}}}},
      {"required", {"type"}},
      {"additionalProperties", false},
      {"allOf", byType}};
  // Children refer back to this definition, so trees nest to any depth. No key is required: {}
  // passes.
  definitions["object"] = Json{
      {"type", "object"},
      {"properties",
       {{"name", {{"type", "string"}}},
        {"layer", layer},
        {"active", {{"type", "boolean"}}},
        {"keepOnLoad", {{"type", "boolean"}}},
        {"position", vec3},
        {"rotation", vec3},
        {"scale", vec3},
        {"components", {{"type", "array"}, {"items", DefRef("component")}}},
        {"children", {{"type", "array"}, {"items", DefRef("object")}}}}},
      {"additionalProperties", false}};
  // Override paths are free keys, so a path that matches no object in the template passes here.
  // Below a path, only registered component types and their own fields are accepted.
  definitions["instance"] = Json{
      {"type", "object"},
      {"properties",
       {{"instance", {{"type", "string"}, {"pattern", "^@"}, {"description", "the template: \"@Folder/Name\""}}},
        {"name", {{"type", "string"}}},
        {"layer", layer},
        {"active", {{"type", "boolean"}}},
        {"keepOnLoad", {{"type", "boolean"}}},
        {"position", vec3},
        {"rotation", vec3},
        {"scale", vec3},
        {"overrides",
         {{"type", "object"},
          {"description", "by object path inside the instance (\"\" for its root), then component type, then field"},
          {"additionalProperties",
           {{"type", "object"}, {"properties", overrideTypes}, {"additionalProperties", false}}}}}}},
      {"required", {"instance"}},
      {"additionalProperties", false}};
  Json sceneItem = Json::object();
  // The mere presence of "instance" decides, so a wrong value for it is reported against the
  // instance definition, not as an unknown key of an object.
  sceneItem["if"] = Json{{"type", "object"}, {"required", {"instance"}}};
  sceneItem["then"] = DefRef("instance");
  sceneItem["else"] = DefRef("object");
  Json sceneObjects = Json::object();
  sceneObjects["type"] = "array";
  sceneObjects["items"] = std::move(sceneItem);
  Json scene = Json::object();
  scene["type"] = "object";
  scene["properties"]["objects"] = std::move(sceneObjects);
  scene["required"] = Json::array({"objects"});
  scene["additionalProperties"] = false;
  definitions["scene"] = std::move(scene);
  // Records in a list are only required to be objects; their keys are not checked here.
  definitions["list"] = Json{
      {"type", "array"},
      {"description", "a database list: template references, or records"},
      {"items", {{"anyOf", Json::array({Json{{"type", {"string", "null"}}, {"pattern", "^@"}},
                                        Json{{"type", "object"}}})}}}};

  // The files of their own kinds, each told apart by keys that no template has: a key that only
  // an advert has before the icon's keys, because the two share "background".
  Json otherKinds = DefRef("object");
  const bool icons = definitions.contains("record.IconRecipe");
  // A file whose only key is "background" has no key that only an advert has, so it falls through
  // to this test and is checked as an icon.
  if (icons) otherKinds = IfAnyKey(KeysOf(definitions, "record.IconRecipe"), DefRef("record.IconRecipe"), std::move(otherKinds));
  if (definitions.contains("record.AdCreative"))
    otherKinds = IfAnyKey(icons ? KeysOnlyIn(definitions, "record.AdCreative", "record.IconRecipe")
                                : KeysOf(definitions, "record.AdCreative"),
                          DefRef("record.AdCreative"), std::move(otherKinds));
  if (definitions.contains("record.SynthSound")) {
    definitions["clip"] = Json{
        {"type", "object"},
        {"description", "a sound clip: a recorded \"sound\" file (with its \"length\"), or a \"synth\""},
        {"properties",
         {{"sound", {{"type", {"string", "null"}}, {"description", "a recorded sound file"}}},
          {"length", {{"type", "number"}, {"exclusiveMinimum", 0}, {"description", "seconds, when the file does not say"}}},
          {"synth", DefRef("record.SynthSound")}}},
        {"additionalProperties", false}};
    // "length" is left out of the keys: alone it does not make a file a clip, and the later tests
    // decide.
    otherKinds = IfAnyKey({"sound", "synth"}, DefRef("clip"), std::move(otherKinds));
  }

  // Scenes and lists are split off first, so the key tests in otherKinds see only what is neither
  // an array nor an object with "objects".
  return Json{{"$schema", "http://json-schema.org/draft-07/schema#"},
              {"title", "Vessar content file: a scene, a template, a database list, a sound clip, an icon recipe "
                        "or a house advert"},
              {"if", {{"type", "object"}, {"required", {"objects"}}}},
              {"then", DefRef("scene")},
              {"else", {{"if", {{"type", "array"}}}, {"then", DefRef("list")}, {"else", std::move(otherKinds)}}},
              {"definitions", std::move(definitions)}};
}

}  // namespace vessar::platform
