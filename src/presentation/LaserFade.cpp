/*
 * Scrolls a line's texture each frame while a routine, started at each activation, lowers its
 * opacity in fixed steps.
 */
#include "presentation/LaserFade.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace vessar {

void LaserFade::DescribeFields(platform::FieldList<LaserFade>& f) {
  f.Add("uvAnimationRate", &LaserFade::uvAnimationRate, "texture units the line's material scrolls a second [u, v]");
  f.Add("uvOffset", &LaserFade::uvOffset, "the texture offset so far [u, v]");
}

void LaserFade::OnCreate() { line_ = object().Get<platform::LineRenderer>(); }

void LaserFade::OnActivate() {
  // Activation can come before creation has run for a copy made inactive: look again.
  if (!line_) line_ = object().Get<platform::LineRenderer>();
  StartRoutine(FadeRoutine());
}

// The offset builds up in uvOffset and carries over from one activation to the next; only the tint
// starts afresh.
void LaserFade::OnFrame() {
  platform::LineRenderer* line = line_.get();
  if (!line) return;
  uvOffset += uvAnimationRate * engine().time().frameDelta;
  line->textureOffset = uvOffset;
}

void LaserFade::SetTint(float alpha) {
  if (platform::LineRenderer* line = line_.get()) line->materialColor = platform::Color(0.5f, 0.5f, 0.5f, alpha);
}

platform::Routine LaserFade::FadeRoutine() {
  float t = 0.0f;
  SetTint(0.5f);
  while (t < 1.0f) {
    SetTint((1.0f - t) * 0.5f);
    // With a fixed step of 0.02 s, t grows by 0.08, so the loop ends after 13 steps, about 0.26 s.
    t += engine().time().fixedStep * 4.0f;
    co_await platform::NextFixedStep();
  }
  // The loop's last tint is still above zero, so full transparency has to be set here.
  SetTint(0.0f);
}

}  // namespace vessar
