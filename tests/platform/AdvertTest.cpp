// The local advert service: house adverts from the assets, every failure with its message,
// requests recorded and never sent; and the console lines.
#include <gtest/gtest.h>

#include "platform/Console.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/LocalAdverts.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Ui.h"

namespace vessar::platform {
namespace {

// Supplies the two house creatives from memory, so no asset folder is needed. They are held by
// Resources and not by the engine, which is why TearDown has to clear them.
class AdvertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetMemoryFile("Adverts/HouseBanner", R"({"text": "Quillmere: the full game"})");
    Resources::SetMemoryFile("Adverts/HouseInterstitial", R"({"text": "More towers, more waves"})");
  }
  void TearDown() override { Resources::ClearMemoryFiles(); }

  // Records every notification of an advert as a word.
  template <class Ad>
  void Listen(Ad& ad) {
    // The lambdas append to the fixture's `heard`, so the order of the words is the order in which
    // the notifications arrived.
    ad.notifications.loaded = [this] { heard.push_back("loaded"); };
    ad.notifications.failedToLoad = [this](const std::string& m) { heard.push_back("failed: " + m); };
    ad.notifications.opening = [this] { heard.push_back("opening"); };
    ad.notifications.closed = [this] { heard.push_back("closed"); };
  }
  // Reaches what the general interface lacks, such as the recorded requests and the settings. The
  // cast holds only while the engine's advert service is a LocalAdverts.
  LocalAdverts& adverts() { return static_cast<LocalAdverts&>(engine.adverts()); }
  void Frame() { engine.Frame(1.0f / 60.0f); }

  Engine engine;
  std::vector<std::string> heard;
};

TEST_F(AdvertTest, ABannerLoadsAFrameLaterAsARealStripOnTop) {
  engine.adverts().Initialize("app-id");
  auto banner = engine.adverts().CreateBanner("banner-unit", AdSize::FullWidth, AdPosition::Bottom);
  Listen(*banner);
  AdRequest request;
  request.AddKeyword("game").SetGender("male").SetBirthday(1985, 1, 1).TagForChildDirectedTreatment(false).AddExtra("color_bg", "9B30FF");
  banner->Load(request);
  EXPECT_FALSE(banner->IsLoaded());
  Frame();
  EXPECT_TRUE(heard.empty()) << "not in the frame of the call";
  // Load takes effect in the second frame after the call: the first frame must pass without a
  // notification, so callers have time to attach their listeners.
  Frame();
  EXPECT_EQ(heard, std::vector<std::string>{"loaded"});
  EXPECT_TRUE(banner->IsVisible());

  engine.ui().Refresh();
  // The point is halfway across the 1280-wide screen and 25 above its lower edge, as screen y
  // grows upwards.
  SceneObject* strip = engine.ui().HitTest({640, 25});
  ASSERT_NE(strip, nullptr) << "the strip takes the pointer at the bottom of the screen";
  EXPECT_EQ(strip->name, "Banner");
  // The strip hangs under an object with a canvas of its own, whose sort order puts it on top of
  // the game's screens.
  EXPECT_EQ(strip->transform().parent()->object().Get<Canvas>()->sortOrder, LocalAdverts::kSortOrder);

  ASSERT_EQ(adverts().requests().size(), 1u);
  const AdRecord& record = adverts().requests()[0];
  EXPECT_EQ(record.kind, "banner");
  EXPECT_EQ(record.unitId, "banner-unit");
  EXPECT_EQ(record.request.keywords, std::vector<std::string>{"game"});
  EXPECT_EQ(record.request.extras.at(0).second, "9B30FF");

  // Hiding is a state and not a count: after two calls to Hide, one Show brings the banner back.
  banner->Hide();
  banner->Hide();
  EXPECT_FALSE(banner->IsVisible());
  banner->Show();
  EXPECT_TRUE(banner->IsVisible());

  // A banner survives scene loads, as the service's own view does, until destroyed.
  engine.DestroySceneObjects();
  Frame();
  EXPECT_TRUE(banner->IsVisible());
  banner->Destroy();
  Frame();
  engine.ui().Refresh();
  EXPECT_EQ(engine.ui().HitTest({640, 25}), nullptr);
  banner->Show();  // a destroyed banner stays gone
  EXPECT_FALSE(banner->IsVisible());
}

TEST_F(AdvertTest, EveryFailureHasItsRealMessage) {
  // One way to fail. `creative` false points the settings at a resource that does not exist; the
  // other members are passed on as they stand.
  struct Case {
    const char* name;
    bool initialise;
    bool enabled;
    const char* unit;
    bool creative;
    const char* message;
  };
  const Case cases[] = {
      {"not initialised", false, true, "unit", true, "the advert service is not initialised"},
      {"empty unit id", true, true, "", true, "the advert unit id is empty"},
      {"no creative", true, true, "unit", false, "no usable house advert creative 'Adverts/NoSuchCreative' in the assets"},
      {"turned off", true, false, "unit", true, "adverts are turned off in the settings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each case keeps settings, initialisation and recorded requests apart; the
    // count of one request below relies on it.
    Engine e;
    auto& local = static_cast<LocalAdverts&>(e.adverts());
    if (!c.creative) local.settings().interstitialCreative = "Adverts/NoSuchCreative";
    local.settings().enabled = c.enabled;
    if (c.initialise) local.Initialize([] {});
    auto ad = local.CreateInterstitial(c.unit);
    std::vector<std::string> got;
    ad->notifications.failedToLoad = [&](const std::string& m) { got.push_back(m); };
    ad->notifications.loaded = [&] { got.emplace_back("loaded"); };
    ad->Load({});
    e.RunFor(0.1);
    // Exactly one notification in all, so a failure is neither repeated nor followed by "loaded".
    ASSERT_EQ(got.size(), 1u);
    // rfind with position 0 matches only at the start, so the message may go on with further
    // detail after the expected words.
    EXPECT_EQ(got[0].rfind(c.message, 0), 0u) << got[0];
    EXPECT_FALSE(ad->IsLoaded());
    ad->Show();
    EXPECT_FALSE(ad->IsShowing()) << "an advert that failed to load shows nothing";
    EXPECT_EQ(local.requests().size(), 1u) << "recorded all the same";
  }
}

TEST_F(AdvertTest, AnInterstitialOpensWhenShownAndClosesOnItsCloseButton) {
  engine.adverts().Initialize("app-id");
  auto ad = engine.adverts().CreateInterstitial("inter-unit");
  Listen(*ad);
  ad->Show();  // not loaded yet: nothing
  EXPECT_FALSE(ad->IsShowing());
  ad->Load({});
  engine.RunFor(0.05);
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  EXPECT_TRUE(ad->IsShowing());
  EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "opening"}));

  engine.ui().Refresh();
  SceneObject* cover = engine.ui().HitTest({300, 300});
  ASSERT_NE(cover, nullptr) << "the panel covers the screen";
  // The point (1204, 680) lies 76 in from the right edge and 40 down from the top, where the close
  // button is expected.
  SceneObject* close = engine.ui().HitTest({1280 - 16 - 60, 720 - 16 - 24});
  ASSERT_NE(close, nullptr);
  // The hit may land on something inside the button, so the button is looked for among its parents
  // as well.
  ASSERT_NE(close->FindInParents<Button>(), nullptr);
  engine.input().QueueMouseMove({1280 - 16 - 60, 720 - 16 - 24});
  // Press and release are queued in separate frames, as in a real click; the "closed" notification
  // is checked only after the release.
  engine.input().QueueMouseButton(Input::kMouseLeft, true);
  Frame();
  engine.input().QueueMouseButton(Input::kMouseLeft, false);
  Frame();
  EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "opening", "closed"}));
  EXPECT_FALSE(ad->IsShowing());
  EXPECT_FALSE(ad->IsLoaded()) << "used up: another needs another load";
  engine.ui().Refresh();
  EXPECT_EQ(engine.ui().HitTest({300, 300}), nullptr);
}

TEST(ConsoleTest, LinesGoToTheSinkAProgramSets) {
  std::vector<std::string> lines;
  Console::Sink previous = Console::SetSink([&](std::string_view t) { lines.emplace_back(t); });
  Console::Line("banner hidden");
  // The sink refers to the local `lines`, so the previous one must be put back before the test
  // ends.
  Console::SetSink(std::move(previous));
  EXPECT_EQ(lines, std::vector<std::string>{"banner hidden"});
}

}  // namespace
}  // namespace vessar::platform
