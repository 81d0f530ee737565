#pragma once
// A laser line that flows and fades: its material scrolls as TextureScroll does, and on every
// activation its tint goes from half to no opacity over about a quarter of a second of fixed
// steps, so a pooled beam fades again each time it is fired.
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/LineRenderer.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace vessar {

class LaserFade final : public platform::Component {
  VESSAR_COMPONENT(LaserFade)

 public:
  platform::Vec2 uvAnimationRate{1.0f, 0.0f};
  platform::Vec2 uvOffset{0.0f, 0.0f};

  static void DescribeFields(platform::FieldList<LaserFade>& f);

  void OnCreate() override;
  void OnActivate() override;
  void OnFrame() override;

 private:
  platform::Routine FadeRoutine();
  void SetTint(float alpha);

  platform::Ref<platform::LineRenderer> line_;
};

}  // namespace vessar
