#pragma once
// The advertising service the game's advert scripts drive: initialisation, a request, banner
// and interstitial adverts with load, show, hide and destroy, and their notifications (loaded,
// failed to load with a message, opening, closed, leaving the application). The engine owns one
// (Engine::adverts()); the local one (LocalAdverts) shows house adverts from the assets and
// never touches a network.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vessar::platform {

// What a request asks for; a network service would send it, the local one records it.
struct AdRequest {
  std::vector<std::string> keywords;
  std::string gender;  // "", "male", "female"
  int birthYear = 0, birthMonth = 0, birthDay = 0;
  std::optional<bool> childDirected;
  std::vector<std::pair<std::string, std::string>> extras;

  AdRequest& AddKeyword(std::string keyword) {
    keywords.push_back(std::move(keyword));
    return *this;
  }
  AdRequest& SetGender(std::string g) {
    gender = std::move(g);
    return *this;
  }
  AdRequest& SetBirthday(int year, int month, int day) {
    birthYear = year;
    birthMonth = month;
    birthDay = day;
    return *this;
  }
  AdRequest& TagForChildDirectedTreatment(bool on) {
    childDirected = on;
    return *this;
  }
  AdRequest& AddExtra(std::string key, std::string value) {
    extras.emplace_back(std::move(key), std::move(value));
    return *this;
  }
};

// Each is optional. They arrive in a later frame than the call that caused them, as from a
// network, except `opening` and `closed`, which come with the show and the close.
struct AdNotifications {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> failedToLoad;
  std::function<void()> opening;
  std::function<void()> closed;
  std::function<void()> leavingApplication;
};

enum class AdSize { Standard, FullWidth };  // 320 × 50, or the screen's width × 50
enum class AdPosition { Top, Bottom };

class BannerAd {
 public:
  virtual ~BannerAd() = default;
  AdNotifications notifications;
  virtual void Load(const AdRequest& request) = 0;
  // A loaded banner is on screen unless hidden.
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Takes it off screen for good; later calls do nothing.
  virtual void Destroy() = 0;
  virtual bool IsLoaded() const = 0;
  virtual bool IsVisible() const = 0;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  AdNotifications notifications;
  virtual void Load(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  // Shows it full screen when loaded (opening), until its close button (closed); it is then
  // used up. Showing one that is not loaded does nothing.
  virtual void Show() = 0;
  virtual bool IsShowing() const = 0;
  virtual void Destroy() = 0;
};

class AdvertService {
 public:
  virtual ~AdvertService() = default;
  virtual void Initialize(const std::string& appId) = 0;
  virtual void Initialize(std::function<void()> done) = 0;
  virtual bool IsInitialized() const = 0;
  virtual std::unique_ptr<BannerAd> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
  virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
};

}  // namespace vessar::platform
