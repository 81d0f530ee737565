#include "platform/Component.h"

#include <atomic>

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace vessar::platform {

Component::~Component() { StopListening(); }

void Component::StopListening() {
  for (const Listening& l : listening_) l.stop(l.event, l.token);
  listening_.clear();  // keeps the capacity: a pooled creep listens again on every activation
}

int NextLiveSlot() {
  // Types may take their first slot on two threads at once.
  static std::atomic<int> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void Component::Bind(SceneObject& owner) {
  object_ = &owner;
  transform_ = &owner.transform();
  engine_ = &owner.engine();
  liveSlot_ = static_cast<std::int16_t>(LiveSlot());
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (object_) object_->SyncComponent(*this);
}

bool Component::IsActiveAndEnabled() const { return activated_; }

RoutineHandle Component::StartRoutine(Routine routine) {
  return engine().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { engine().routines().Stop(handle); }

void Component::StopAllRoutines() { engine().routines().StopAll(*this); }

}  // namespace vessar::platform
