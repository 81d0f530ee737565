#pragma once
// Background stars that stay centred on whichever camera is the main one: on the first tick,
// and each time first-person mode switches the camera, they move under the main camera. The
// object is the sky's star field: while one is live the desktop front end draws its stars
// (fixed directions, so they turn with the view and never move with it) behind the scene.
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/LiveList.h"

namespace vessar {

class BGStar final : public platform::Component {
  VESSAR_COMPONENT(BGStar)
  VESSAR_LIVE_LIST(BGStar)

 public:
  static void DescribeFields(platform::FieldList<BGStar>&) {}

  void OnFirstTick() override;
  void OnActivate() override;

 private:
  void FollowMainCamera();
};

}  // namespace vessar
