#pragma once
// Reads one content file (a template, a scene, a database): parses its JSON, builds object trees
// from it and collects every fault as "file: /json/pointer: message", so that an author sees all
// of a file's faults at once instead of fixing them one run at a time.
//
// Object trees are built in three passes so that references may point forward in the file:
//   1. BuildObject: every object, its transform values and children;
//   2. AddAllComponents: the components of every object built;
//   3. ReadComponentFields: their fields, where "#A/B" and "@path" are resolved.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/FieldRegistry.h"

namespace vessar::platform {

class Engine;

class ContentReader final : public FieldReadContext {
 public:
  // `file` names the file in every fault, as the author would look for it. Without an engine
  // the reader can still parse and read records, but builds no objects and loads no templates.
  ContentReader(Engine* engine, std::string file);

  Engine* engine() const { return engine_; }
  const std::string& file() const { return file_; }

  // Strict JSON with // and /* */ comments allowed. Syntax errors (with line and column),
  // duplicate keys and nesting deeper than kMaxDepth are faults; nullopt on a syntax error.
  std::optional<Json> Parse(std::string_view text);
  static constexpr int kMaxDepth = 64;

  void Error(const std::string& pointer, const std::string& message) override;
  void FollowOnError(const std::string& pointer, const std::string& message) override;
  void Warning(const std::string& pointer, const std::string& message) override;
  bool HasFaults() const { return !faults_.empty(); }
  // "file: /pointer: message", ordered by their place in the file (the passes find them in
  // another order), the faults that follow from others last.
  std::vector<std::string> faults() const;
  std::vector<std::string> warnings() const;
  // Each fault as one error line of the log, and each warning as a warning line.
  void LogFaults() const;
  void LogWarnings() const;
  // Faults beyond this many are counted, not kept: a broken generated file must not flood.
  static constexpr std::size_t kMaxFaults = 1000;

  // Pass 1. `asTemplate` builds template objects (never ticked); otherwise live objects, which
  // the caller keeps inactive until the whole file is read. Null only for a value that is not
  // an object (the fault is recorded). `defaultName` is used when the object has no "name".
  SceneObject* BuildObject(const Json& value, const std::string& pointer, Transform* parent,
                           bool asTemplate, std::string defaultName = "Object");
  // The object keys that BuildObject reads.
  static bool IsObjectKey(std::string_view key);
  // Reads layer, active, keepOnLoad, position, rotation and scale where present; other keys are
  // left to the caller (and so is "active" unless `readActive`). For objects made otherwise too:
  // a scene's template instances.
  void ReadObjectValues(SceneObject& object, const Json& value, const std::string& pointer, bool readActive = true);
  // Pass 2 and 3 over everything BuildObject has built.
  void AddAllComponents();
  void ReadComponentFields();

  // Where "#A/B" starts: in a template the tree's root ("#" is the root itself); in a scene the
  // list of root objects, so that "#A/B" is child B of the root object named A.
  void SetTreeRoot(SceneObject* root) { treeRoot_ = root; }
  void AddSceneRoot(SceneObject* root) { sceneRoots_.push_back(root); }

  SceneObject* ResolveInner(std::string_view path) override;
  SceneObject* ResolveResource(std::string_view path) override;
  std::string ResourceFault(std::string_view path) override;
  std::string MissingComponentCause(const SceneObject& object) override;
  std::optional<std::vector<std::string>> ItemsOf(std::string_view set) override;
  bool SceneExists(std::string_view name) override;
  std::string SceneFile(std::string_view name) override;
  std::string SceneSuggestion(std::string_view name) override;

 private:
  struct PendingObject {
    SceneObject* object;
    const Json* json;
    std::string pointer;
  };
  struct PendingFields {
    Component* component;
    const ComponentType* type;
    const Json* fields;
    std::string pointer;
  };

  Engine* engine_;
  std::string file_;
  struct Fault {
    std::string pointer;
    std::string message;
    bool followOn = false;
  };
  void AddFault(const std::string& pointer, const std::string& message, bool followOn);
  std::vector<std::string> Lines(const std::vector<Fault>& list, std::size_t dropped) const;
  std::vector<Fault> faults_;
  std::size_t droppedFaults_ = 0;
  std::vector<Fault> warnings_;
  std::size_t droppedWarnings_ = 0;
  // Objects whose component failed to be added, with the pointer of that component.
  std::vector<std::pair<const SceneObject*, std::string>> brokenComponents_;
  std::vector<PendingObject> pendingObjects_;
  std::vector<PendingFields> pendingFields_;
  SceneObject* treeRoot_ = nullptr;
  std::vector<SceneObject*> sceneRoots_;
  std::string lastResourceFault_;
};

}  // namespace vessar::platform
