/*
 * Initialises the service before asking it for the view, then keeps the view in its handle,
 * through which OnDestroy destroys it with the component.
 */
#include "presentation/Banner.h"

#include "platform/Engine.h"

namespace vessar {

void Banner::DescribeFields(platform::FieldList<Banner>& f) {
  f.Add("appID", &Banner::appID, "the identifier given to the advert service's initialisation");
  f.Add("bannerUnitID", &Banner::bannerUnitID, "the advert unit of the banner view");
}

void Banner::OnFirstTick() {
  engine().adverts().Initialize(appID);
  bannerView.ad = engine().adverts().CreateBanner(bannerUnitID, platform::AdSize::Standard, platform::AdPosition::Bottom);
}

}  // namespace vessar
