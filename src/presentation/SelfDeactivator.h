#pragma once
// A short-lived effect that takes itself away: `duration` seconds of game time after each
// activation it goes back to the object pool, or is destroyed when it is not pooled.
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Routine.h"

namespace vessar {

class SelfDeactivator final : public platform::Component {
  VESSAR_COMPONENT(SelfDeactivator)

 public:
  bool useObjectPool = true;
  float duration = 1.0f;  // seconds

  static void DescribeFields(platform::FieldList<SelfDeactivator>& f);

  void OnActivate() override;

 private:
  platform::Routine DeactivateRoutine();
};

}  // namespace vessar
