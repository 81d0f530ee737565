/*
 * Turns a scene's JSON into inactive root objects, which the caller then activates or discards.
 * Build makes the roots entry by entry, using BuildInstance for template copies and the
 * ContentReader for plain objects, then adds components, reads their fields and applies the queued
 * overrides last. Faults collect in one reader instead of stopping at the first, so a single load
 * can report several; if there are any at the end, the roots made so far are destroyed. Activate
 * relies on roots and active having matching indexes.
 */
#include "platform/SceneLoader.h"

#include "platform/ContentReader.h"
#include "platform/Engine.h"
#include "platform/NameSuggestion.h"
#include "platform/Resources.h"

namespace vessar::platform {
namespace {

const std::vector<std::string_view>& InstanceKeys() {
  // The same list serves the key check and the spelling suggestions. The error text in
  // BuildInstance spells the keys out separately, so a new key has to be added there too.
  static const std::vector<std::string_view> keys = {"instance", "name",     "layer", "active",   "keepOnLoad",
                                                     "position", "rotation", "scale", "overrides"};
  return keys;
}

bool IsInstanceKey(std::string_view key) {
  for (std::string_view known : InstanceKeys())
    if (key == known) return true;
  return false;
}

// Overrides wait in this form until the roots exist and the component fields are read. The
// overrides member points into the JSON document that Build holds, so an entry is usable only
// while that document lives.
struct PendingOverrides {
  SceneObject* instance;
  const Json* overrides;
  std::string pointer;
};

// A copy of the template named by entry["instance"], inactive, with the entry's own values.
SceneObject* BuildInstance(Engine& engine, ContentReader& reader, const Json& entry, const std::string& pointer,
                           bool& active, std::vector<PendingOverrides>& overrides) {
  for (auto it = entry.begin(); it != entry.end(); ++it)
    if (!IsInstanceKey(it.key()))
      reader.Error(JsonPointerAppend(pointer, it.key()),
                   "unknown key '" + it.key() + "'" + NameSuggestion::DidYouMean(it.key(), InstanceKeys()) +
                       " (an instance has instance, name, layer, active, keepOnLoad, position, rotation, scale, "
                       "overrides)");
  // The result of find needs no check: Build comes here only for entries that contain "instance".
  const Json& source = *entry.find("instance");
  const std::string sourcePointer = JsonPointerAppend(pointer, "instance");
  // Emptiness is tested before the first character is read. A lone "@" passes this test and asks
  // for a template with an empty path.
  if (!source.is_string() || source.get_ref<const std::string&>().empty() ||
      source.get_ref<const std::string&>()[0] != '@') {
    reader.Error(sourcePointer, "expected a template reference \"@path\", found " +
                                    (source.is_string() ? "'" + source.get<std::string>() + "'" : JsonTypeName(source)));
    return nullptr;
  }
  // The "@" is cut off, so "@Props/Tree" looks up "Props/Tree".
  Resources::TemplateResult found = Resources::LoadTemplateFor(engine, source.get_ref<const std::string&>().substr(1));
  if (!found.root) {
    reader.Error(sourcePointer, found.fault);
    return nullptr;
  }
  // Copied while the template is switched off, so the copy starts inactive: its components must
  // not run before the overrides are read.
  SceneObject& templateRoot = *found.root;
  const bool templateActive = templateRoot.active();
  templateRoot.SetActive(false);
  SceneObject* instance = engine.Instantiate(templateRoot);
  templateRoot.SetActive(templateActive);

  if (auto name = entry.find("name"); name != entry.end())
    ReadJson(*name, instance->name, reader, JsonPointerAppend(pointer, "name"));
  // "active" is the state to take later: switching the copy on now would run it too early.
  reader.ReadObjectValues(*instance, entry, pointer, /*readActive=*/false);
  // Taken from the template's saved state, because the copy itself is inactive by now. With an
  // active template, an entry without "active" yields true and one with "active": false yields
  // false.
  active = templateActive;
  if (auto it = entry.find("active"); it != entry.end())
    ReadJson(*it, active, reader, JsonPointerAppend(pointer, "active"));

  // Only queued here, because an override may refer to a scene object that a later entry has yet
  // to build.
  if (auto it = entry.find("overrides"); it != entry.end())
    overrides.push_back({instance, &*it, JsonPointerAppend(pointer, "overrides")});
  return instance;
}

// {"Child/Path" or "": {"TypeName": {"field": value}}}: each named field of the first component
// of that type on that object of the instance; every other field keeps the template's value.
void ReadOverrides(ContentReader& reader, const PendingOverrides& pending) {
  const Json& overrides = *pending.overrides;
  if (!overrides.is_object()) {
    reader.Error(pending.pointer, "expected {\"Child/Path\": {\"TypeName\": {\"field\": value}}}, found " +
                                      JsonTypeName(overrides));
    return;
  }
  // A fault skips just the path or type it concerns, so the remaining overrides are still checked
  // in the same load.
  for (auto path = overrides.begin(); path != overrides.end(); ++path) {
    const std::string pathPointer = JsonPointerAppend(pending.pointer, path.key());
    SceneObject* target = pending.instance;
    // An empty key leaves target at the instance's root; any other key is looked up from the
    // root's transform.
    if (!path.key().empty()) {
      Transform* found = pending.instance->transform().Find(path.key());
      if (!found) {
        reader.Error(pathPointer, "no object '" + path.key() + "' in this instance");
        continue;
      }
      target = &found->object();
    }
    if (!path->is_object()) {
      reader.Error(pathPointer, "expected {\"TypeName\": {\"field\": value}}, found " + JsonTypeName(*path));
      continue;
    }
    for (auto byType = path->begin(); byType != path->end(); ++byType) {
      const std::string typePointer = JsonPointerAppend(pathPointer, byType.key());
      const ComponentType* type = FieldRegistry::Global().FindComponent(byType.key());
      if (!type) {
        std::vector<std::string_view> known;
        for (const auto& [name, registered] : FieldRegistry::Global().components()) known.push_back(name);
        reader.Error(typePointer, "unknown component type '" + byType.key() + "'" +
                                      NameSuggestion::DidYouMean(byType.key(), known));
        continue;
      }
      Component* component = nullptr;
      for (const auto& c : target->components())
        if (c->TypeName() == byType.key()) {
          component = c.get();
          break;
        }
      if (!component) {
        reader.Error(typePointer, "'" + (path.key().empty() ? target->name : path.key()) + "' has no " + byType.key());
        continue;
      }
      FieldRegistry::ReadComponent(*type, *component, *byType, reader, typePointer);
    }
  }
}

}  // namespace

std::string SceneLoader::DidYouMean(std::string_view sceneName) {
  // The search covers full resource names, so the 7 characters of "Scenes/" are cut from the
  // result: "Scenes/Level1" is suggested as 'Level1'.
  const std::string nearest = Resources::Nearest(ResourceName(sceneName), "Scenes/");
  return nearest.empty() ? "" : "; did you mean '" + nearest.substr(7) + "'?";
}

std::optional<SceneLoader::Built> SceneLoader::Build(Engine& engine, std::string_view sceneName) {
  const std::string resource = ResourceName(sceneName);
  ContentReader reader(&engine, Resources::FileLabel(resource));
  std::optional<Json> scene;
  // A missing file is reported here so that the message can carry a suggestion. A name that
  // CheckName objects to goes on to Open, together with the reader.
  if (Resources::CheckName(resource).empty() && !Resources::Exists(resource)) {
    reader.Error("", "no such file" + DidYouMean(sceneName));  // the file's name says which scene
  } else {
    scene = Resources::Open(resource, reader);
  }
  Built built;
  std::vector<PendingOverrides> overrides;

  // Without a document both branches are skipped, and the outcome depends on the faults the reader
  // holds.
  if (scene && !scene->is_object()) {
    reader.Error("", "expected a scene {\"objects\": [...]}, found " + JsonTypeName(*scene));
  } else if (scene) {
    for (auto it = scene->begin(); it != scene->end(); ++it)
      if (it.key() != "objects") reader.Error(JsonPointerAppend("", it.key()), "unknown key '" + it.key() + "' (a scene has objects)");
    auto objects = scene->find("objects");
    if (objects == scene->end()) {
      reader.Error("", "a scene needs \"objects\": [...]");
    } else if (!objects->is_array()) {
      reader.Error("/objects", "expected an array of objects, found " + JsonTypeName(*objects));
    } else {
      // Pass 1: every object, in file order (which is also the order the engine runs them in).
      for (std::size_t i = 0; i < objects->size(); ++i) {
        const Json& entry = (*objects)[i];
        const std::string pointer = JsonPointerAppend("/objects", i);
        SceneObject* root = nullptr;
        bool active = true;
        if (entry.is_object() && entry.contains("instance")) {
          root = BuildInstance(engine, reader, entry, pointer, active, overrides);
        } else {
          root = reader.BuildObject(entry, pointer, nullptr, /*asTemplate=*/false);
          if (root) {
            // The state from the file is noted before the root is switched off. Components
            // attached in the later pass then meet an inactive object, so AttachComponent does not
            // run their OnCreate yet.
            active = root->active();
            root->SetActive(false);
          }
        }
        // A failed entry adds to neither list, which keeps the indexes matched: if the second of
        // three entries fails, roots[1] and active[1] both belong to the third.
        if (!root) continue;
        reader.AddSceneRoot(root);
        built.roots.emplace_back(root);
        built.active.push_back(active);
      }
      // Pass 2 and 3: components, then fields, so references may point anywhere in the scene.
      reader.AddAllComponents();
      reader.ReadComponentFields();
      for (const PendingOverrides& pending : overrides) ReadOverrides(reader, pending);
    }
  }

  reader.LogWarnings();
  // One fault rejects the whole scene, however many objects were built; warnings alone do not.
  if (reader.HasFaults()) {
    reader.LogFaults();
    Discard(engine, built);
    return std::nullopt;
  }
  return built;
}

void SceneLoader::Activate(const Built& built) {
  // Each reference is resolved only when its turn comes and tested for null, since callbacks of an
  // earlier root may have destroyed a later one.
  for (std::size_t i = 0; i < built.roots.size(); ++i)
    if (SceneObject* root = built.roots[i].get()) root->SetActive(built.active[i]);
}

void SceneLoader::Discard(Engine& engine, const Built& built) {
  for (const Ref<SceneObject>& root : built.roots) engine.Destroy(root.get());
}

}  // namespace vessar::platform
