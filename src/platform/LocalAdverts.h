#pragma once
// The advert service without a network: a load succeeds only when the house advert's creative
// exists in the assets (Adverts/HouseBanner, Adverts/HouseInterstitial), and every request is
// recorded, never sent. A banner is a real strip on a canvas sorted above everything; an
// interstitial is a full-screen panel with a close button. Loads fail with a real message when
// the service is not initialised, the unit id is empty, the creative is missing or adverts are
// turned off in the settings.
#include <memory>
#include <string>
#include <vector>

#include "platform/AdvertService.h"
#include "platform/AssetPath.h"
#include "platform/FieldRegistry.h"
#include "platform/Math.h"

namespace vessar::platform {

class Engine;

// A house advert, as a content file.
struct AdCreative {
  std::string text;
  AssetPath sprite;
  Color background{0.12f, 0.12f, 0.16f, 1.0f};
  Color textColor{1.0f};

  static void DescribeFields(FieldList<AdCreative>& f);
};

struct AdRecord {
  std::string kind;  // "banner" or "interstitial"
  std::string unitId;
  AdRequest request;
  long long frame = 0;
};

class LocalAdverts final : public AdvertService {
 public:
  struct Settings {
    bool enabled = true;
    std::string bannerCreative = "Adverts/HouseBanner";
    std::string interstitialCreative = "Adverts/HouseInterstitial";
  };
  static constexpr int kSortOrder = 32767;  // above every canvas of the game

  explicit LocalAdverts(Engine& engine);
  LocalAdverts(Engine& engine, Settings settings);

  Settings& settings() { return state_->settings; }
  // Every load asked for, in order.
  const std::vector<AdRecord>& requests() const { return state_->requests; }

  void Initialize(const std::string& appId) override;
  void Initialize(std::function<void()> done) override;
  bool IsInitialized() const override { return state_->initialized; }
  std::unique_ptr<BannerAd> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) override;
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;

  // Shared with the adverts made, which may outlive this service.
  struct State {
    Engine* engine = nullptr;
    Settings settings;
    bool initialized = false;
    std::string appId;
    std::vector<AdRecord> requests;
  };

 private:
  std::shared_ptr<State> state_;
};

}  // namespace vessar::platform
