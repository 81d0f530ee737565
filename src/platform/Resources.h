#pragma once
// The resource folder: content files addressed by relative name. "DB_Vessar/TowerDB" is the file
// <root>/DB_Vessar/TowerDB.json. A name is relative and plain: absolute paths, "." and ".."
// segments, empty segments, backslashes, ':' and control characters are refused, so content can
// never reach outside the folder.
//
// Every fault is logged as "file: /json/pointer: message", all faults of a file together; a file
// with faults yields nothing (null, nullopt or false), never half-built objects.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ContentReader.h"
#include "platform/Engine.h"
#include "platform/FieldRegistry.h"

namespace vessar::platform {

class Resources {
 public:
  // The folder names are relative to: env VESSAR_ASSETS, else "assets" (relative to the working
  // directory), until SetRoot is called.
  static std::string Root();
  // Also forgets cached templates: they belong to the old folder (their objects stay alive).
  // The folder and the in-memory files are the process's, shared by every engine (thread-safe);
  // each engine keeps its own templates.
  static void SetRoot(std::string dir);

  // Why `name` is refused as a resource name; empty when it is fine.
  static std::string CheckName(std::string_view name);
  // The file that a fault message names for `name`: the path in the folder, or "<name>.json"
  // for an in-memory file.
  static std::string FileLabel(std::string_view name);

  // The root of a template, built once per engine (Engine::Bound() unless given): the same
  // name gives the same object, which is what the object pool keys on. Null on faults.
  static SceneObject* LoadTemplate(std::string_view name);
  static SceneObject* LoadTemplate(Engine& engine, std::string_view name);
  // The name a cached template root was loaded under, or "" for any other object.
  static std::string NameOf(const SceneObject& object);

  // Whether the resource exists (an in-memory file or a file of the folder).
  static bool Exists(std::string_view name);
  // Every resource of the folder and every in-memory file, sorted: "Scenes/Level1" for
  // <root>/Scenes/Level1.json.
  static std::vector<std::string> List();
  // The existing resource whose name is nearest to `name`, a slip of the keyboard away, among
  // those that start with `prefix`; "" when none is near.
  static std::string Nearest(std::string_view name, std::string_view prefix = "");
  // " (did you mean 'Creeps/Spike'?)" for a name with no file, or "".
  static std::string DidYouMean(std::string_view name);

  // The parsed file.
  static std::optional<Json> LoadJson(std::string_view name);
  // A file holding an array of records of type R (a type with DescribeFields).
  template <class R>
  static bool LoadRecords(std::string_view name, std::vector<R>& out);
  // A file holding an array of template references ["@Towers/Cannon", null, ...]; a null entry
  // stays a null pointer.
  static std::optional<std::vector<SceneObject*>> LoadTemplateList(std::string_view name);

  // In-memory files are found before the folder: for tests, tools and fuzzing without files.
  static void SetMemoryFile(std::string name, std::string text);
  static void ClearMemoryFiles();

  // Reads and parses a resource for `reader` (made with FileLabel(name)); every fault, the
  // refused name or the missing file included, goes to the reader.
  static std::optional<Json> Open(std::string_view name, ContentReader& reader);

  // What loading a referenced template gives a referring file: the root, or why there is none.
  struct TemplateResult {
    SceneObject* root = nullptr;
    std::string fault;          // for the referring file's fault line
    bool faultsLogged = false;  // the template's own file had faults, and they are in the log
  };
  static TemplateResult LoadTemplateFor(Engine& engine, std::string_view name);
};

template <class R>
bool Resources::LoadRecords(std::string_view name, std::vector<R>& out) {
  ContentReader reader(Engine::Bound(), FileLabel(name));
  std::vector<R> records;
  if (std::optional<Json> json = Open(name, reader))
    ReadJson(*json, records, reader, "");
  reader.LogWarnings();
  if (reader.HasFaults()) {
    reader.LogFaults();
    return false;
  }
  out = std::move(records);
  return true;
}

}  // namespace vessar::platform
