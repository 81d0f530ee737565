#pragma once
// Initialises the advert service with its own identifier and makes a standard-size bottom
// banner view, loading nothing into it: a placeholder a scene may hold.
#include <string>

#include "platform/AdvertService.h"
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "presentation/AdvertScript.h"

namespace vessar {

class Banner final : public platform::Component {
  VESSAR_COMPONENT(Banner)

 public:
  std::string appID;         // passed to the service's initialisation
  std::string bannerUnitID;  // the banner's unit
  AdHandle<platform::BannerAd> bannerView;

  static void DescribeFields(platform::FieldList<Banner>& f);

  void OnFirstTick() override;
  void OnDestroy() override { bannerView.Destroy(); }
};

}  // namespace vessar
