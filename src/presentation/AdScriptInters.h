#pragma once
// The interstitial-first advert script: on its first tick it initialises the advert service,
// loads an interstitial and asks to show it at once, which logs that it is not ready unless it
// already is; a control shows it later. It never makes a banner.
#include "presentation/AdvertScript.h"

namespace vessar {

class AdScriptInters final : public AdvertScript {
  VESSAR_COMPONENT(AdScriptInters)

 public:
  static void DescribeFields(platform::FieldList<AdScriptInters>& f);

  void OnFirstTick() override;
};

}  // namespace vessar
