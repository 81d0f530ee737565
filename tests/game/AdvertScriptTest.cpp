// The advert scripts: the banner kept in the menu and taken away in the demo levels, the request
// they send, the interstitial's not-ready line and its show, one advert per script, the backdrop,
// the advert switch of the settings, and nothing left on screen when the scene goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/GameComponents.h"
#include "platform/Console.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/KeyValueStore.h"
#include "platform/LocalAdverts.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Ui.h"
#include "presentation/AdScript.h"
#include "presentation/AdScriptInters.h"
#include "presentation/Banner.h"
#include "presentation/Initializer.h"
#include "presentation/Interstitial.h"
#include "ui/PlayerSettings.h"

namespace vessar::test {
namespace {

using platform::AdNotifications;
using platform::AdPosition;
using platform::AdRequest;
using platform::AdSize;

// One tick at sixty per second, so the longest wait here, four ticks, is under a tenth of a
// second.
constexpr float kFrame = 1.0f / 60.0f;

// An advert service that writes down every call made to it, in order, as one line each; its
// adverts load at once when `loadsAtOnce`.
class RecordingAdverts final : public platform::AdvertService {
 public:
  // Shared by the fixture, the service and the adverts it creates. An engine may therefore still
  // destroy its adverts after the fixture's own pointer is gone, and their lines have somewhere to
  // go.
  struct Calls {
    std::vector<std::string> lines;
    // Read by an interstitial at the moment of its load. Banners ignore it.
    bool loadsAtOnce = false;
    // One counter serves both kinds, so a banner made first is banner1 and the interstitial after
    // it is interstitial2. A test that expects numbers from 1 again has to reset it.
    int made = 0;
  };

  explicit RecordingAdverts(std::shared_ptr<Calls> calls) : calls_(std::move(calls)) {}

  void Initialize(const std::string& appId) override { calls_->lines.push_back("init " + appId); }
  // The callback runs before this returns, so code waiting for it needs no further tick. A null
  // callback is accepted.
  void Initialize(std::function<void()> done) override {
    calls_->lines.push_back("init with callback");
    if (done) done();
  }
  bool IsInitialized() const override { return true; }
  // The line reads name, unit id, size, position, so "create banner1 bottom full-width bottom" has
  // the unit id "bottom" first and the screen position last. Any size but FullWidth is written as
  // standard, any position but Bottom as top.
  std::unique_ptr<platform::BannerAd> CreateBanner(const std::string& unitId, AdSize size,
                                                   AdPosition position) override {
    const std::string name = "banner" + std::to_string(++calls_->made);
    calls_->lines.push_back("create " + name + " " + unitId + (size == AdSize::FullWidth ? " full-width" : " standard") +
                            (position == AdPosition::Bottom ? " bottom" : " top"));
    return std::make_unique<Banner>(calls_, name);
  }
  std::unique_ptr<platform::InterstitialAd> CreateInterstitial(const std::string& unitId) override {
    const std::string name = "interstitial" + std::to_string(++calls_->made);
    calls_->lines.push_back("create " + name + " " + unitId);
    return std::make_unique<Interstitial>(calls_, name);
  }

 private:
  // Reduces a request to one word, so that the expected lines stay short. A childDirected set to
  // false still makes it "full", since what counts is whether it holds a value; the birth date is
  // not looked at.
  static std::string Describe(const AdRequest& r) {
    return r.keywords.empty() && r.gender.empty() && r.extras.empty() && !r.childDirected ? "empty" : "full";
  }
  // Inside this class the name hides the component of the same name that the tests attach with
  // Make; the same goes for Interstitial below.
  class Banner final : public platform::BannerAd {
   public:
    Banner(std::shared_ptr<Calls> calls, std::string name) : calls_(std::move(calls)), name_(std::move(name)) {}
    void Load(const AdRequest& r) override { calls_->lines.push_back("load " + name_ + " " + Describe(r)); }
    void Show() override { calls_->lines.push_back("show " + name_); }
    void Hide() override { calls_->lines.push_back("hide " + name_); }
    // The destructor writes nothing, so a "destroy" line proves an explicit call and not merely
    // the release of the object.
    void Destroy() override { calls_->lines.push_back("destroy " + name_); }
    bool IsLoaded() const override { return false; }
    bool IsVisible() const override { return false; }

   private:
    std::shared_ptr<Calls> calls_;
    std::string name_;
  };
  class Interstitial final : public platform::InterstitialAd {
   public:
    Interstitial(std::shared_ptr<Calls> calls, std::string name) : calls_(std::move(calls)), name_(std::move(name)) {}
    void Load(const AdRequest& r) override {
      calls_->lines.push_back("load " + name_ + " " + Describe(r));
      // Fixed at load time: changing loadsAtOnce later does not affect an advert that has already
      // been loaded.
      loaded_ = calls_->loadsAtOnce;
    }
    bool IsLoaded() const override { return loaded_; }
    void Show() override { calls_->lines.push_back("show " + name_); }
    bool IsShowing() const override { return false; }
    void Destroy() override { calls_->lines.push_back("destroy " + name_); }

   private:
    std::shared_ptr<Calls> calls_;
    std::string name_;
    bool loaded_ = false;
  };

  std::shared_ptr<Calls> calls_;
};

class AdvertScriptTest : public ::testing::Test {
 protected:
  // The console sink is process-wide and the new one captures this fixture, so the previous sink
  // is kept and must be put back before the fixture goes.
  void SetUp() override {
    platform::RegisterEngineComponents();
    RegisterGameComponents();
    previousConsole_ = platform::Console::SetSink([this](std::string_view line) { console.emplace_back(line); });
  }
  void TearDown() override {
    platform::Console::SetSink(previousConsole_);
    // Memory files are process-wide too; without this, one test's scenes and creatives would be
    // visible to the next.
    platform::Resources::ClearMemoryFiles();
  }

  // The scripts on the engine's recording service, in a scene of that name.
  void UseRecordingService() { engine.SetAdverts(std::make_unique<RecordingAdverts>(calls)); }
  // Gives each script an object of its own, so that one can be destroyed without the others. No
  // tick runs here, which leaves the caller time to fill in the fields before the first frame.
  template <class Script>
  Script* Make() {
    platform::SceneObject* o = engine.CreateObject("Adverts");
    return o->Add<Script>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  // Compares whole lines at any log level, so a message must match to the last character and a
  // mere prefix does not count.
  bool LogHas(const std::string& line) const {
    for (const platform::LogLine& l : log.lines())
      if (l.text == line) return true;
    return false;
  }

  // Declared first and so destroyed last, after the log capture and the fixture's pointer to the
  // record.
  platform::Engine engine;
  platform::LogCapture log;
  std::shared_ptr<RecordingAdverts::Calls> calls = std::make_shared<RecordingAdverts::Calls>();
  std::vector<std::string> console;

 private:
  platform::Console::Sink previousConsole_;
};

// The scene decides whether the banner stays: gone within the first tick in the three demo
// levels (with its farewell in FixedPath), kept anywhere else.
TEST_F(AdvertScriptTest, DemoLevelsTakeTheBannerAwayAtOnceOtherScenesKeepIt) {
  struct Case {
    const char* scene;
    std::vector<std::string> afterShow;
    std::vector<std::string> console;
    bool byeLogged;
  };
  // What a removal adds after the show: two hides, then the destroy.
  const std::vector<std::string> removed = {"hide banner1", "hide banner1", "destroy banner1"};
  // The last scene's name starts with a demo level's full name yet keeps its banner, so the
  // scripts must match whole names and not prefixes.
  const Case cases[] = {
      {"Vessar_Demo_FixedPath", removed, {"BYE BANNER"}, true},
      {"Vessar_Demo_Maze", removed, {}, false},
      {"Vessar_Demo_Maze_Terrain", removed, {}, false},
      {"Vessar_Menu", {}, {}, false},
      {"Vessar_Demo_FixedPath_NoTowers", {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // Each scene gets a new engine, but the record, console and log belong to the fixture. They
    // are emptied here, and the counter is reset so that the banner is banner1 again.
    platform::Engine e;
    e.SetAdverts(std::make_unique<RecordingAdverts>(calls));
    calls->lines.clear();
    calls->made = 0;
    console.clear();
    log.Clear();
    platform::Resources::SetMemoryFile(std::string("Scenes/") + c.scene, R"({"objects": [
      {"name": "Adverts", "components": [{"type": "AdScript", "fields": {"appID": "app", "bannerUnitID": "bottom",
        "interstitialUnitID": "full"}}]}]})");
    platform::SceneManager scenes(e);
    ASSERT_TRUE(scenes.LoadNow(c.scene));
    // A single tick has to cover the whole sequence, from the init to the removal.
    e.Frame(kFrame);
    // The banner is shown after the interstitial's load has been sent. The comparison is of the
    // complete list, so an extra or reordered call fails as well.
    std::vector<std::string> expected = {"init app",     "create banner1 bottom full-width bottom", "load banner1 full",
                                         "create interstitial2 full", "load interstitial2 full", "show banner1"};
    expected.insert(expected.end(), c.afterShow.begin(), c.afterShow.end());
    EXPECT_EQ(calls->lines, expected);
    EXPECT_EQ(console, c.console);
    EXPECT_EQ(LogHas("Bye Banner"), c.byeLogged);
  }
}

// On the local service with the shipped scenes: the menu's banner is a strip at the bottom of
// the screen; a demo level leaves none, and leaving the menu takes its banner along.
TEST_F(AdvertScriptTest, ShippedScenesShowTheirBannerOnlyInTheMenu) {
#ifndef VESSAR_ASSETS
  // Without the assets path the test is reported as skipped and not as passed.
  GTEST_SKIP() << "needs the shipped assets";
#else
  platform::Resources::SetRoot(VESSAR_ASSETS);
  platform::SceneManager scenes(engine);
  // Refreshes the interface before asking what lies at the middle of the screen's width, 20 above
  // the bottom edge. An empty spot gives null, which counts as no banner.
  auto bannerOnScreen = [this] {
    engine.ui().Refresh();
    platform::SceneObject* hit = engine.ui().HitTest({640, 20});
    return hit && hit->name == "Banner";
  };
  ASSERT_TRUE(scenes.LoadNow("Vessar_Menu"));
  Frames(3);
  EXPECT_TRUE(bannerOnScreen());
  AdScript* menuScript = engine.First<AdScript>();
  ASSERT_NE(menuScript, nullptr);
  EXPECT_TRUE(menuScript->AdFailBackground && menuScript->AdFailBackground->activeInTree());

  // Each level is loaded on top of the previous scene, so the first round is also the one that
  // leaves the menu with its banner showing.
  for (const char* level : {"Vessar_Demo_FixedPath", "Vessar_Demo_Maze", "Vessar_Demo_Maze_Terrain"}) {
    SCOPED_TRACE(level);
    platform::SceneManager::Load(level);
    Frames(4);
    ASSERT_EQ(platform::SceneManager::LoadedSceneName(), level);
    EXPECT_FALSE(bannerOnScreen());
    // Looked up again in each level, because the script found in the menu belongs to a scene that
    // has been left.
    AdScript* script = engine.First<AdScript>();
    ASSERT_NE(script, nullptr);
    // The view must still answer after the removal, so the script keeps it instead of clearing the
    // pointer.
    EXPECT_FALSE(script->bannerView->IsVisible());
    ASSERT_TRUE(script->AdFailBackground);
    EXPECT_FALSE(script->AdFailBackground->activeInTree()) << "a level starts with its backdrop closed";
    EXPECT_TRUE(script->interstitial->IsLoaded()) << "the interstitial waits for a control";
  }
#endif
}

TEST_F(AdvertScriptTest, TheRequestCarriesItsSettingsInOrder) {
  const AdRequest r = AdvertScript::CreateAdRequest();
  EXPECT_EQ(r.keywords, std::vector<std::string>{"game"});
  EXPECT_EQ(r.gender, "male");
  EXPECT_EQ(r.birthYear, 1985);
  EXPECT_EQ(r.birthMonth, 1);
  EXPECT_EQ(r.birthDay, 1);
  // Stops the test before the dereference below if the value is unset. Set to false and unset are
  // different requests.
  ASSERT_TRUE(r.childDirected.has_value());
  EXPECT_FALSE(*r.childDirected);
  using Extra = std::pair<std::string, std::string>;
  EXPECT_EQ(r.extras, std::vector<Extra>{Extra("color_bg", "9B30FF")});

  // The local service records both loads of a first tick with that request.
  auto* script = Make<AdScript>();
  script->appID = "app";
  script->bannerUnitID = "bottom";
  script->interstitialUnitID = "full";
  engine.Frame(kFrame);
  // The cast holds because this test leaves the engine's own service in place; after
  // UseRecordingService it would be wrong.
  const auto& requests = static_cast<platform::LocalAdverts&>(engine.adverts()).requests();
  // Asserted so that the two indexed reads below stay in range.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].kind, "banner");
  EXPECT_EQ(requests[0].unitId, "bottom");
  EXPECT_EQ(requests[1].kind, "interstitial");
  EXPECT_EQ(requests[1].unitId, "full");
  for (const auto& sent : requests) {
    EXPECT_EQ(sent.request.keywords, r.keywords);
    EXPECT_EQ(sent.request.extras, r.extras);
  }
}

// Before the answer, showing logs the not-ready line and shows nothing; after it, the advert
// opens, and its close button closes it; each notification writes its line.
TEST_F(AdvertScriptTest, AnInterstitialShowsOnlyOnceLoaded) {
  platform::Resources::SetMemoryFile("Adverts/HouseBanner", R"({"text": "banner"})");
  platform::Resources::SetMemoryFile("Adverts/HouseInterstitial", R"({"text": "interstitial"})");
  auto* script = Make<AdScript>();
  script->bannerUnitID = "bottom";
  script->interstitialUnitID = "full";
  // This tick sends the loads, but the local service has not answered yet, so the show that
  // follows takes the not-ready path.
  engine.Frame(kFrame);
  script->ShowInterstitial();
  EXPECT_TRUE(LogHas("Interstitial is not ready yet"));
  EXPECT_FALSE(script->interstitial->IsShowing());

  Frames(2);
  EXPECT_TRUE(LogHas("HandleAdLoaded event received"));
  EXPECT_TRUE(LogHas("HandleInterstitialLoaded event received"));
  // The not-ready line logged above would otherwise make the check for its absence fail.
  log.Clear();
  script->ShowInterstitial();
  EXPECT_TRUE(script->interstitial->IsShowing());
  EXPECT_TRUE(LogHas("HandleInterstitialOpened event received"));
  EXPECT_FALSE(LogHas("Interstitial is not ready yet"));

  // No tick has run since the advert opened, so the interface is refreshed by hand before the hit
  // test.
  engine.ui().Refresh();
  // The point (1240, 690) on a 1280 by 720 screen, near the top right corner.
  platform::SceneObject* close = engine.ui().HitTest({1280 - 40, 720 - 30});
  ASSERT_NE(close, nullptr);
  // The object hit must carry the button itself. A label or picture lying over it would fail here,
  // and its name is printed.
  ASSERT_NE(close->Get<platform::Button>(), nullptr) << close->name;
  close->Get<platform::Button>()->Click();
  EXPECT_FALSE(script->interstitial->IsShowing());
  EXPECT_TRUE(LogHas("HandleInterstitialClosed event received"));
}

TEST_F(AdvertScriptTest, AFailedLoadLogsItsMessage) {
  auto* script = Make<AdScript>();  // no creatives in the assets here, no unit ids
  engine.Frame(kFrame);
  Frames(2);
  // The message names the empty unit id, the first thing wrong with this script's setup.
  EXPECT_TRUE(LogHas("HandleFailedToReceiveAd event received with message: the advert unit id is empty"));
  EXPECT_TRUE(LogHas("HandleInterstitialFailedToLoad event received with message: the advert unit id is empty"));
  script->MuestraIntersticial();  // shows without asking: nothing there to show
  EXPECT_FALSE(script->interstitial->IsShowing());
}

TEST_F(AdvertScriptTest, ASecondRequestDestroysTheFirstInterstitial) {
  UseRecordingService();
  auto* script = Make<AdScript>();
  script->interstitialUnitID = "full";
  // The first tick uses up numbers 1 and 2 for the banner and the interstitial. The counter is not
  // reset, so the requests below make 3 and 4.
  engine.Frame(kFrame);
  calls->lines.clear();
  script->RequestInterstitial();
  script->RequestInterstitial();
  // The old advert is destroyed before its replacement is created, so two interstitials never
  // exist side by side.
  EXPECT_EQ(calls->lines, (std::vector<std::string>{"destroy interstitial2", "create interstitial3 full",
                                                    "load interstitial3 full", "destroy interstitial3",
                                                    "create interstitial4 full", "load interstitial4 full"}));
}

// HideeBanner hides twice and says so; CerrarFailAd only closes the backdrop; the banner view
// kept after a demo's removal is handed on unchanged.
TEST_F(AdvertScriptTest, ControlsHideTheBannerAndCloseTheBackdrop) {
  UseRecordingService();
  platform::SceneObject* backdrop = engine.CreateObject("AdFailBackground");
  auto* script = Make<AdScript>();
  script->AdFailBackground = backdrop;
  engine.Frame(kFrame);
  calls->lines.clear();
  script->HideeBanner();
  // Hidden but not destroyed: the banner can still be shown again.
  EXPECT_EQ(calls->lines, (std::vector<std::string>{"hide banner1", "hide banner1"}));
  EXPECT_EQ(console, std::vector<std::string>{"banner hidden"});

  calls->lines.clear();
  script->CerrarFailAd();
  // Looks at the object's own switch, so the backdrop itself must have been turned off.
  EXPECT_FALSE(backdrop->active());
  EXPECT_TRUE(calls->lines.empty()) << "closing the backdrop neither loads nor shows";
  script->AdFailBackground = nullptr;
  script->CerrarFailAd();  // no backdrop: nothing to do
}

TEST_F(AdvertScriptTest, TheOtherScriptsDoTheirOneThing) {
  UseRecordingService();
  struct Case {
    const char* name;
    // Runs before the tick, so the fields are set when the script first wakes. The optional call
    // below runs after that tick.
    std::function<void()> make;
    std::function<void()> call;
    std::vector<std::string> lines;
    bool notReadyLogged;
  };
  // The first script already tries to show in its first tick, hence its not-ready line. Banner
  // creates its strip at standard size without loading it, and Interstitial sends an empty
  // request, unlike AdScript.
  const Case cases[] = {
      {"AdScriptInters",
       [this] {
         auto* s = Make<AdScriptInters>();
         s->appID = "app";
         s->interstitialUnitID = "full";
       },
       nullptr,
       {"init app", "create interstitial1 full", "load interstitial1 full"},
       true},
      {"Banner",
       [this] {
         auto* s = Make<Banner>();
         s->appID = "banner-app";
         s->bannerUnitID = "bottom";
       },
       nullptr,
       {"init banner-app", "create banner1 bottom standard bottom"},
       false},
      {"Interstitial, not loaded at once",
       [this] { Make<Interstitial>()->interstitialUnitID = "full"; },
       [this] { engine.First<Interstitial>()->start(); },
       {"create interstitial1 full", "load interstitial1 empty"},
       false},
      {"Initializer", [this] { Make<Initializer>(); }, nullptr, {"init with callback"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls->lines.clear();
    calls->made = 0;
    log.Clear();
    // Removes the previous case's script and lets a tick finish the job. Its destroy lines land
    // before the second clear and stay out of this case's list.
    engine.DestroySceneObjects();
    engine.Frame(kFrame);
    calls->lines.clear();
    c.make();
    engine.Frame(kFrame);
    if (c.call) c.call();
    EXPECT_EQ(calls->lines, c.lines);
    EXPECT_EQ(LogHas("Interstitial is not ready yet"), c.notReadyLogged);
  }

  // A service that has it loaded right after the load call: start shows it.
  calls->lines.clear();
  calls->loadsAtOnce = true;
  auto* inters = Make<Interstitial>();
  inters->start();
  // The name is built from the counter, so this does not depend on how many adverts the cases
  // above made.
  EXPECT_EQ(calls->lines.back(), "show interstitial" + std::to_string(calls->made));
}

// A script's adverts go with it: the service's strips survive scene loads otherwise.
TEST_F(AdvertScriptTest, AdvertsGoWithTheirScript) {
  UseRecordingService();
  auto* script = Make<AdScript>();
  auto* banner = Make<Banner>();
  auto* inters = Make<Interstitial>();
  engine.Frame(kFrame);
  // Interstitial creates its advert in start, which makes it the fourth: the tick before gave
  // AdScript banner1 and interstitial2, and Banner banner3.
  inters->start();
  calls->lines.clear();
  engine.Destroy(&script->object());
  engine.Destroy(&banner->object());
  engine.Destroy(&inters->object());
  engine.Frame(kFrame);
  // The order follows the order of the Destroy calls; within AdScript the banner goes before the
  // interstitial.
  EXPECT_EQ(calls->lines, (std::vector<std::string>{"destroy banner1", "destroy interstitial2", "destroy banner3",
                                                    "destroy interstitial4"}));
}

// The settings' advert switch: off, every load fails with its reason, and the switch is saved.
TEST_F(AdvertScriptTest, TheSettingsTurnAdvertsOff) {
  platform::Resources::SetMemoryFile("Adverts/HouseBanner", R"({"text": "banner"})");
  platform::Resources::SetMemoryFile("Adverts/HouseInterstitial", R"({"text": "interstitial"})");
  PlayerSettings settings = PlayerSettings::Load(engine.store());
  // An empty store means adverts are on.
  EXPECT_TRUE(settings.adverts);
  settings.adverts = false;
  settings.Save(engine.store());
  // Loaded afresh before applying, so it is the saved value that turns the adverts off and not the
  // copy changed above.
  PlayerSettings::Load(engine.store()).Apply();
  // The fallback of -1 tells a missing key from a saved 0.
  EXPECT_EQ(engine.store().GetInt(PlayerSettings::kAdvertsKey, -1), 0);

  auto* script = Make<AdScript>();
  script->bannerUnitID = "bottom";
  script->interstitialUnitID = "full";
  Frames(3);
  // Unit ids and creatives are both present, so the switch is the one reason left for the failure.
  EXPECT_TRUE(LogHas("HandleFailedToReceiveAd event received with message: adverts are turned off in the settings"));
  EXPECT_FALSE(script->bannerView->IsVisible());
  EXPECT_FALSE(script->interstitial->IsLoaded());
}

}  // namespace
}  // namespace vessar::test
