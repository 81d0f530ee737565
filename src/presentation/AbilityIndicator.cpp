/*
 * Each activation starts a routine that waits a frame, then clears, sizes and plays every live
 * emitter in particleList; deactivation stops them.
 */
#include "presentation/AbilityIndicator.h"

#include "platform/Transform.h"

namespace vessar {

void AbilityIndicator::DescribeFields(platform::FieldList<AbilityIndicator>& f) {
  f.Add("particleList", &AbilityIndicator::particleList, "the particle systems restarted each time the marker shows");
}

void AbilityIndicator::OnActivate() { StartRoutine(ShowRoutine()); }

void AbilityIndicator::OnDeactivate() {
  for (const auto& particles : particleList)
    if (platform::ParticleEmitter* p = particles.get()) p->Stop();
}

platform::Routine AbilityIndicator::ShowRoutine() {
  co_await platform::NextFrame();
  for (const auto& particles : particleList) {
    platform::ParticleEmitter* p = particles.get();
    if (!p) continue;
    p->Clear();
    // Read after the wait; a local scale x of 2 gives 3.5, and y and z play no part.
    p->startSize = transform().localScale().x * 1.75f;
    p->Play();
  }
}

}  // namespace vessar
