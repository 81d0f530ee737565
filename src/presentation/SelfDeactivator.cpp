/*
 * Removes its object a set time after activation, by way of the pool or by destroying it.
 */
#include "presentation/SelfDeactivator.h"

#include "platform/Engine.h"
#include "units/ObjectPoolManager.h"

namespace vessar {

void SelfDeactivator::DescribeFields(platform::FieldList<SelfDeactivator>& f) {
  f.Add("useObjectPool", &SelfDeactivator::useObjectPool, "goes back to the object pool (else it is destroyed)");
  f.Add("duration", &SelfDeactivator::duration, "seconds of game time the effect lasts after each activation");
}

// Started here and not on the first tick, so that an object reused from the pool gets a new wait.
void SelfDeactivator::OnActivate() { StartRoutine(DeactivateRoutine()); }

platform::Routine SelfDeactivator::DeactivateRoutine() {
  co_await platform::Seconds(duration);
  if (useObjectPool)
    ObjectPoolManager::Unspawn(&object());
  else
    engine().Destroy(&object());
}

}  // namespace vessar
