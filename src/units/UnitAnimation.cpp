#include "units/UnitAnimation.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "units/Unit.h"

namespace vessar {

using platform::AnimationClip;

void UnitAnimation::DescribeFields(platform::FieldList<UnitAnimation>& f) {
  f.Add("animator", &UnitAnimation::animator, "the animator that plays the clips");
  f.Add("clipIdle", &UnitAnimation::clipIdle, "clip while idle");
  f.Add("clipHit", &UnitAnimation::clipHit, "clip when hit");
  f.Add("clipDestroyed", &UnitAnimation::clipDestroyed, "clip when destroyed");
  f.Add("clipAttack", &UnitAnimation::clipAttack, "clip when attacking");
  f.Add("attackDelay", &UnitAnimation::attackDelay, "seconds from the attack clip to the shot").AtLeast(0);
  f.Add("clipMove", &UnitAnimation::clipMove, "clip while walking");
  f.Add("clipSpawn", &UnitAnimation::clipSpawn, "clip when it enters play");
  f.Add("clipDestination", &UnitAnimation::clipDestination, "clip when it reaches its destination");
  f.Add("clipConstruct", &UnitAnimation::clipConstruct, "clip while being built");
  f.Add("clipDeconstruct", &UnitAnimation::clipDeconstruct, "clip while being sold");
}

namespace {

// The pose kept and restored is the model's below the unit. An animator on the unit's own object
// (or anywhere else) holds the unit's placement, which belongs to whoever spawns it.
bool IsModelBelow(const platform::Transform& animated, const platform::Transform& unitRoot) {
  return &animated != &unitRoot && animated.IsChildOf(unitRoot);
}

}  // namespace

void UnitAnimation::OnCreate() {
  if (platform::Animator* a = animator.get()) {
    if (IsModelBelow(a->transform(), transform())) {
      defaultPos = a->transform().localPosition();
      defaultRot = a->transform().localRotation();
    }
  }
  RegisterWithUnit();
}

void UnitAnimation::OnFirstTick() {
  platform::Animator* a = animator.get();
  if (!a) {
    platform::Log::Warning("Animator component is not assigned for UnitAnimation");
    return;
  }
  platform::AnimatorOverride override;
  override.Set("DummyIdle", clipIdle);
  override.Set("DummyHit", clipHit);
  override.Set("DummyAttack", clipAttack);
  override.Set("DummyMove", clipMove);
  override.Set("DummySpawn", clipSpawn);
  override.Set("DummyDestroyed", clipDestroyed);
  override.Set("DummyDestination", clipDestination);
  override.Set("DummyConstruct", clipConstruct);
  override.Set("DummyDeconstruct", clipDeconstruct);
  a->SetOverride(std::move(override));
  a->applyRootMotion = true;
  RegisterWithUnit();  // an animator assigned after creation
}

void UnitAnimation::OnLateFrame() {
  Unit* u = unit.get();
  if (!u || !u->IsActiveAndEnabled() || u->uAnimation.get() != this) return;
  const float speed = u->GetAnimationMoveSpeed();
  if (speed >= 0.0f) PlayMove(speed);
}

void UnitAnimation::OnActivate() {
  RegisterWithUnit();
  platform::Animator* a = animator.get();
  if (!a) return;
  // A pooled unit starts its next life upright and in place.
  a->SetBool("Destroyed", false);
  a->SetBool("Destination", false);
  if (IsModelBelow(a->transform(), transform())) {
    a->transform().SetLocalPosition(defaultPos);
    a->transform().SetLocalRotation(defaultRot);
  }
}

void UnitAnimation::RegisterWithUnit() {
  // Before the first tick: a spawner initialises its unit right after activation, and that first
  // life must play its spawn clip (and a death in its first frame its death clip). Parameters
  // set before the clips are substituted stay set. Without an animator the unit has no
  // animation: its forwarders do nothing and delay nothing.
  if (!animator) return;
  if (Unit* u = object().Get<Unit>()) {
    u->SetUnitAnimation(this);
    unit = u;
  }
}

void UnitAnimation::PlayMove(float speed) {
  if (platform::Animator* a = animator.get()) a->SetFloat("Speed", speed);
}

void UnitAnimation::PlaySpawn() {
  if (platform::Animator* a = animator.get(); a && !clipSpawn.empty()) a->SetTrigger("Spawn");
}

void UnitAnimation::PlayHit() {
  if (platform::Animator* a = animator.get(); a && !clipHit.empty()) a->SetTrigger("Hit");
}

void UnitAnimation::PlayConstruct() {
  if (platform::Animator* a = animator.get(); a && !clipConstruct.empty()) a->SetTrigger("Construct");
}

void UnitAnimation::PlayDeconstruct() {
  if (platform::Animator* a = animator.get(); a && !clipDeconstruct.empty()) a->SetTrigger("Deconstruct");
}

float UnitAnimation::PlayAttack() {
  if (platform::Animator* a = animator.get(); a && !clipAttack.empty()) a->SetTrigger("Attack");
  return attackDelay;
}

float UnitAnimation::PlayDestroyed() {
  platform::Animator* a = animator.get();
  if (!a || clipDestroyed.empty()) return 0.0f;
  a->SetBool("Destroyed", true);
  return clipDestroyed.length;
}

float UnitAnimation::PlayDestination() {
  platform::Animator* a = animator.get();
  if (!a || clipDestination.empty()) return 0.0f;
  a->SetBool("Destination", true);
  return clipDestination.length;
}

}  // namespace vessar
