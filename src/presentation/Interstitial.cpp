#include "presentation/Interstitial.h"

#include "platform/Engine.h"

namespace vessar {

void Interstitial::DescribeFields(platform::FieldList<Interstitial>& f) {
  f.Add("interstitialUnitID", &Interstitial::interstitialUnitID, "the advert unit of the interstitial");
  f.Operation("start", &Interstitial::start);
}

void Interstitial::start() {
  // The one before goes first, so a second start never leaves two full-screen adverts.
  interstitial.Destroy();
  interstitial.ad = engine().adverts().CreateInterstitial(interstitialUnitID);
  interstitial->Load(platform::AdRequest{});
  if (interstitial->IsLoaded()) interstitial->Show();
}

}  // namespace vessar
