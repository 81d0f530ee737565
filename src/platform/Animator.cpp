/*
 * Keeps parameters and clips in plain vectors that are scanned by name from the front, so the
 * first match wins. Setters add a parameter that does not exist yet, while getters answer false or
 * zero for it and add nothing. Clip look-ups ask the override before the machine's own clips.
 */
#include "platform/Animator.h"

namespace vessar::platform {

// Replaces in place, so repeated calls for one placeholder leave a single entry holding the last
// clip.
void AnimatorOverride::Set(std::string placeholder, AnimationClip clip) {
  for (auto& [name, existing] : clips) {
    if (name == placeholder) {
      existing = std::move(clip);
      return;
    }
  }
  clips.emplace_back(std::move(placeholder), std::move(clip));
}

const AnimationClip* AnimatorOverride::Find(std::string_view placeholder) const {
  for (const auto& [name, clip] : clips)
    if (name == placeholder) return &clip;
  return nullptr;
}

template <class P>
P* Animator::FindIn(std::vector<P>& list, std::string_view name) {
  for (P& p : list)
    if (p.name == name) return &p;
  return nullptr;
}

template <class P>
const P* Animator::FindIn(const std::vector<P>& list, std::string_view name) {
  for (const P& p : list)
    if (p.name == name) return &p;
  return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
  Trigger* t = FindIn(triggers_, name);
  if (!t) t = &triggers_.emplace_back(Trigger{std::string(name)});
  t->set = true;
  // Counts every pull, even while the trigger is still set: two pulls without a reset give a count
  // of 2.
  ++t->count;
}

void Animator::ResetTrigger(std::string_view name) {
  // Clears only the flag; the count stays, and an unknown name adds no trigger.
  if (Trigger* t = FindIn(triggers_, name)) t->set = false;
}

bool Animator::GetTrigger(std::string_view name) const {
  const Trigger* t = FindIn(triggers_, name);
  return t && t->set;
}

int Animator::TriggerCount(std::string_view name) const {
  const Trigger* t = FindIn(triggers_, name);
  return t ? t->count : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (auto* p = FindIn(bools_, name)) {
    p->value = value;
  } else {
    bools_.push_back({std::string(name), value});
  }
}

bool Animator::GetBool(std::string_view name) const {
  const auto* p = FindIn(bools_, name);
  return p && p->value;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (auto* p = FindIn(floats_, name)) {
    p->value = value;
  } else {
    floats_.push_back({std::string(name), value});
  }
}

float Animator::GetFloat(std::string_view name) const {
  const auto* p = FindIn(floats_, name);
  return p ? p->value : 0.0f;
}

const AnimationClip* Animator::GetClip(std::string_view placeholder) const {
  // An empty replacement ends the look-up here with null, so the machine's own clip of that name
  // is not played instead.
  if (const AnimationClip* replaced = override_.Find(placeholder)) return replaced->empty() ? nullptr : replaced;
  for (const AnimationClip& clip : clips)
    if (clip.name == placeholder) return &clip;
  return nullptr;
}

float Animator::GetClipLength(std::string_view placeholder) const {
  const AnimationClip* clip = GetClip(placeholder);
  return clip ? clip->length : 0.0f;
}

}  // namespace vessar::platform
