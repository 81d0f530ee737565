#pragma once
// The scene's advert script: on its first tick it initialises the advert service, loads a bottom
// banner and an interstitial and shows the banner, then takes the banner away again at once in
// the three demo levels, where it would cover play. The interstitial waits for a control.
#include <string>

#include "presentation/AdvertScript.h"

namespace vessar {

class AdScript final : public AdvertScript {
  VESSAR_COMPONENT(AdScript)

 public:
  std::string bannerUnitID;  // the banner's unit

  static void DescribeFields(platform::FieldList<AdScript>& f);

  void OnFirstTick() override;

  // Hides the banner view (it stays, and a scene may show it again); says so on the console.
  void HideeBanner();
};

}  // namespace vessar
