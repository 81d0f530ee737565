/*
 * Holds the advert steps that the scene scripts put together. Each request function destroys the
 * old advert, makes a new one in its handle, attaches the handlers and then loads it with the
 * common request. Showing is a separate step, because a load reports its end later through the
 * notifications. The service has to be initialised by the deriving script before it requests
 * anything.
 */
#include "presentation/AdvertScript.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace vessar {

using platform::Log;

void AdvertScript::DescribeFields(platform::FieldList<AdvertScript>& f) {
  f.Add("appID", &AdvertScript::appID, "the application identifier given to the advert service");
  f.Add("interstitialUnitID", &AdvertScript::interstitialUnitID, "the advert unit of the interstitial");
  f.Add("AdFailBackground", &AdvertScript::AdFailBackground, "the backdrop shown where an advert failed; CerrarFailAd closes it");
  f.Operation("RequestInterstitial", &AdvertScript::RequestInterstitial);
  f.Operation("ShowInterstitial", &AdvertScript::ShowInterstitial);
  f.Operation("MuestraIntersticial", &AdvertScript::MuestraIntersticial);
  f.Operation("CerrarFailAd", &AdvertScript::CerrarFailAd);
}

// An empty handle ignores Destroy, so a script that never requested a banner or an interstitial
// ends the same way.
void AdvertScript::OnDestroy() {
  bannerView.Destroy();
  interstitial.Destroy();
}

// Built anew for each load, so the banner and the interstitial never share a request object.
platform::AdRequest AdvertScript::CreateAdRequest() {
  platform::AdRequest request;
  request.AddKeyword("game")
      .SetGender("male")
      .SetBirthday(1985, 1, 1)
      .TagForChildDirectedTreatment(false)
      .AddExtra("color_bg", "9B30FF");
  return request;
}

void AdvertScript::RequestBanner(const std::string& bannerUnitID) {
  // Replacing the pointer alone would free the old object without telling it to go, so the old
  // advert's own Destroy comes first.
  bannerView.Destroy();
  bannerView.ad = engine().adverts().CreateBanner(bannerUnitID, platform::AdSize::FullWidth, platform::AdPosition::Bottom);
  platform::AdNotifications& n = bannerView->notifications;
  // The handlers are attached before Load, so that even a load that ends at once is reported. They
  // are static and need no live script.
  n.loaded = &AdvertScript::HandleAdLoaded;
  n.failedToLoad = &AdvertScript::HandleAdFailedToLoad;
  n.opening = &AdvertScript::HandleAdOpened;
  n.closed = &AdvertScript::HandleAdClosed;
  n.leavingApplication = &AdvertScript::HandleAdLeftApplication;
  bannerView->Load(CreateAdRequest());
}

void AdvertScript::RequestInterstitial() {
  interstitial.Destroy();
  interstitial.ad = engine().adverts().CreateInterstitial(interstitialUnitID);
  platform::AdNotifications& n = interstitial->notifications;
  n.loaded = &AdvertScript::HandleInterstitialLoaded;
  n.failedToLoad = &AdvertScript::HandleInterstitialFailedToLoad;
  n.opening = &AdvertScript::HandleInterstitialOpened;
  n.closed = &AdvertScript::HandleInterstitialClosed;
  n.leavingApplication = &AdvertScript::HandleInterstitialLeftApplication;
  interstitial->Load(CreateAdRequest());
}

void AdvertScript::ShowInterstitial() {
  // Both tests are needed: the handle is empty before the first request, and a requested advert
  // may still be loading. Either case only logs.
  if (interstitial && interstitial->IsLoaded())
    interstitial->Show();
  else
    Log::Info("Interstitial is not ready yet");
}

void AdvertScript::MuestraIntersticial() {
  // Unlike ShowInterstitial this does not ask whether the load has finished; it leaves that to the
  // advert and logs nothing itself.
  if (interstitial) interstitial->Show();
}

void AdvertScript::CerrarFailAd() {
  // The backdrop is optional: an unset reference gives null and the call does nothing.
  if (platform::SceneObject* backdrop = AdFailBackground.get()) backdrop->SetActive(false);
}

void AdvertScript::HandleAdLoaded() { Log::Info("HandleAdLoaded event received"); }
void AdvertScript::HandleAdFailedToLoad(const std::string& message) {
  Log::Info("HandleFailedToReceiveAd event received with message: " + message);
}
void AdvertScript::HandleAdOpened() { Log::Info("HandleAdOpened event received"); }
void AdvertScript::HandleAdClosed() { Log::Info("HandleAdClosed event received"); }
void AdvertScript::HandleAdLeftApplication() { Log::Info("HandleAdLeftApplication event received"); }
void AdvertScript::HandleInterstitialLoaded() { Log::Info("HandleInterstitialLoaded event received"); }
void AdvertScript::HandleInterstitialFailedToLoad(const std::string& message) {
  Log::Info("HandleInterstitialFailedToLoad event received with message: " + message);
}
void AdvertScript::HandleInterstitialOpened() { Log::Info("HandleInterstitialOpened event received"); }
void AdvertScript::HandleInterstitialClosed() { Log::Info("HandleInterstitialClosed event received"); }
void AdvertScript::HandleInterstitialLeftApplication() { Log::Info("HandleInterstitialLeftApplication event received"); }

}  // namespace vessar
