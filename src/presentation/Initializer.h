#pragma once
// Initialises the advert service with a completion callback that ignores the result.
#include "platform/Component.h"
#include "platform/FieldList.h"

namespace vessar {

class Initializer final : public platform::Component {
  VESSAR_COMPONENT(Initializer)

 public:
  static void DescribeFields(platform::FieldList<Initializer>&) {}

  void OnFirstTick() override;
};

}  // namespace vessar
