#pragma once
// What the two advert scripts of a scene share (AdScript, AdScriptInters): the identifiers, the
// request they send, one banner and one interstitial with their logging handlers, and the
// operations the scene's controls call. Adverts never touch play: the handlers only log.
#include <memory>
#include <string>

#include "platform/AdvertService.h"
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace vessar {

// An advert handle a component holds. A copy of the component (a template instanced) starts
// without one: an advert belongs to the script that requested it.
template <class Ad>
struct AdHandle {
  std::unique_ptr<Ad> ad;
  AdHandle() = default;
  AdHandle(const AdHandle&) {}
  AdHandle& operator=(const AdHandle&) { return *this; }
  Ad* operator->() const { return ad.get(); }
  explicit operator bool() const { return ad != nullptr; }
  void Destroy() {
    if (ad) ad->Destroy();
  }
};

class AdvertScript : public platform::Component {
 public:
  std::string appID;               // passed to the service's initialisation
  std::string interstitialUnitID;  // the interstitial's unit
  platform::Ref<platform::SceneObject> AdFailBackground;  // closed by CerrarFailAd

  AdHandle<platform::BannerAd> bannerView;
  AdHandle<platform::InterstitialAd> interstitial;

  static void DescribeFields(platform::FieldList<AdvertScript>& f);

  // Both adverts go with their scene: the service keeps them on screen across loads otherwise.
  void OnDestroy() override;

  void RequestInterstitial();
  void ShowInterstitial();
  void MuestraIntersticial();
  void CerrarFailAd();

  static platform::AdRequest CreateAdRequest();

 protected:
  void RequestBanner(const std::string& bannerUnitID);

 private:
  static void HandleAdLoaded();
  static void HandleAdFailedToLoad(const std::string& message);
  static void HandleAdOpened();
  static void HandleAdClosed();
  static void HandleAdLeftApplication();
  static void HandleInterstitialLoaded();
  static void HandleInterstitialFailedToLoad(const std::string& message);
  static void HandleInterstitialOpened();
  static void HandleInterstitialClosed();
  static void HandleInterstitialLeftApplication();
};

}  // namespace vessar
