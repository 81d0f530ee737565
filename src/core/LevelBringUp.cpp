#include "core/LevelBringUp.h"

#include <algorithm>

namespace vessar {
namespace {

struct Entry {
  int order;
  std::string name;
  LevelBringUp::Step step;
  LevelBringUp::When when;
};

// Kept sorted by order; stable, so equal orders keep the order they were added in.
std::vector<Entry>& Steps() {
  static std::vector<Entry> steps;
  return steps;
}

}  // namespace

void LevelBringUp::Add(int order, std::string_view name, Step step, When when) {
  std::vector<Entry>& steps = Steps();
  std::erase_if(steps, [name](const Entry& e) { return e.name == name; });
  const auto at = std::upper_bound(steps.begin(), steps.end(), order,
                                   [](int o, const Entry& e) { return o < e.order; });
  steps.insert(at, Entry{order, std::string(name), step, when});
}

void LevelBringUp::Remove(std::string_view name) {
  std::erase_if(Steps(), [name](const Entry& e) { return e.name == name; });
}

void LevelBringUp::Run(platform::Engine& engine, When when) {
  // A copy: a step may register components, and with them steps.
  const std::vector<Entry> steps = Steps();
  for (const Entry& e : steps)
    if (e.when == when) e.step(engine);
}

std::vector<std::string> LevelBringUp::Names(When when) {
  std::vector<std::string> names;
  for (const Entry& e : Steps())
    if (e.when == when) names.push_back(e.name);
  return names;
}

}  // namespace vessar
