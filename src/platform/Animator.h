#pragma once
// The animation state machine of a model: named trigger, boolean and float parameters, the
// clips its states play, and clip substitution by placeholder name so that many models share
// one authored machine. Headless, it keeps the parameter state and the clips with their
// lengths; the front end plays them.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/FieldList.h"

namespace vessar::platform {

// An animation clip asset: its name and length in seconds. An empty name means none.
struct AnimationClip {
  std::string name;
  float length = 0.0f;

  bool empty() const { return name.empty(); }
  friend bool operator==(const AnimationClip&, const AnimationClip&) = default;

  static void DescribeFields(FieldList<AnimationClip>& f) {
    f.Add("name", &AnimationClip::name, "name the game plays the clip by");
    f.Add("length", &AnimationClip::length, "length of the clip in seconds").AtLeast(0);
  }
};

// Replaces a machine's placeholder clips by name; a placeholder mapped to an empty clip plays
// nothing.
struct AnimatorOverride {
  std::vector<std::pair<std::string, AnimationClip>> clips;

  void Set(std::string placeholder, AnimationClip clip);
  // The replacement for a placeholder, or null when it is not overridden.
  const AnimationClip* Find(std::string_view placeholder) const;
};

class Animator final : public Component {
  VESSAR_COMPONENT(Animator)

 public:
  // The authored machine's clips, by the names its states use (the placeholders).
  std::vector<AnimationClip> clips;
  bool applyRootMotion = false;

  static void DescribeFields(FieldList<Animator>& f) {
    f.Add("clips", &Animator::clips, "the clips the animator can play");
    f.Add("applyRootMotion", &Animator::applyRootMotion, "clips move the object itself");
  }

  // A trigger stays set until a state consumes it (ResetTrigger); the count of pulls is kept.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetTrigger(std::string_view name) const;
  int TriggerCount(std::string_view name) const;

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;

  void SetOverride(AnimatorOverride override) { override_ = std::move(override); }
  const AnimatorOverride& GetOverride() const { return override_; }
  // The clip a state that names `placeholder` plays: the override's, else the machine's own.
  // Null when neither has one, or when the override maps it to nothing.
  const AnimationClip* GetClip(std::string_view placeholder) const;
  float GetClipLength(std::string_view placeholder) const;

 private:
  struct Trigger {
    std::string name;
    bool set = false;
    int count = 0;
  };
  template <class T>
  struct Parameter {
    std::string name;
    T value{};
  };
  template <class P>
  static P* FindIn(std::vector<P>& list, std::string_view name);
  template <class P>
  static const P* FindIn(const std::vector<P>& list, std::string_view name);

  std::vector<Trigger> triggers_;
  std::vector<Parameter<bool>> bools_;
  std::vector<Parameter<float>> floats_;
  AnimatorOverride override_;
};

}  // namespace vessar::platform
