#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace vessar::platform {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }

Engine& Component::engine() const { return object_->engine(); }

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
