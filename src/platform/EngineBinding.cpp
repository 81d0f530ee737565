#include "platform/EngineBinding.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "platform/Log.h"

namespace vessar::platform {

namespace {

// The engines alive that this thread made, oldest first.
std::vector<Engine*>& Lives() {
  thread_local std::vector<Engine*> lives;
  return lives;
}

}  // namespace

void EngineBinding::BeginLife(Engine& engine) {
  Lives().push_back(&engine);
  bound_ = &engine;
}

void EngineBinding::EndLife(Engine& engine) {
  std::vector<Engine*>& lives = Lives();
  const auto it = std::find(lives.rbegin(), lives.rend(), &engine);
  if (it != lives.rend()) lives.erase(std::next(it).base());
  if (bound_ == &engine) bound_ = lives.empty() ? nullptr : lives.back();
}

void EngineBinding::WarnUnbound(const char* operation) {
  // Per thread, like the binding it reports on; only filled on the path that found no engine.
  thread_local std::unordered_set<const void*> warned;
  if (!warned.insert(operation).second) return;
  Log::Warning(std::string(operation) + ": no engine is running on this thread");
}

}  // namespace vessar::platform
