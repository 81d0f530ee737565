/*
 * Turns a list of timed player actions into calls on the running game. Load reads them from a
 * script and Add appends them during play; both keep the list in time order, which lets Play stop
 * at the first action that is not yet due. Play passes each due action to Run, which picks the
 * manager or tower call for its verb and returns a refusal text, empty when the action went
 * through. Play then measures every route and adds the outcome to the report.
 */
#include "BuildScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "abilities/AbilityManager.h"
#include "abilities/AbilityUnits.h"
#include "core/Vessar.h"
#include "paths/BuildManager.h"
#include "paths/PathTD.h"
#include "paths/PlatformTD.h"
#include "perks/PerkManager.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "units/UnitTower.h"
#include "waves/SpawnManager.h"

namespace vessar::sim {

// Stops at the first bad line; actions from the lines before it stay in the list, so a script that
// failed to load should not be played.
bool BuildScript::Load(const std::string& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = file + ": cannot be read";
    return false;
  }
  std::string text;
  int line = 0;
  double last = 0.0;
  while (std::getline(in, text)) {
    ++line;
    // The carriage return counts as blank, so an empty line in a file with Windows line ends is
    // skipped too.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos || text[first] == '#') continue;
    std::istringstream words(text);
    Action a;
    a.line = line;
    std::string extra;
    bool ok = static_cast<bool>(words >> a.time >> a.verb) && std::isfinite(a.time) && a.time >= 0.0;
    if (ok && a.verb == "build") {
      ok = static_cast<bool>(words >> a.tower >> a.x >> a.z);
    } else if (ok && (a.verb == "sell" || a.verb == "upgrade")) {
      ok = static_cast<bool>(words >> a.x >> a.z);
    } else if (ok && a.verb == "ability") {
      // The place must be one word: "3.5,-4" reads as x 3.5 and z -4, while "3.5, -4" leaves
      // nothing after the comma and is refused. Text left over after z is refused as well.
      std::string at, place;
      char comma = 0;
      ok = static_cast<bool>(words >> a.tower >> at >> place) && at == "at";
      std::istringstream xz(place);
      ok = ok && static_cast<bool>(xz >> a.x >> comma >> a.z) && comma == ',' && !(xz >> extra);
    } else if (ok && a.verb == "buy") {
      std::string what;
      ok = static_cast<bool>(words >> what >> a.tower) && what == "perk";
    } else if (ok && a.verb != "next-wave") {
      error = fmt::format("{}:{}: unknown action '{}' (build, sell, upgrade, next-wave, ability or buy perk)", file,
                          line, a.verb);
      return false;
    }
    // Catches a surplus word after any verb, including next-wave, which takes no arguments.
    if (ok && (words >> extra)) ok = false;
    if (!ok || !std::isfinite(a.x) || !std::isfinite(a.z)) {
      error = fmt::format("{}:{}: expected '<seconds> build <tower> <x> <z>', '<seconds> sell|upgrade <x> <z>', "
                          "'<seconds> next-wave', '<seconds> ability <N> at <x>,<z>' or '<seconds> buy perk <N>'",
                          file, line);
      return false;
    }
    // Equal times are allowed and play in the order of their lines.
    if (a.time < last) {
      error = fmt::format("{}:{}: actions must come in time order", file, line);
      return false;
    }
    last = a.time;
    actions_.push_back(a);
  }
  return true;
}

// With a last action at 12.5, one added for 10 is stored with time 12.5. The line number is the
// action's position in the list, counted from 1.
void BuildScript::Add(Action action) {
  if (!actions_.empty()) action.time = std::max(action.time, actions_.back().time);
  action.line = static_cast<int>(actions_.size()) + 1;
  actions_.push_back(std::move(action));
}

// Shortest texts that read back as the same numbers, so that a written script replays the play.
std::string BuildScript::Line(const Action& a) {
  if (a.verb == "build") return fmt::format("{} build {} {} {}", a.time, a.tower, a.x, a.z);
  if (a.verb == "sell" || a.verb == "upgrade") return fmt::format("{} {} {} {}", a.time, a.verb, a.x, a.z);
  // No space may follow the comma, since Load reads the place as a single word.
  if (a.verb == "ability") return fmt::format("{} ability {} at {},{}", a.time, a.tower, a.x, a.z);
  if (a.verb == "buy") return fmt::format("{} buy perk {}", a.time, a.tower);
  return fmt::format("{} {}", a.time, a.verb);
}

namespace {

// Matches within half a grid cell on each axis, the edge excluded. With a grid size of 2, a tower
// at x 4 is found from x 3.5 but not from x 5, so a point midway between two neighbouring cells
// belongs to neither.
UnitTower* TowerAt(platform::Engine& engine, float x, float z) {
  const float reach = 0.5f * BuildManager::GetGridSize();
  for (UnitTower* tower : engine.All<UnitTower>()) {
    if (tower->destroyed || tower->isSampleTower) continue;
    const platform::Vec3 p = tower->transform().position();
    if (std::abs(p.x - x) < reach && std::abs(p.z - z) < reach) return tower;
  }
  return nullptr;
}

// The player aims the ability straight down on x,z and confirms: the ground there, or the unit
// there for an ability that takes one. Availability is the manager's own test.
std::string UseAbility(platform::Engine& engine, const BuildScript::Action& a) {
  AbilityManager* manager = AbilityManager::Instance();
  if (!manager) return "no ability manager";
  // An index out of range goes to SelectAbility for its refusal text and never reaches the list
  // access below.
  if (a.tower < 0 || a.tower >= AbilityManager::GetAbilityCount()) return AbilityManager::SelectAbility(a.tower);
  Ability& ability = manager->abilityList[static_cast<std::size_t>(a.tower)];
  if (std::string refusal = ability.IsAvailable(); !refusal.empty()) return refusal;
  if (!ability.requireTargetSelection) return AbilityManager::SelectAbility(a.tower);
  const platform::Ray down{platform::Vec3(a.x, 1000.0f, a.z), platform::Vec3(0.0f, -1.0f, 0.0f)};
  // The area mask alone serves abilities aimed at a place; a single-unit ability also needs the
  // creep and tower layers, or the ray could pass through the unit it is meant to pick.
  std::uint32_t mask = manager->maskAOE;
  if (ability.singleUnitTargeting)
    mask |= platform::Physics::LayerBit(Vessar::GetLayerCreep()) | platform::Physics::LayerBit(Vessar::GetLayerTower());
  platform::RayHit hit;
  // Height 0 is used when the ray hits nothing.
  platform::Vec3 pos(a.x, 0.0f, a.z);
  AbilityUnits::Target target;
  if (engine.physics().RayCast(down, hit, platform::Physics::kInfinity, mask)) pos = hit.point;
  if (ability.singleUnitTargeting) {
    AbilityUnits* units = AbilityUnits::Of(engine);
    using TT = Ability::_TargetType;
    const auto side = ability.targetType == TT::Hostile    ? AbilityUnits::Side::Hostile
                      : ability.targetType == TT::Friendly ? AbilityUnits::Side::Friendly
                                                           : AbilityUnits::Side::Both;
    if (units && hit.collider) target = units->Pickable(*hit.collider, side);
    // Covers a ray that hit nothing as well as a collider that is not pickable for this side.
    if (!target.unit) return "Invalid target for ability";
    pos = units->PositionOf(target);
  }
  manager->ActivateAbility(ability, pos, target);
  return "";
}

}  // namespace

// An empty text means done, and Play reports it so. Sell and next-wave always return it, once a
// tower has been found for the sale.
std::string BuildScript::Run(platform::Engine& engine, const Action& a) {
  if (a.verb == "build") {
    const BuildInfo info = BuildManager::CheckBuildRay(
        platform::Ray{platform::Vec3(a.x, 1000.0f, a.z), platform::Vec3(0.0f, -1.0f, 0.0f)});
    return BuildManager::BuildTower(a.tower, &info);
  }
  if (a.verb == "next-wave") {
    SpawnManager::Spawn();
    return "";
  }
  if (a.verb == "buy") return PerkManager::PurchasePerk(a.tower);
  if (a.verb == "ability") return UseAbility(engine, a);
  // The remaining verbs are sell and upgrade, and both need a tower at the place.
  UnitTower* tower = TowerAt(engine, a.x, a.z);
  if (!tower) return "no tower there";
  if (a.verb == "sell") {
    tower->Sell();
    return "";
  }
  return tower->Upgrade();
}

void BuildScript::Play(platform::Engine& engine, double now, SimReport& report) {
  // The small margin absorbs rounding in summed time steps: ten steps of 0.1 add up to
  // 0.9999999999999999, which still plays an action due at 1.
  while (next_ < actions_.size() && actions_[next_].time <= now + 1e-9) {
    // next_ moves on before the action runs, so a refused action is not tried again. The reference
    // points into actions_, so Add must not be called until this action has been reported.
    const Action& a = actions_[next_++];
    const std::string refusal = Run(engine, a);
    std::string what = a.verb;
    if (a.verb == "build") what += fmt::format(" {} at {:g},{:g}", a.tower, a.x, a.z);
    if (a.verb == "sell" || a.verb == "upgrade") what += fmt::format(" at {:g},{:g}", a.x, a.z);
    if (a.verb == "ability") what += fmt::format(" {} at {:g},{:g}", a.tower, a.x, a.z);
    if (a.verb == "buy") what += fmt::format(" perk {}", a.tower);
    Json routes = Json::array();
    std::string lengths;
    for (PlatformTD* platformTD : engine.All<PlatformTD>()) {
      for (const SubPath& sub : platformTD->subPathList) {
        float length = 0.0f;
        // Adds up the straight pieces between neighbouring points: (0,0), (3,0), (3,4) give 3 + 4
        // = 7. A route with fewer than two points has length 0.
        for (std::size_t i = 1; i < RouteSize(sub.path); ++i) length += platform::Distance((*sub.path)[i - 1], (*sub.path)[i]);
        const std::string pathName = sub.parentPath ? sub.parentPath->object().name : "?";
        routes.push_back(Json{{"platform", platformTD->object().name}, {"path", pathName}, {"length", length},
                              {"points", RouteSize(sub.path)}});
        lengths += fmt::format(" {}/{}={:.2f}", platformTD->object().name, pathName, length);
      }
    }
    report.Add(now, "build", what + (refusal.empty() ? ": done" : ": refused \"" + refusal + "\"") + ";" + lengths,
               Json{{"action", a.verb}, {"line", a.line}, {"refusal", refusal}, {"routes", routes}});
  }
}

}  // namespace vessar::sim
