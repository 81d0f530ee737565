/*
 * Adds a small sine-driven step to the object's position each frame, so the bob builds up from
 * steps and no rest position is stored.
 */
#include "presentation/Hover.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Transform.h"

namespace vessar {

void Hover::OnFirstTick() { offset = engine().presentationRandom().Range(-5.0f, 5.0f); }

void Hover::OnFrame() {
  const platform::Time& time = engine().time();
  const float step = 0.018f * std::sin(static_cast<float>(time.time) * 6.5f + offset) * time.frameDelta;
  transform().Translate(transform().up() * step);
}

}  // namespace vessar
