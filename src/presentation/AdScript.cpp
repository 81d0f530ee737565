/*
 * Puts up the banner and interstitial on the first tick. The order of calls matters: the banner
 * handle is empty until RequestBanner has filled it, so the view can be shown, hidden or destroyed
 * only after that.
 */
#include "presentation/AdScript.h"

#include "platform/Console.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"

namespace vessar {

void AdScript::DescribeFields(platform::FieldList<AdScript>& f) {
  platform::FieldList<AdvertScript> shared;
  AdvertScript::DescribeFields(shared);
  f.AddBase(shared);
  f.Add("bannerUnitID", &AdScript::bannerUnitID, "the advert unit of the bottom banner");
  f.Operation("HideeBanner", &AdScript::HideeBanner);
}

void AdScript::OnFirstTick() {
  engine().adverts().Initialize(appID);
  RequestBanner(bannerUnitID);
  RequestInterstitial();
  bannerView->Show();

  const std::string& scene = platform::SceneManager::LoadedSceneName();
  if (scene == "Vessar_Demo_FixedPath") {
    bannerView->Hide();
    bannerView->Hide();
    platform::Console::Line("BYE BANNER");
    platform::Log::Info("Bye Banner");
    bannerView->Destroy();
  } else if (scene == "Vessar_Demo_Maze" || scene == "Vessar_Demo_Maze_Terrain") {
    bannerView->Hide();
    bannerView->Hide();
    bannerView->Destroy();
  }
}

void AdScript::HideeBanner() {
  // A control may call this before the first tick has requested a banner; the handle is empty then
  // and only the console line is written.
  if (bannerView) {
    bannerView->Hide();
    bannerView->Hide();
  }
  platform::Console::Line("banner hidden");
}

}  // namespace vessar
