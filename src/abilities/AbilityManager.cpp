/*
 * Runs a level's abilities: charges energy, checks the chosen ability, lets the player aim it and
 * applies its effect. Init comes first; until it has run, OnFixedStep and AddNewAbility do
 * nothing. SelectAbility either activates at once or starts SelectTargetRoutine, which calls
 * ActivateAbility on an accepted pick. That takes the energy and starts ApplyAbilityEffect, which
 * waits out the delay before it touches units. Clearing isSelectingTarget ends the aiming loop,
 * and selection_ tells a routine whether it is still the latest one.
 */
#include "abilities/AbilityManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/GameControl.h"
#include "core/ManagerInstance.h"
#include "core/Vessar.h"
#include "perks/PerkManager.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/ui/Ui.h"

namespace vessar {

using platform::Transform;
using platform::Vec3;

void AbilityManager::DescribeFields(platform::FieldList<AbilityManager>& f) {
  f.Add("unavailableIDList", &AbilityManager::unavailableIDList, "ability IDs left out of this level");
  f.Add("defaultIndicator", &AbilityManager::defaultIndicator, "targeting marker of abilities that have none");
  f.Add("startWithFullEnergy", &AbilityManager::startWithFullEnergy, "energy starts at fullEnergy");
  f.Add("onlyChargeOnSpawn", &AbilityManager::onlyChargeOnSpawn, "energy charges only once the first wave spawned");
  f.Add("energyRate", &AbilityManager::energyRate, "energy gained per second");
  f.Add("fullEnergy", &AbilityManager::fullEnergy, "most energy the player can hold").AtLeast(0);
  f.Add("energy", &AbilityManager::energy, "energy the player has");
}

void AbilityManager::Init() {
  // A second call would rebuild the clones, losing their cooldowns and use counts, and could
  // refill the energy.
  if (init_) return;
  init_ = true;
  ManagerInstance::Register(*this);
  // This is the base value without the perk bonus: with 100 and a bonus of 20, play starts at 100
  // and charges on to 120.
  if (startWithFullEnergy) energy = fullEnergy;

  abilityList.clear();
  availableIDList.clear();
  for (const Ability* record : Vessar::GetAbilityDBList()) {
    if (!record || record->disableInAbilityManager) continue;
    const auto& off = unavailableIDList;
    if (std::find(off.begin(), off.end(), record->ID) != off.end()) continue;
    abilityList.push_back(record->Clone());
    // Holds only what the database offered this level; the perk unlocks added below are not
    // entered.
    availableIDList.push_back(record->ID);
  }
  // Unlocks the perk manager re-applied from the store; an ability listed already (offered by
  // the level as well) is not offered twice.
  for (const Ability* unlocked : PerkManager::GetUnlockedAbilityList()) {
    if (!unlocked) continue;
    const bool listed = std::any_of(abilityList.begin(), abilityList.end(),
                                    [&](const Ability& a) { return a.ID == unlocked->ID; });
    if (!listed) abilityList.push_back(unlocked->Clone());
  }
  // Runs after both sources are merged, so database abilities and perk unlocks alike get their
  // uses left and their own indicator.
  for (Ability& ability : abilityList) ability.Init(&transform());

  if (Transform* tpl = defaultIndicator.get()) {
    platform::SceneObject* copy = engine().Instantiate(tpl->object(), &transform());
    defaultIndicator = copy ? &copy->transform() : nullptr;
    // Stays hidden until SelectTargetRoutine places it.
    if (copy) copy->SetActive(false);
  }
  maskAOE = platform::Physics::LayerBit(Vessar::GetLayerPlatform());
  // A negative terrain layer means there is none to add to the mask.
  if (Vessar::GetLayerTerrain() >= 0) maskAOE |= platform::Physics::LayerBit(Vessar::GetLayerTerrain());
}

void AbilityManager::OnDestroy() { ManagerInstance::Unregister(*this); }

// Stricter than Instance(): a manager whose Init has not run counts as absent.
AbilityManager* AbilityManager::Ready() {
  AbilityManager* m = Instance();
  return m && m->init_ ? m : nullptr;
}

// Compares addresses, not IDs, so a database record or another clone of the same ability gives -1.
int AbilityManager::GetAbilityIndex(const Ability* ability) {
  AbilityManager* m = Instance();
  if (!m || !ability) return -1;
  for (std::size_t i = 0; i < m->abilityList.size(); ++i)
    if (&m->abilityList[i] == ability) return static_cast<int>(i);
  return -1;
}

float AbilityManager::GetAbilityCurrentCD(int index) {
  AbilityManager* m = Instance();
  if (!m) return 0.0f;
  if (index < 0 || index >= static_cast<int>(m->abilityList.size())) {
    platform::Log::Error(fmt::format("no ability at position {} (the level has {})", index, m->abilityList.size()));
    // The same value as for an ability that is ready, so only the log tells a bad index apart.
    return 0.0f;
  }
  return m->abilityList[static_cast<std::size_t>(index)].currentCD;
}

bool AbilityManager::IsSelectingTarget() { return Instance() && Instance()->isSelectingTarget; }

float AbilityManager::GetEnergy() { return Instance() ? Instance()->energy : 0.0f; }

float AbilityManager::GetEnergyFull() {
  return Instance() ? Instance()->fullEnergy + PerkManager::GetEnergyCapModifier() : 0.0f;
}

float AbilityManager::GetEnergyRate() {
  return Instance() ? Instance()->energyRate + PerkManager::GetEnergyRegenModifier() : 0.0f;
}

// Once this call reaches the cap, OnFixedStep returns early and raises no OnEnergyFull for it.
void AbilityManager::GainEnergy(int value) {
  if (!Instance()) return;
  Instance()->energy = std::min(Instance()->energy + static_cast<float>(value), GetEnergyFull());
}

void AbilityManager::OnFixedStep() {
  if (!init_) return;
  if (onlyChargeOnSpawn && !GameControl::IsGameStarted()) return;
  const float cap = GetEnergyFull();
  if (energy >= cap) return;
  energy = std::min(cap, energy + engine().time().frameDelta * GetEnergyRate());
  // The exact comparison works because std::min returns cap itself: 99.5 plus 1 against a cap of
  // 100 gives 100. The next step returns at the check above, so the event comes once per fill.
  if (energy == cap) Vessar::OnEnergyFull();
}

void AbilityManager::AddNewAbility(const Ability& ability) {
  // An ability added before Init would be wiped by its abilityList.clear().
  AbilityManager* m = Ready();
  if (!m) return;
  for (const Ability& listed : m->abilityList)
    if (listed.ID == ability.ID) return;
  m->abilityList.push_back(ability.Clone());
  Ability& added = m->abilityList.back();
  added.Init(&m->transform());
  // Raised last, so that listeners see the ability listed and initialised.
  Vessar::OnNewAbility(&added);
}

// An empty result means accepted, not used: an aimed ability costs nothing until its pick is
// confirmed.
std::string AbilityManager::SelectAbility(int index, int /*pointerID*/) {
  AbilityManager* m = Instance();
  if (!m) return "No ability manager in this level";
  if (index < 0 || index >= static_cast<int>(m->abilityList.size())) {
    const std::string refusal = fmt::format("No ability at position {}", index);
    platform::Log::Error(fmt::format("{} (the level has {})", refusal, m->abilityList.size()));
    return refusal;
  }
  Ability& ability = m->abilityList[static_cast<std::size_t>(index)];
  if (std::string refusal = ability.IsAvailable(); !refusal.empty()) return refusal;
  if (ability.requireTargetSelection) {
    // One selection at a time: a new one ends the running one first, announcing its end once.
    if (m->selectionRoutine_.IsRunning()) {
      m->StopRoutine(m->selectionRoutine_);
      // The stopped routine can no longer close its own mode. One stopped during its first wait
      // has not opened the mode yet, so there is no end to announce.
      if (m->isSelectingTarget) m->EndSelection(m->selectionMarker_.get());
    }
    m->selection_ += 1;
    m->selectionRoutine_ = m->StartRoutine(m->SelectTargetRoutine(&ability, m->selection_));
  } else {
    m->ActivateAbility(ability, Vec3(0.0f));
  }
  return "";
}

void AbilityManager::ExitSelectingTargetMode() {
  // Only clears the flag; the running SelectTargetRoutine sees it, leaves its loop and does the
  // closing in EndSelection a frame later.
  if (Instance()) Instance()->isSelectingTarget = false;
}

void AbilityManager::EndSelection(Transform* marker) {
  if (marker) marker->object().SetActive(false);
  selectionMarker_ = nullptr;
  isSelectingTarget = false;
  Vessar::OnAbilityTargetSelectModeE(false);
}

platform::Routine AbilityManager::SelectTargetRoutine(Ability* ability, std::uint64_t selection) {
  // The press that chose the ability is not the pick.
  co_await platform::NextFrame();
  AbilityUnits* units = AbilityUnits::Of(engine());
  AbilityUnits::Target picked;
  std::uint32_t mask = maskAOE;
  AbilityUnits::Side side = AbilityUnits::Side::Hostile;
  // Mask and side must agree: the ray has to reach the layers of the units that Pickable is asked
  // for. Aiming at a point keeps to platforms and terrain.
  if (ability->singleUnitTargeting) {
    using TT = Ability::_TargetType;
    const std::uint32_t creeps = platform::Physics::LayerBit(Vessar::GetLayerCreep());
    const std::uint32_t towers = platform::Physics::LayerBit(Vessar::GetLayerTower());
    if (ability->targetType == TT::Hostile) mask |= creeps;
    if (ability->targetType == TT::Friendly) mask |= towers, side = AbilityUnits::Side::Friendly;
    if (ability->targetType == TT::Hybrid) mask |= creeps | towers, side = AbilityUnits::Side::Both;
  }
  Transform* marker = ability->indicator.get();
  if (!marker && (marker = defaultIndicator.get())) {
    // An area marker is scaled to the diameter: radius 2 gives 4. An ability's own indicator keeps
    // its authored scale.
    const float size = ability->singleUnitTargeting ? (units ? units->GridSize() : 1.0f) : 2.0f * ability->GetAOERadius();
    marker->SetLocalScale(Vec3(size));
  }
  selectionMarker_ = marker;
  isSelectingTarget = true;
  Vessar::OnAbilityTargetSelectModeE(true);

  platform::Input& input = engine().input();
  // Decided once, so the whole selection stays with either touch or mouse.
  const bool touch = input.touchCount() > 0;
  constexpr int kFinger = 0;
  if (touch)
    while (!Vessar::IsTouchStarting(kFinger) && isSelectingTarget) co_await platform::NextFrame();
  // Starts true for touch, so nothing is aimed before the first UI check. The check at the loop's
  // end serves the next frame's pass.
  bool overUI = touch;
  Vec3 markerPos(0.0f);
  while (isSelectingTarget && !input.KeyPressed(platform::Key::Escape)) {
    const Vec3 pointer = touch ? Vessar::GetTouchPosition(kFinger) : input.pointerPosition();
    platform::Camera* camera = platform::Camera::Main(engine());
    // No camera, no ray: the marker and the pick stay as they were.
    if (!overUI && camera) {
      platform::RayHit hit;
      if (engine().physics().RayCast(camera->ScreenToRay(pointer), hit, platform::Physics::kInfinity, mask)) {
        markerPos = hit.point;
        // Forgets the unit from an earlier frame, so moving from a unit to bare ground leaves no
        // stale pick.
        picked = {};
        if (ability->singleUnitTargeting && units && hit.collider) {
          picked = units->Pickable(*hit.collider, side);
          if (picked.unit) markerPos = units->PositionOf(picked);
        }
      }
    }
    if (marker) {
      marker->SetPosition(markerPos);
      marker->object().SetActive(true);
    }
    const bool confirm = touch ? Vessar::IsTouchEnding(kFinger) : input.ButtonPressed(0);
    if (confirm) {
      // A press on the interface cancels the selection without a message or any cost.
      if (overUI) break;
      if (ability->singleUnitTargeting && !picked.unit) {
        Vessar::OnGameMessage("Invalid target for ability");
      } else if (std::string refusal = ability->IsAvailable(); !refusal.empty()) {
        // Energy or a use may have gone since the ability was chosen.
        Vessar::OnGameMessage(refusal);
      } else {
        ActivateAbility(*ability, markerPos, picked);
      }
      // A refused pick ends the selection too; the player has to choose the ability again.
      break;
    }
    if (!touch && input.ButtonPressed(1)) break;
    overUI = engine().ui().IsPointerOverUI(touch ? kFinger : platform::Ui::kMouse);
    co_await platform::NextFrame();
  }
  // One more frame in the mode, so that the confirming press reaches no world handler.
  co_await platform::NextFrame();
  // A routine overtaken by a newer selection must not close that one's mode or clear its marker.
  if (selection == selection_) EndSelection(marker);
}

// Callers check IsAvailable just before, since nothing here keeps energy from dropping below zero.
// OnAbilityActivated is raised even when useDefaultEffect is off and no effect is started.
void AbilityManager::ActivateAbility(Ability& ability, const Vec3& pos, AbilityUnits::Target target) {
  energy -= ability.GetCost();
  ability.Activate(pos, *this);
  if (ability.useDefaultEffect) StartRoutine(ApplyAbilityEffect(&ability, pos, target));
  Vessar::OnAbilityActivated(&ability);
}

// Position and target are taken by value because the routine outlives the call that starts it; the
// ability is held by pointer and must stay in place through the delay.
platform::Routine AbilityManager::ApplyAbilityEffect(Ability* ability, Vec3 pos, AbilityUnits::Target target) {
  co_await platform::Seconds(ability->effectDelay);
  AbilityUnits* units = AbilityUnits::Of(engine());
  if (!units) co_return;
  if (ability->singleUnitTargeting) {
    // The picked life only: one that died, was parked or came back as another gets nothing.
    if (!target.unit || !units->IsSameLife(target)) co_return;
    // Both lists get the one target, so both apply loops below run for it.
    hostile_.assign(1, target);
    friendly_.assign(1, target);
  } else {
    // A whole-map ability passes -1 in place of a radius.
    const float radius = ability->requireTargetSelection ? ability->GetAOERadius() : -1.0f;
    units->Collect(pos, radius, hostile_, friendly_);
  }
  // Worked out after the delay and once for all units. Nothing waits between filling the shared
  // lists and using them, so overlapping abilities cannot mix their targets.
  const AbilityEffect effect = ability->GetActiveEffect();
  for (const AbilityUnits::Target& unit : hostile_) units->ApplyHostile(unit, effect);
  for (const AbilityUnits::Target& unit : friendly_) units->ApplyFriendly(unit, effect);
}

}  // namespace vessar
