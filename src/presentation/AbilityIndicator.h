#pragma once
// An ability's target marker: each time it is shown its particle systems restart, sized to the
// marker's scale then (local scale x × 1.75), one frame after it appears so that whoever showed
// it has set that scale; hidden, they stop.
#include <vector>

#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/ParticleEmitter.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace vessar {

class AbilityIndicator final : public platform::Component {
  VESSAR_COMPONENT(AbilityIndicator)

 public:
  std::vector<platform::Ref<platform::ParticleEmitter>> particleList;

  static void DescribeFields(platform::FieldList<AbilityIndicator>& f);

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  platform::Routine ShowRoutine();
};

}  // namespace vessar
