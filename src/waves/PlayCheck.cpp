#include "waves/PlayCheck.h"

#include <map>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "waves/CreepDB.h"
#include "units/TowerDB.h"
#include "paths/NodeTD.h"
#include "paths/PathTD.h"
#include "paths/PlatformTD.h"
#include "platform/Engine.h"
#include "platform/FieldRegistry.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneLoader.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "units/Unit.h"
#include "waves/UnitCreep.h"

namespace vessar {
namespace {

using platform::Json;
using platform::Resources;

// The index of the entry of `list` whose "name" is `name`, else of the entry holding a
// "template" whose last part is `name` (a scene's template instance keeps its file's name).
std::optional<std::size_t> EntryNamed(const Json& list, const std::string& name) {
  if (!list.is_array()) return std::nullopt;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].is_object() && list[i].value("name", std::string()) == name) return i;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i].is_object() || !list[i].contains("template") || !list[i]["template"].is_string()) continue;
    const std::string path = list[i]["template"].get<std::string>();
    if (path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0) return i;
  }
  return std::nullopt;
}

// "file: /pointer" of the component of type `type` on `object`, found in the object's content
// file by the names of the objects above it; as far as the file shows it, else the file and the
// object's name.
std::string Place(const platform::SceneObject& object, std::string_view type) {
  std::vector<const platform::SceneObject*> chain;
  for (const platform::Transform* t = &object.transform(); t; t = t->parent()) chain.insert(chain.begin(), &t->object());
  std::string resource = Resources::NameOf(*chain.front());
  std::optional<Json> json;
  std::string pointer;
  const Json* at = nullptr;
  std::size_t next = 1;  // a template file is its root object
  if (!resource.empty()) {
    json = Resources::LoadJson(resource);
    if (json) at = &*json;
  } else if (const std::string& scene = platform::SceneManager::LoadedSceneName(); !scene.empty()) {
    resource = platform::SceneLoader::ResourceName(scene);
    json = Resources::LoadJson(resource);
    next = 0;
    if (json && json->is_object()) {
      const std::optional<std::size_t> i = EntryNamed(json->value("objects", Json::array()), chain.front()->name);
      if (i) {
        at = &(*json)["objects"][*i];
        pointer = fmt::format("/objects/{}", *i);
        next = 1;
      }
    }
  }
  if (resource.empty()) return fmt::format("object '{}'", object.name);
  const std::string file = Resources::FileLabel(resource);
  if (!at) return fmt::format("{}: object '{}'", file, object.name);
  for (; next < chain.size(); ++next) {
    const std::optional<std::size_t> i = EntryNamed(at->value("children", Json::array()), chain[next]->name);
    if (!i) return fmt::format("{}: {}: object '{}'", file, pointer.empty() ? "/" : pointer, object.name);
    at = &(*at)["children"][*i];
    pointer += fmt::format("/children/{}", *i);
  }
  const Json components = at->value("components", Json::array());
  for (std::size_t k = 0; k < components.size(); ++k)
    if (components[k].is_object() && components[k].value("type", std::string()) == type)
      return fmt::format("{}: {}/components/{}", file, pointer, k);
  return fmt::format("{}: {}", file, pointer.empty() ? "/" : pointer);
}

const platform::SceneObject& ObjectOf(const platform::SceneObject& object) { return object; }
const platform::SceneObject& ObjectOf(const platform::Component& component) { return component.object(); }

// Database entries with the id of an earlier entry: lookups by id take the first.
template <class Ref>
void CheckIds(const platform::SceneObject& db, std::string_view type, const char* field, const std::vector<Ref>& list,
              std::vector<PlayFinding>& out) {
  std::map<int, std::size_t> first;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Unit* unit = list[i] ? ObjectOf(*list[i]).template Get<Unit>() : nullptr;
    if (!unit) continue;
    const auto [it, fresh] = first.emplace(unit->prefabID, i);
    if (fresh) continue;
    const Unit* earlier = ObjectOf(*list[it->second]).template Get<Unit>();
    out.push_back({true, fmt::format("{}/fields/{}/{}: prefabID {} of '{}' is also the prefabID of entry {} ('{}'): "
                                     "lookups by id take the first, so '{}' is never built or priced as itself; "
                                     "give '{}' a prefabID of its own",
                                     Place(db, type), field, i, unit->prefabID, unit->object().name, it->second,
                                     earlier->object().name, unit->object().name, unit->object().name)});
  }
}

// True when the sub-path's end node can be reached from its start over walkable cells.
bool Crossable(const SubPath& sub, const std::vector<NodeTD>& graph) {
  if (!sub.startN || !sub.endN) return false;
  std::vector<char> seen(graph.size(), 0);
  std::vector<const NodeTD*> open{sub.startN};
  seen[static_cast<std::size_t>(sub.startN->ID)] = 1;
  while (!open.empty()) {
    const NodeTD* node = open.back();
    open.pop_back();
    if (node == sub.endN) return true;
    for (const NodeTD* n : node->neighbourNode) {
      if (!n || !n->walkable || n->ID < 0 || static_cast<std::size_t>(n->ID) >= seen.size() || seen[n->ID]) continue;
      seen[static_cast<std::size_t>(n->ID)] = 1;
      open.push_back(n);
    }
  }
  return false;
}

}  // namespace

std::vector<PlayFinding> PlayCheck::Run(platform::Engine& engine) {
  std::vector<PlayFinding> out;
  if (Resources::Exists(TowerDB::kPath))
    if (const TowerDB* db = TowerDB::LoadDB()) CheckIds(db->object(), "TowerDB", "towerList", db->towerList, out);
  if (Resources::Exists(CreepDB::kPath))
    if (const CreepDB* db = CreepDB::LoadDB()) CheckIds(db->object(), "CreepDB", "creepList", db->creepList, out);

  int routes = 0;
  int blocked = 0;
  std::vector<PlayFinding> routeFindings;
  for (PathTD* path : engine.All<PathTD>(/*includeInactive=*/true)) {
    if (path->wpList.size() < 2) continue;  // refused at load
    ++routes;
    bool open = true;
    bool crossesPlatform = false;
    for (const WPSection& section : path->wpSectionList) {
      PlatformTD* platformTD = section.isPlatform ? section.platform.get() : nullptr;
      crossesPlatform = crossesPlatform || platformTD;
      if (!platformTD || platformTD->nodeGraph.empty()) continue;  // no grid yet: nothing to say
      const SubPath* sub = platformTD->GetSubPath(section.pathIDOnPlatform);
      if (!sub || Crossable(*sub, platformTD->nodeGraph)) continue;
      open = false;
      routeFindings.push_back(
          {false, fmt::format("{}: path '{}' cannot cross platform '{}': no walkable cells join its waypoints before "
                              "and after it (an obstacle or the platform's edge is in the way); creeps on it pile up at "
                              "the platform and the level cannot end; move the obstacle or the waypoints",
                              Place(path->object(), "PathTD"), path->object().name, platformTD->object().name)});
    }
    if (!open) {
      ++blocked;
    } else if (!crossesPlatform && path->GetPathDistance() <= 0.0f) {
      // Only plain paths: the length across a platform would build its grid before its time.
      routeFindings.push_back({false, fmt::format("{}: path '{}' has a length of 0: its creeps arrive the moment they "
                                                  "spawn (a travel time of 0); place its waypoints apart",
                                                  Place(path->object(), "PathTD"), path->object().name)});
    }
  }
  // One route blocked is the designer's to fix; all of them, and the level can never be won.
  if (routes > 0 && blocked == routes)
    for (PlayFinding& finding : routeFindings) finding.fault = true;
  out.insert(out.end(), routeFindings.begin(), routeFindings.end());
  return out;
}

void PlayCheck::LogWarnings(platform::Engine& engine) {
  for (const PlayFinding& finding : Run(engine)) platform::Log::Warning(finding.text);
}

}  // namespace vessar
