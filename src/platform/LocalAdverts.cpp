/*
 * Serves banner and interstitial adverts from creatives in the game's own assets. Each advert
 * shares the service's State and, at its first load, creates a root object carrying a canvas and
 * an AdvertHost. A load is recorded and judged at once, but its answer is posted to that host and
 * delivered in a later frame: a refusal goes to failedToLoad, while a success builds the objects
 * and then calls loaded. Destroying an advert destroys its root, and the waiting answers with it.
 */
#include "platform/LocalAdverts.h"

#include <functional>

#include "platform/ContentReader.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace vessar::platform {
namespace {

// Delivers an advert's notifications in the frame after the call that caused them, as a network
// answer would come; it lives on the advert's own objects, so a destroyed advert hears nothing.
class AdvertHost final : public Component {
  VESSAR_COMPONENT(AdvertHost)

 public:
  struct Pending {
    long long frame;
    std::function<void()> deliver;
  };
  std::vector<Pending> pending;

  // The frame stamp is compared strictly in OnFrame, so something posted in frame 10 is delivered
  // in frame 11 at the earliest, even if OnFrame has yet to run in frame 10.
  void Post(std::function<void()> deliver) { pending.push_back({engine().time().frameCount, std::move(deliver)}); }

  void OnFrame() override {
    const long long now = engine().time().frameCount;
    // Due entries are moved out before any is run, because a notification may call Load, which
    // posts to `pending` and would invalidate an iterator over it. Posting order is kept.
    std::vector<Pending> due;
    for (auto it = pending.begin(); it != pending.end();) {
      if (it->frame < now) {
        due.push_back(std::move(*it));
        it = pending.erase(it);
      } else {
        ++it;
      }
    }
    for (Pending& p : due) p.deliver();  // may destroy this host: nothing is touched after
  }
};

constexpr float kBannerHeight = 50.0f;
constexpr float kStandardWidth = 320.0f;

// Why the creative cannot be shown, or "" with `out` filled.
std::string LoadCreative(const std::string& name, AdCreative& out) {
  ContentReader reader(nullptr, Resources::FileLabel(name));
  // Read into a local first, so `out` stays untouched when the reader reports a fault. Only the
  // first fault is quoted in the message.
  AdCreative creative;
  if (std::optional<Json> json = Resources::Open(name, reader)) ReadJson(*json, creative, reader, "");
  if (reader.HasFaults()) return "no usable house advert creative '" + name + "' in the assets (" + reader.faults().front() + ")";
  out = std::move(creative);
  return "";
}

// Returns the first reason against the load, or "" with `creative` filled. The cheap checks come
// first, so assets are read only for a load that could succeed.
std::string RefusalOf(const LocalAdverts::State& state, const std::string& unitId, const std::string& creativeName,
                      AdCreative& creative) {
  if (!state.initialized) return "the advert service is not initialised";
  if (!state.settings.enabled) return "adverts are turned off in the settings";
  if (unitId.empty()) return "the advert unit id is empty";
  return LoadCreative(creativeName, creative);
}

SceneObject* MakeRoot(Engine& engine, const std::string& name) {
  SceneObject* root = engine.CreateObject(name);
  root->keepOnLoad = true;
  root->Add<RectTransform>();
  root->Add<Canvas>()->sortOrder = LocalAdverts::kSortOrder;
  root->Add<AdvertHost>();
  return root;
}

// A load of either kind: recorded, then answered in the next frame, as a network would answer,
// with the creative built by `build` or with the refusal. The advert that owns `root` and
// `notifications` outlives the answer: destroying it destroys the host that holds it.
void LoadAdvert(LocalAdverts::State& state, const char* kind, const std::string& unitId, const AdRequest& request,
                const std::string& creativeName, const char* rootName, Ref<SceneObject>& root,
                AdNotifications& notifications, std::function<void(const AdCreative&)> build) {
  Engine& engine = *state.engine;
  // Recorded before the refusal is worked out, so refused loads appear in the requests too.
  state.requests.push_back({kind, unitId, request, engine.time().frameCount});
  // The root is needed even for a refusal, since its host delivers the answer. Later loads reuse
  // it.
  if (!root) root = MakeRoot(engine, rootName);
  AdCreative creative;
  // Settled now, not at delivery: a load made before Initialize is refused even if Initialize
  // follows in the same frame.
  const std::string refusal = RefusalOf(state, unitId, creativeName, creative);
  // The refusal and creative are copied because these locals are gone by delivery. The
  // notifications are held by reference, so a handler assigned after Load but before the answer is
  // still called.
  root->Get<AdvertHost>()->Post([&notifications, refusal, creative, build = std::move(build)] {
    if (!refusal.empty()) {
      if (notifications.failedToLoad) notifications.failedToLoad(refusal);
      return;
    }
    // Building first lets a `loaded` handler find IsLoaded true and call Show straight away.
    build(creative);
    if (notifications.loaded) notifications.loaded();
  });
}

SceneObject* MakeLabel(Engine& engine, Transform& parent, const std::string& text, const Color& color, int size) {
  SceneObject* label = engine.CreateObject("Text", &parent);
  auto* rect = label->Add<RectTransform>();
  rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  rect->SetSize({0.0f, 0.0f});
  auto* t = label->Add<Text>();
  t->SetText(text);
  t->color = color;
  t->fontSize = size;
  t->alignment = TextAlignment::MiddleCenter;
  return label;
}

// A banner whose strip is active only while it is loaded, shown and not destroyed. Show and Hide
// may come before the load: they set shown_, and the load's own UpdateStrip applies it, so Hide
// followed by Load gives a loaded but hidden banner.
class LocalBanner final : public BannerAd {
 public:
  LocalBanner(std::shared_ptr<LocalAdverts::State> state, std::string unitId, AdSize size, AdPosition position)
      : state_(std::move(state)), unitId_(std::move(unitId)), size_(size), position_(position) {}
  ~LocalBanner() override { Destroy(); }

  void Load(const AdRequest& request) override {
    if (destroyed_) return;
    LoadAdvert(*state_, "banner", unitId_, request, state_->settings.bannerCreative, "Advert banner", root_,
               notifications, [this](const AdCreative& creative) {
                 Build(creative);
                 loaded_ = true;
                 UpdateStrip();
               });
  }
  void Show() override {
    shown_ = true;
    UpdateStrip();
  }
  void Hide() override {
    shown_ = false;
    UpdateStrip();
  }
  void Destroy() override {
    destroyed_ = true;
    loaded_ = false;
    // The engine is reached through the root, so a banner that never loaded has nothing to
    // destroy. Clearing root_ makes a second call, such as the destructor's, skip this step.
    if (SceneObject* root = root_.get()) root->engine().Destroy(root);
    root_ = nullptr;
  }
  bool IsLoaded() const override { return loaded_; }
  bool IsVisible() const override { return strip_ && strip_->activeInTree(); }

 private:
  void Build(const AdCreative& creative) {
    Engine& engine = root_->engine();
    // The old strip goes only when a new creative has arrived; a refused reload leaves the
    // previous banner and loaded_ as they were.
    if (SceneObject* old = strip_.get()) engine.Destroy(old);
    SceneObject* strip = engine.CreateObject("Banner", &root_->transform());
    auto* rect = strip->Add<RectTransform>();
    // Used for both anchor and pivot, so the strip lies inside its edge: at 1 it hangs 50 units
    // down from the top, at 0 it rises 50 from the bottom.
    const float y = position_ == AdPosition::Top ? 1.0f : 0.0f;
    if (size_ == AdSize::FullWidth) {
      rect->SetAnchors({0.0f, y}, {1.0f, y});
      rect->SetSize({0.0f, kBannerHeight});
    } else {
      rect->SetAnchors({0.5f, y}, {0.5f, y});
      rect->SetSize({kStandardWidth, kBannerHeight});
    }
    rect->SetPivot({0.5f, y});
    auto* image = strip->Add<Image>();
    image->color = creative.background;
    image->sprite = creative.sprite;
    MakeLabel(engine, strip->transform(), creative.text, creative.textColor, 20);
    strip_ = strip;
  }
  void UpdateStrip() {
    if (SceneObject* strip = strip_.get()) strip->SetActive(loaded_ && shown_ && !destroyed_);
  }

  std::shared_ptr<LocalAdverts::State> state_;
  std::string unitId_;
  AdSize size_;
  AdPosition position_;
  Ref<SceneObject> root_, strip_;
  bool loaded_ = false;
  bool shown_ = true;  // a loaded banner shows itself, as banner views do
  bool destroyed_ = false;
};

// A one-use advert: Load sets loaded_, Show sets showing_, and closing clears both, so another
// Show does nothing until another Load has been answered.
class LocalInterstitial final : public InterstitialAd {
 public:
  LocalInterstitial(std::shared_ptr<LocalAdverts::State> state, std::string unitId)
      : state_(std::move(state)), unitId_(std::move(unitId)) {}
  ~LocalInterstitial() override { Destroy(); }

  void Load(const AdRequest& request) override {
    if (destroyed_) return;
    LoadAdvert(*state_, "interstitial", unitId_, request, state_->settings.interstitialCreative,
               "Advert interstitial", root_, notifications, [this](const AdCreative& creative) {
                 Build(creative);
                 loaded_ = true;
               });
  }
  bool IsLoaded() const override { return loaded_; }
  void Show() override {
    SceneObject* panel = panel_.get();
    if (!loaded_ || showing_ || !panel) return;
    // Set before `opening` is called, so the handler sees IsShowing true and a nested Show returns
    // early.
    showing_ = true;
    panel->SetActive(true);
    if (notifications.opening) notifications.opening();
  }
  bool IsShowing() const override { return showing_; }
  void Destroy() override {
    destroyed_ = true;
    // Destroying an advert that is on screen clears showing_ without calling `closed`; only Close
    // does that.
    loaded_ = showing_ = false;
    if (SceneObject* root = root_.get()) root->engine().Destroy(root);
    root_ = nullptr;
  }

 private:
  void Build(const AdCreative& creative) {
    Engine& engine = root_->engine();
    if (SceneObject* old = panel_.get()) engine.Destroy(old);
    SceneObject* panel = engine.CreateObject("Panel", &root_->transform());
    // Kept inactive from the start, so loading shows nothing until Show activates the panel.
    panel->SetActive(false);
    auto* rect = panel->Add<RectTransform>();
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSize({0.0f, 0.0f});
    auto* image = panel->Add<Image>();
    image->color = creative.background;
    image->sprite = creative.sprite;
    MakeLabel(engine, panel->transform(), creative.text, creative.textColor, 32);

    SceneObject* close = engine.CreateObject("Close", &panel->transform());
    auto* closeRect = close->Add<RectTransform>();
    // Anchor and pivot share the top right corner, so the negative offset moves the button
    // inwards: it spans 16 to 136 units from the right edge and 16 to 64 from the top.
    closeRect->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    closeRect->SetPivot({1.0f, 1.0f});
    closeRect->SetSize({120.0f, 48.0f});
    closeRect->SetAnchoredPosition({-16.0f, -16.0f});
    close->Add<Image>()->color = Color(0.9f, 0.9f, 0.9f, 1.0f);
    close->Add<Button>()->clickHandler = [this] { Close(); };
    MakeLabel(engine, close->transform(), "Close", Color(0.1f, 0.1f, 0.1f, 1.0f), 20);
    panel_ = panel;
  }
  void Close() {
    if (!showing_) return;
    showing_ = false;
    loaded_ = false;  // used up: load again for another
    if (SceneObject* panel = panel_.get()) panel->SetActive(false);
    // Called last, with the flags already cleared, so the handler may load the next advert at
    // once; no member is touched afterwards.
    if (notifications.closed) notifications.closed();
  }

  std::shared_ptr<LocalAdverts::State> state_;
  std::string unitId_;
  Ref<SceneObject> root_, panel_;
  bool loaded_ = false;
  bool showing_ = false;
  bool destroyed_ = false;
};

}  // namespace

void AdCreative::DescribeFields(FieldList<AdCreative>& f) {
  f.Add("text", &AdCreative::text, "the advert's line of text");
  f.Add("sprite", &AdCreative::sprite, "the advert's picture");
  f.Add("background", &AdCreative::background, "colour behind the advert");
  f.Add("textColor", &AdCreative::textColor, "colour of the text");
}

LocalAdverts::LocalAdverts(Engine& engine) : LocalAdverts(engine, Settings{}) {}

// Adverts share ownership of the state, so settings and recorded requests outlive this object
// while an advert remains. The engine is held by plain pointer and must outlive every load.
LocalAdverts::LocalAdverts(Engine& engine, Settings settings) : state_(std::make_shared<State>()) {
  state_->engine = &engine;
  state_->settings = std::move(settings);
}

void LocalAdverts::Initialize(const std::string& appId) {
  state_->initialized = true;
  state_->appId = appId;
}

void LocalAdverts::Initialize(std::function<void()> done) {
  state_->initialized = true;
  // Runs before Initialize returns, unlike load answers, which wait for a later frame.
  if (done) done();
}

// The unit id is not checked here; an empty one is refused when Load is called.
std::unique_ptr<BannerAd> LocalAdverts::CreateBanner(const std::string& unitId, AdSize size, AdPosition position) {
  return std::make_unique<LocalBanner>(state_, unitId, size, position);
}

std::unique_ptr<InterstitialAd> LocalAdverts::CreateInterstitial(const std::string& unitId) {
  return std::make_unique<LocalInterstitial>(state_, unitId);
}

}  // namespace vessar::platform
