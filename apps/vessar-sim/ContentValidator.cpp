#include "ContentValidator.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <map>

#include <fmt/format.h>

#include "SimRun.h"
#include "core/ResourceDB.h"
#include "game/GameComponents.h"
#include "platform/AudioClip.h"
#include "platform/ContentReader.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/LocalAdverts.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneLoader.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/ui/IconRecipe.h"
#include "platform/ui/Image.h"
#include "units/Unit.h"
#include "waves/PlayCheck.h"

namespace vessar::sim {
namespace {

using platform::LogLevel;
using platform::Resources;

// A sprite under Icons/ names a recipe: a missing one is a slip of the name (the icon would
// fall back to the colour and initial of the name).
void CheckIcon(const platform::AssetPath& sprite, const std::string& owner, const std::string& field) {
  if (sprite.path.rfind("Icons/", 0) != 0 || platform::IconRecipe::Load(sprite.path)) return;
  if (Resources::Exists(sprite.path)) return;  // it has faults, logged by the load
  platform::Log::Warning(fmt::format("{}: {} '{}' has no recipe ({}.json){}; it shows the colour and initial of its name",
                                     owner, field, sprite.path, sprite.path,
                                     Resources::DidYouMean(sprite.path)));
}

// The file a template's object came from, else the object's name.
std::string Owner(const platform::SceneObject& object) {
  const platform::Transform* top = &object.transform();
  while (top->parent()) top = top->parent();
  const std::string file = Resources::NameOf(top->object());
  return file.empty() ? object.name : Resources::FileLabel(file) + " (" + object.name + ")";
}

void CheckIcons(const platform::Engine& engine) {
  for (const platform::Image* image : engine.All<platform::Image>(true)) CheckIcon(image->sprite, Owner(image->object()), "sprite");
  for (const Unit* unit : engine.All<Unit>(true)) CheckIcon(unit->iconSprite, Owner(unit->object()), "iconSprite");
  for (const ResourceDB* db : engine.All<ResourceDB>(true))
    for (const Rsc& rsc : db->rscList) CheckIcon(rsc.icon, "ResourceDB " + rsc.name, "icon");
}

// The play check of a scene as it starts: loaded in an engine of its own, brought up and its
// first frame ticked, so that its platforms have their grids.
std::vector<PlayFinding> PlayFindingsOf(const std::string& scene) {
  platform::Engine engine;
  platform::SceneManager scenes(engine);
  if (!scenes.LoadNow(scene)) return {};
  engine.Frame(0.0f);
  return PlayCheck::Run(engine);
}

}  // namespace

int ContentValidator::Run(const std::string& assets, const std::vector<std::string>& scenes, std::ostream& out) {
  Resources::SetRoot(assets);
  platform::RegisterEngineComponents();
  RegisterGameComponents();

  // Every line once, in the order it first appears: a template reached by several scenes is
  // read once per engine anyway, and this also folds repeats across scenes.
  std::vector<std::string> lines;
  std::map<std::string, bool> seen;  // each line printed, and whether it is a fault
  auto say = [&](bool fault, std::string_view text) {
    const auto [it, fresh] = seen.emplace(std::string(text), fault);
    if (fresh) lines.emplace_back(text);
    it->second = it->second || fault;  // a play-check fault is a warning when the level starts
  };
  auto previousSink = platform::Log::SetSink([&](LogLevel level, std::string_view text) {
    if (level != LogLevel::Info) say(level == LogLevel::Error, text);
  });

  std::vector<std::string> sceneNames = scenes;
  std::vector<std::string> playable;  // the scenes that load
  std::vector<std::string> templates;
  if (scenes.empty()) {
    for (const std::string& name : Resources::List()) {
      if (name.rfind("Scenes/", 0) == 0) {
        sceneNames.push_back(name.substr(7));
      } else {
        templates.push_back(name);
      }
    }
  }
  {
    platform::Engine engine;
    for (const std::string& scene : sceneNames) {
      if (std::optional<platform::SceneLoader::Built> built = platform::SceneLoader::Build(engine, scene)) {
        CheckIcons(engine);
        platform::SceneLoader::Discard(engine, *built);
        playable.push_back(scene);
      }
    }
    for (const std::string& name : templates) {
      // Sound clips and house advert creatives are files of their own kinds, not templates.
      if (name.rfind("Audio/", 0) == 0) {
        platform::AudioClip::Load(name);  // logs its faults
        continue;
      }
      if (name.rfind("Icons/", 0) == 0) {
        platform::IconRecipe::Load(name);  // logs its faults
        continue;
      }
      if (name.rfind("Adverts/", 0) == 0) {
        platform::ContentReader reader(nullptr, Resources::FileLabel(name));
        platform::AdCreative creative;
        if (std::optional<platform::Json> json = Resources::Open(name, reader)) platform::ReadJson(*json, creative, reader, "");
        for (const std::string& fault : reader.faults()) platform::Log::Error(fault);
        continue;
      }
      // Database lists (a bare array) are not templates; the schema checks their shape.
      const std::optional<platform::Json> json = Resources::LoadJson(name);
      if (json && json->is_object()) Resources::LoadTemplate(engine, name);
    }
    CheckIcons(engine);
  }
  // Each scene in an engine of its own, once the one above is gone: the thread has one engine at a time.
  for (const std::string& scene : playable)
    for (const PlayFinding& finding : PlayFindingsOf(scene)) say(finding.fault, finding.text);
  platform::Log::SetSink(std::move(previousSink));

  int faults = 0;
  for (const auto& [line, fault] : seen) faults += fault ? 1 : 0;
  const int warnings = static_cast<int>(seen.size()) - faults;
  for (const std::string& line : lines) out << line << "\n";
  out << fmt::format("validated {} scene{} and {} other file{}: {} fault{}, {} warning{}\n", sceneNames.size(),
                     sceneNames.size() == 1 ? "" : "s", templates.size(), templates.size() == 1 ? "" : "s", faults,
                     faults == 1 ? "" : "s", warnings, warnings == 1 ? "" : "s");
  return faults > 0 ? kExitStartupFault : kExitOk;
}

}  // namespace vessar::sim
