/*
 * Runs the inherited interstitial steps on the first tick, where the request must come before the
 * show that tests its result.
 */
#include "presentation/AdScriptInters.h"

#include "platform/Engine.h"

namespace vessar {

void AdScriptInters::DescribeFields(platform::FieldList<AdScriptInters>& f) {
  platform::FieldList<AdvertScript> shared;
  AdvertScript::DescribeFields(shared);
  f.AddBase(shared);
}

void AdScriptInters::OnFirstTick() {
  engine().adverts().Initialize(appID);
  RequestInterstitial();
  ShowInterstitial();
}

}  // namespace vessar
