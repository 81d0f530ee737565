#pragma once
// A machine gun's muzzle flash: while active it jitters about (0, 0, 0.5) by up to `posOffset`
// on each axis and blinks its renderer on and off every 0.05 s of game time. The jitter draws
// from the presentation stream.
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Ref.h"
#include "platform/Renderer.h"
#include "platform/Routine.h"

namespace vessar {

class Blink_MGMuzzle final : public platform::Component {
  VESSAR_COMPONENT(Blink_MGMuzzle)

 public:
  float posOffset = 0.025f;  // world units

  static void DescribeFields(platform::FieldList<Blink_MGMuzzle>& f);

  void OnFirstTick() override;
  void OnActivate() override;

 private:
  platform::Routine BlinkRoutine();

  platform::Ref<platform::Renderer> renderer_;  // known from the first tick
};

}  // namespace vessar
