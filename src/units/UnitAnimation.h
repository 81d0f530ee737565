#pragma once
// Plays a unit's clips through the engine's animation state machine. Every unit template shares
// one authored machine whose states play placeholder clips; at its first tick this component
// substitutes the template's own clips for the placeholders. It registers with the unit when it
// is created and activated, so that a unit's first life plays its clips too.
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace vessar {

class Unit;

class UnitAnimation final : public platform::Component {
  VESSAR_COMPONENT(UnitAnimation)

 public:
  platform::Ref<platform::Animator> animator;  // usually on a child that carries the model
  platform::AnimationClip clipIdle;
  platform::AnimationClip clipHit;
  platform::AnimationClip clipDestroyed;
  platform::AnimationClip clipAttack;
  float attackDelay = 0.0f;  // wind-up between the attack animation and the volley
  platform::AnimationClip clipMove;
  platform::AnimationClip clipSpawn;
  platform::AnimationClip clipDestination;
  platform::AnimationClip clipConstruct;
  platform::AnimationClip clipDeconstruct;
  // Run time: the animated model's local pose at creation (only a model below the unit's own
  // object: the unit's placement is not the animation's).
  platform::Vec3 defaultPos{0.0f};
  platform::Quat defaultRot = platform::Identity();
  platform::Ref<Unit> unit;  // the unit this animation registered with

  static void DescribeFields(platform::FieldList<UnitAnimation>& f);

  void OnCreate() override;
  void OnFirstTick() override;
  void OnActivate() override;
  // A walking unit's move speed goes to the animator after every frame.
  void OnLateFrame() override;

  void PlayMove(float speed);
  void PlaySpawn();
  void PlayHit();
  void PlayConstruct();
  void PlayDeconstruct();
  // attackDelay, whether or not an attack clip plays.
  float PlayAttack();
  // The clip's length, or 0 without a clip.
  float PlayDestroyed();
  float PlayDestination();

 private:
  void RegisterWithUnit();
};

}  // namespace vessar
