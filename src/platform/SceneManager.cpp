/*
 * Swaps scenes so that the old one goes only after the new one has been built without faults.
 * Static calls reach a manager through a CurrentManager record in the bound engine, which the
 * constructor sets and the destructor clears. Requests meet in pending_, and an end-of-frame task
 * hands the last name to LoadNow, which does the whole swap and can also be called directly.
 */
#include "platform/SceneManager.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneLoader.h"

namespace vessar::platform {
namespace {

// The engine's scene manager, the one created last for it.
struct CurrentManager {
  SceneManager* manager = nullptr;
};

}  // namespace

SceneManager::SceneManager(Engine& engine) : engine_(engine) { engine.State<CurrentManager>().manager = this; }

SceneManager::~SceneManager() {
  // A newer manager may have taken over the record, and its entry must survive the end of this
  // one.
  if (CurrentManager* current = engine_.FindState<CurrentManager>(); current && current->manager == this)
    current->manager = nullptr;
}

SceneManager* SceneManager::Instance() {
  Engine* engine = Engine::Bound();
  CurrentManager* current = engine ? engine->FindState<CurrentManager>() : nullptr;
  return current ? current->manager : nullptr;
}

void SceneManager::Load(std::string name) {
  if (SceneManager* manager = Instance()) {
    manager->RequestLoad(std::move(name));
  } else {
    Log::Error("SceneManager: no scene manager to load scene '" + name + "'");
  }
}

const std::string& SceneManager::LoadedSceneName() {
  static const std::string none;
  SceneManager* manager = Instance();
  return manager ? manager->loadedName_ : none;
}

void SceneManager::RequestLoad(std::string name) {
  // Only the first request queues a task: "A" followed by "B" leaves one task, which loads "B".
  const bool queued = pending_.has_value();
  pending_ = std::move(name);
  if (queued) return;
  std::weak_ptr<bool> alive = alive_;
  engine_.AtEndOfFrame([this, alive] {
    // Expiry is tested first, because pending_ belongs to a manager that may be gone.
    if (alive.expired() || !pending_) return;
    const std::string sceneName = std::move(*pending_);
    // Emptied before the load, so that a request made by a callback during it queues a new task.
    pending_.reset();
    LoadNow(sceneName);
  });
}

bool SceneManager::LoadNow(std::string_view name) {
  EngineBinding binding(engine_);  // the scene's objects come alive in this engine
  const std::string sceneName(name);
  std::optional<SceneLoader::Built> built = SceneLoader::Build(engine_, sceneName);
  if (!built) {
    Log::Error("SceneManager: scene '" + sceneName + "' could not be loaded");
    if (onLoad) onLoad(sceneName, false);
    return false;
  }
  // The new objects are root objects too: shield them while the old scene goes.
  std::vector<bool> keep;
  for (const Ref<SceneObject>& root : built->roots) {
    keep.push_back(root->keepOnLoad);
    root->keepOnLoad = true;
  }
  engine_.DestroySceneObjects();
  for (std::size_t i = 0; i < built->roots.size(); ++i)
    if (SceneObject* root = built->roots[i].get()) root->keepOnLoad = keep[i];

  // Set before the callbacks, so code they run already reads the new name.
  loadedName_ = sceneName;
  if (beforeActivate) beforeActivate(sceneName);
  SceneLoader::Activate(*built);
  if (onLoad) onLoad(sceneName, true);
  return true;
}

}  // namespace vessar::platform
