#pragma once
// Background stars that stay centred on whichever camera is the main one: on the first tick,
// and each time first-person mode switches the camera, they move under the main camera.
#include "platform/Component.h"
#include "platform/FieldList.h"

namespace vessar {

class BGStar final : public platform::Component {
  VESSAR_COMPONENT(BGStar)

 public:
  static void DescribeFields(platform::FieldList<BGStar>&) {}

  void OnFirstTick() override;
  void OnActivate() override;

 private:
  void FollowMainCamera();
};

}  // namespace vessar
