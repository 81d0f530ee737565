#pragma once
// One operation for a control: `start` loads an interstitial with an empty request and shows it
// if the service already has it loaded right after the load (the local one never has: it
// answers a frame later), else nothing more happens.
#include <string>

#include "platform/AdvertService.h"
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "presentation/AdvertScript.h"

namespace vessar {

class Interstitial final : public platform::Component {
  VESSAR_COMPONENT(Interstitial)

 public:
  std::string interstitialUnitID;  // the interstitial's unit
  AdHandle<platform::InterstitialAd> interstitial;

  static void DescribeFields(platform::FieldList<Interstitial>& f);

  void OnDestroy() override { interstitial.Destroy(); }

  void start();
};

}  // namespace vessar
