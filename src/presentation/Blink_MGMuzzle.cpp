/*
 * Moves and toggles a flash from one endless routine, started on activation. The renderer is
 * looked up once, on the first tick, and both OnActivate and the routine test that reference
 * before they use it.
 */
#include "presentation/Blink_MGMuzzle.h"

#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

namespace vessar {

void Blink_MGMuzzle::DescribeFields(platform::FieldList<Blink_MGMuzzle>& f) {
  f.Add("posOffset", &Blink_MGMuzzle::posOffset, "largest jitter of the flash on each axis, world units");
}

void Blink_MGMuzzle::OnFirstTick() { renderer_ = object().Get<platform::Renderer>(); }

void Blink_MGMuzzle::OnActivate() {
  // The flash starts lit, since an earlier activation may have ended in the dark half of a blink.
  if (platform::Renderer* renderer = renderer_.get()) renderer->SetEnabled(true);
  StartRoutine(BlinkRoutine());
}

platform::Routine Blink_MGMuzzle::BlinkRoutine() {
  platform::Random& random = engine().presentationRandom();
  while (true) {
    platform::Renderer* renderer = renderer_.get();
    if (!renderer) {
      // The first activation comes before the first tick has found the renderer.
      co_await platform::NextFrame();
      continue;
    }
    const platform::Vec3 jitter(random.Range(-posOffset, posOffset), random.Range(-posOffset, posOffset),
                                random.Range(-posOffset, posOffset));
    // The offset is taken from a fixed point, so jitters do not add up: with posOffset 0.025, z
    // stays between 0.475 and 0.525.
    transform().SetLocalPosition(platform::Vec3(0.0f, 0.0f, 0.5f) + jitter);
    renderer->SetEnabled(!renderer->enabled());
    co_await platform::Seconds(0.05f);
  }
}

}  // namespace vessar
