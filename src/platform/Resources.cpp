#include "platform/Resources.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <sstream>
#include <unordered_map>

#include "platform/Log.h"
#include "platform/NameSuggestion.h"

namespace vessar::platform {
namespace {

// Templates of one engine, by name.
struct TemplateCache {
  std::map<std::string, Ref<SceneObject>, std::less<>> loaded;
  // Names loaded since the outermost LoadTemplate call began. Templates may refer to each other
  // in a cycle (a tower and its upgrade), so a template whose fields are still being read is
  // handed out already; if the outermost load fails, everything loaded on the way is dropped,
  // because it may hold a reference into the failed tree.
  std::vector<std::string> session;
  int depth = 0;
  // Templates whose own files have faults, with the line a referring file shows: their faults
  // are logged once, not again at every reference (a faulty creep named by ten sub-waves).
  std::map<std::string, std::string, std::less<>> failed;
  std::uint64_t contentVersion = 0;  // State::contentVersion when the cache was last valid
};

// The folder and the in-memory files: one set for the process, shared by every engine on
// purpose (they are the same content), behind a lock, since engines on other threads read them
// while they load. Set them before engines run; a change makes every engine's templates stale.
struct State {
  std::shared_mutex lock;
  std::string root;
  bool rootChosen = false;
  std::map<std::string, std::string, std::less<>> memoryFiles;
  std::atomic<std::uint64_t> contentVersion{0};
};

State& Shared() {
  static State state;
  return state;
}

// The engine's own templates (an engine state), forgotten when the content changed since.
TemplateCache& CacheOf(Engine& engine) {
  TemplateCache& cache = engine.State<TemplateCache>();
  const std::uint64_t version = Shared().contentVersion.load(std::memory_order_acquire);
  if (cache.contentVersion != version) {
    cache.loaded.clear();
    cache.failed.clear();
    cache.contentVersion = version;
  }
  return cache;
}

void ForgetTemplates() { Shared().contentVersion.fetch_add(1, std::memory_order_acq_rel); }

std::string LastSegment(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

void DropTemplate(Engine& engine, TemplateCache& cache, const std::string& name) {
  auto it = cache.loaded.find(name);
  if (it == cache.loaded.end()) return;
  if (SceneObject* root = it->second.get()) engine.Destroy(root);
  cache.loaded.erase(it);
}

enum class ReadResult { Read, Missing, Unreadable };

ReadResult ReadText(std::string_view name, std::string& text) {
  {
    State& state = Shared();
    std::shared_lock read(state.lock);
    if (auto it = state.memoryFiles.find(name); it != state.memoryFiles.end()) {
      text = it->second;
      return ReadResult::Read;
    }
  }
  const std::string path = Resources::FileLabel(name);
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return ReadResult::Missing;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  if (!in.good() && !in.eof()) return ReadResult::Unreadable;
  text = std::move(content).str();
  return ReadResult::Read;
}

}  // namespace

std::string Resources::Root() {
  State& state = Shared();
  {
    std::shared_lock read(state.lock);
    if (state.rootChosen) return state.root;
  }
  std::unique_lock write(state.lock);
  if (!state.rootChosen) {
    const char* env = std::getenv("VESSAR_ASSETS");
    state.root = env && *env ? env : "assets";
    state.rootChosen = true;
  }
  return state.root;
}

void Resources::SetRoot(std::string dir) {
  State& state = Shared();
  {
    std::unique_lock write(state.lock);
    // Runs on several threads may each name the same folder: their templates stay good.
    if (state.rootChosen && state.root == dir) return;
    state.root = std::move(dir);
    state.rootChosen = true;
  }
  ForgetTemplates();
}

std::string Resources::CheckName(std::string_view name) {
  if (name.empty()) return "the name is empty";
  if (name.size() > 512) return "the name is longer than 512 characters";
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return "the name contains a control character";
    if (c == '\\') return "the name contains a backslash (separate folders with '/')";
    if (c == ':') return "the name contains ':'";
  }
  if (name.front() == '/') return "the name is an absolute path (names are relative to the resource folder)";
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = name.find('/', start);
    const std::string_view segment = name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
    if (segment.empty()) return "the name has an empty segment";
    if (segment == "..") return "the name has a '..' segment (names stay inside the resource folder)";
    if (segment == ".") return "the name has a '.' segment";
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  if (name.size() >= 5 && name.substr(name.size() - 5) == ".json")
    return "the name ends in '.json' (leave the extension out)";
  return {};
}

std::string Resources::FileLabel(std::string_view name) {
  {
    std::shared_lock read(Shared().lock);
    if (Shared().memoryFiles.count(name)) return std::string(name) + ".json";
  }
  const std::string& root = Root();
  if (root.empty()) return std::string(name) + ".json";
  return root + (root.back() == '/' ? "" : "/") + std::string(name) + ".json";
}

std::optional<Json> Resources::Open(std::string_view name, ContentReader& reader) {
  if (std::string bad = CheckName(name); !bad.empty()) {
    reader.Error("", "resource name '" + std::string(name) + "' is refused: " + bad);
    return std::nullopt;
  }
  std::string text;
  switch (ReadText(name, text)) {
    case ReadResult::Read: return reader.Parse(text);
    case ReadResult::Missing: reader.Error("", "no such file" + DidYouMean(name)); break;  // the file name says where
    case ReadResult::Unreadable: reader.Error("", "the file cannot be read"); break;
  }
  return std::nullopt;
}

Resources::TemplateResult Resources::LoadTemplateFor(Engine& engine, std::string_view name) {
  {
    TemplateCache& cache = CacheOf(engine);
    if (auto it = cache.loaded.find(name); it != cache.loaded.end()) {
      if (SceneObject* root = it->second.get()) return {root, {}};
      cache.loaded.erase(it);  // destroyed, or its engine is gone
    }
    if (auto it = cache.failed.find(name); it != cache.failed.end()) return {nullptr, it->second, true};
  }
  if (std::string bad = CheckName(name); !bad.empty())
    return {nullptr, "resource name '" + std::string(name) + "' is refused: " + bad};
  std::string text;
  switch (ReadText(name, text)) {
    case ReadResult::Read: break;
    case ReadResult::Missing:
      return {nullptr, "missing resource '" + std::string(name) + "' (no file " + FileLabel(name) + ")" + DidYouMean(name),
              false};
    case ReadResult::Unreadable:
      return {nullptr, "resource '" + std::string(name) + "' cannot be read (" + FileLabel(name) + ")", false};
  }

  const std::string key(name);
  ContentReader reader(&engine, FileLabel(name));
  ++CacheOf(engine).depth;
  SceneObject* root = nullptr;
  if (std::optional<Json> json = reader.Parse(text)) {
    root = reader.BuildObject(*json, "", nullptr, /*asTemplate=*/true, LastSegment(name));
    if (root) {
      reader.SetTreeRoot(root);
      reader.AddAllComponents();
      TemplateCache& cache = CacheOf(engine);
      cache.loaded[key] = root;  // visible to references back to it from here on
      cache.session.push_back(key);
      reader.ReadComponentFields();
    }
  }
  TemplateCache& cache = CacheOf(engine);
  --cache.depth;
  const bool ok = root && !reader.HasFaults();
  reader.LogWarnings();
  if (!ok) {
    reader.LogFaults();
    if (root) {
      DropTemplate(engine, cache, key);
    }
  }
  if (cache.depth == 0) {
    // A failure anywhere fails every file that refers to it up to here, so a failed outermost
    // load is the only case in which templates of this session may hold dead references.
    if (!ok)
      for (const std::string& loaded : cache.session) DropTemplate(engine, cache, loaded);
    cache.session.clear();
  }
  if (!ok) {
    std::string fault = "resource '" + key + "' could not be loaded (see the faults of " + reader.file() + ")";
    // Remembered, so that the next reference gets this line without the faults again.
    CacheOf(engine).failed[key] = fault;
    return {nullptr, std::move(fault), true};
  }
  return {root, {}, false};
}

SceneObject* Resources::LoadTemplate(std::string_view name) {
  Engine* engine = Engine::Bound();
  if (!engine) {
    Log::Error("Resources: no engine to load template '" + std::string(name) + "' into");
    return nullptr;
  }
  return LoadTemplate(*engine, name);
}

SceneObject* Resources::LoadTemplate(Engine& engine, std::string_view name) {
  TemplateResult result = LoadTemplateFor(engine, name);
  if (!result.root && !result.faultsLogged) Log::Error("Resources: " + result.fault);
  return result.root;
}

std::string Resources::NameOf(const SceneObject& object) {
  const TemplateCache* cache = object.engine().FindState<TemplateCache>();
  if (!cache) return {};
  for (const auto& [name, root] : cache->loaded)
    if (root.get() == &object) return name;
  return {};
}

bool Resources::Exists(std::string_view name) {
  {
    std::shared_lock read(Shared().lock);
    if (Shared().memoryFiles.count(name)) return true;
  }
  std::error_code error;
  return std::filesystem::is_regular_file(FileLabel(name), error);
}

std::vector<std::string> Resources::List() {
  std::vector<std::string> names;
  {
    std::shared_lock read(Shared().lock);
    for (const auto& [name, text] : Shared().memoryFiles) names.push_back(name);
  }
  const std::string root = Root();
  std::error_code error;
  // No folder (in-memory content only): nothing to walk, rather than the working directory.
  for (auto it = root.empty() ? std::filesystem::recursive_directory_iterator()
                              : std::filesystem::recursive_directory_iterator(root, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    std::string name = std::filesystem::relative(it->path(), root).replace_extension().generic_string();
    if (CheckName(name).empty()) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::string Resources::Nearest(std::string_view name, std::string_view prefix) {
  const std::vector<std::string> names = List();
  std::vector<std::string_view> known;
  for (const std::string& candidate : names)
    if (candidate.compare(0, prefix.size(), prefix) == 0) known.push_back(candidate);
  return NameSuggestion::Nearest(name, known);
}

std::string Resources::DidYouMean(std::string_view name) {
  const std::string nearest = Nearest(name);
  return nearest.empty() ? "" : " (did you mean '" + nearest + "'?)";
}

std::optional<Json> Resources::LoadJson(std::string_view name) {
  ContentReader reader(Engine::Bound(), FileLabel(name));
  std::optional<Json> json = Open(name, reader);
  if (reader.HasFaults()) {
    reader.LogFaults();
    return std::nullopt;
  }
  return json;
}

std::optional<std::vector<SceneObject*>> Resources::LoadTemplateList(std::string_view name) {
  ContentReader reader(Engine::Bound(), FileLabel(name));
  std::vector<Ref<SceneObject>> refs;
  if (std::optional<Json> json = Open(name, reader)) ReadJson(*json, refs, reader, "");
  reader.LogWarnings();
  if (reader.HasFaults()) {
    reader.LogFaults();
    return std::nullopt;
  }
  std::vector<SceneObject*> list;
  list.reserve(refs.size());
  for (const Ref<SceneObject>& ref : refs) list.push_back(ref.get());
  return list;
}

void Resources::SetMemoryFile(std::string name, std::string text) {
  {
    std::unique_lock write(Shared().lock);
    Shared().memoryFiles[std::move(name)] = std::move(text);
  }
  ForgetTemplates();
}

void Resources::ClearMemoryFiles() {
  {
    std::unique_lock write(Shared().lock);
    Shared().memoryFiles.clear();
  }
  ForgetTemplates();
}

}  // namespace vessar::platform
