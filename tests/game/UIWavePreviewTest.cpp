// The HUD's wave preview on the shipped levels: off by default (no object made for it), on in the
// demos, where it names the next wave and shows an icon and a count per creep kind, moves on as
// waves start and hides once no wave is left to come.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameControl.h"
#include "game/GameComponents.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UI.h"
#include "ui/UIHUD.h"
#include "ui/UIWavePreview.h"
#include "waves/SpawnManager.h"
#include "waves/WaveForecast.h"

namespace vessar::test {
namespace {

class UIWavePreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Resources::SetRoot(VESSAR_ASSETS);
    platform::RegisterEngineComponents();
    RegisterGameComponents();
    previous_ = platform::Log::SetSink([this](platform::LogLevel level, std::string_view text) {
      if (level != platform::LogLevel::Info) problems.emplace_back(text);
    });
  }
  void TearDown() override { platform::Log::SetSink(std::move(previous_)); }

  // Loads the level; `turnOn` sets the HUD's option before its first tick, as an override does.
  void Load(const char* scene, bool turnOn = false) {
    ASSERT_TRUE(scenes.LoadNow(scene));
    if (turnOn) engine.First<UIHUD>()->showWavePreview = true;
    engine.Frame(platform::Engine::kDefaultFrameDelta);
    engine.Frame(platform::Engine::kDefaultFrameDelta);
    spawner = SpawnManager::Instance();
    ASSERT_NE(spawner, nullptr);
    GameControl::Instance()->playerLife = 1000000;  // waves started back to back reach the base
  }

  UIWavePreview* Preview() { return engine.First<UIWavePreview>(/*includeInactive=*/true); }
  bool PanelShown() { return Preview() && Preview()->panelObj && Preview()->panelObj->activeInTree(); }
  std::string Title() { return Preview()->txtTitle->text(); }

  // What each item in use shows: its icon's sprite and its count.
  std::vector<std::pair<std::string, std::string>> Items() {
    std::vector<std::pair<std::string, std::string>> shown;
    for (const auto& item : Preview()->kindItemList) {
      if (!item || !item->active()) continue;
      shown.emplace_back(UI::ChildPart<platform::Image>(item.get(), "Icon")->sprite.path,
                         UI::ChildPart<platform::Text>(item.get(), "Text")->text());
    }
    return shown;
  }

  // What the forecast says of the wave, as the items should show it.
  static std::vector<std::pair<std::string, std::string>> FromForecast(const WaveForecast& forecast) {
    std::vector<std::pair<std::string, std::string>> shown;
    for (const KindForecast& kind : forecast.kinds)
      shown.emplace_back(UIWavePreview::IconOf(*kind.unit), UIWavePreview::CountText(kind.count));
    return shown;
  }

  void StartNextWave() {
    SpawnManager::Spawn();
    engine.Frame(platform::Engine::kDefaultFrameDelta);
  }

  platform::Engine engine;
  platform::SceneManager scenes{engine};
  SpawnManager* spawner = nullptr;
  std::vector<std::string> problems;

 private:
  platform::Log::Sink previous_;
};

TEST_F(UIWavePreviewTest, TextsAndIcons) {
  EXPECT_EQ(UIWavePreview::TitleText(0), "Wave 1:");
  EXPECT_EQ(UIWavePreview::TitleText(11), "Wave 12:");
  EXPECT_EQ(UIWavePreview::CountText(6), "×6");
  platform::SceneObject* drone = platform::Resources::LoadTemplate(engine, "Creeps/CreepBasic");
  ASSERT_NE(drone, nullptr);
  EXPECT_EQ(UIWavePreview::IconOf(*drone), "Icons/CreepBasic");
  // A creep without an icon of its own gets one named after its template (the name's colour
  // and initial, where no recipe of that name exists).
  platform::SceneObject* runner = platform::Resources::LoadTemplate(engine, "Creeps/Runner");
  ASSERT_NE(runner, nullptr);
  EXPECT_EQ(UIWavePreview::IconOf(*runner), "Icons/Runner");
}

TEST_F(UIWavePreviewTest, OffByDefaultTheHUDMakesNoPreview) {
  Load("Fen");
  EXPECT_FALSE(engine.First<UIHUD>()->showWavePreview);
  EXPECT_EQ(Preview(), nullptr);
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(UIWavePreviewTest, TheDemoShowsTheNextWaveAndMovesOnUntilNoneIsLeft) {
  Load("Vessar_Demo_FixedPath");
  ASSERT_NE(Preview(), nullptr);
  // Under the HUD, so it goes with it (first-person mode, the perk-only screen).
  EXPECT_EQ(Preview()->transform().parent(), &engine.First<UIHUD>()->transform());
  ASSERT_TRUE(PanelShown());
  EXPECT_EQ(Title(), "Wave 1:");
  EXPECT_EQ(Items(), (std::vector<std::pair<std::string, std::string>>{{"Icons/CreepBasic", "×6"}}));

  const int total = SpawnManager::GetTotalWaveCount();
  ASSERT_GT(total, 2);
  for (int started = 1; started < total; ++started) {
    SCOPED_TRACE(started);
    StartNextWave();
    while (spawner->spawning) engine.Frame(platform::Engine::kDefaultFrameDelta);
    ASSERT_EQ(spawner->currentWaveID, started - 1);
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(Title(), UIWavePreview::TitleText(started));
    std::optional<WaveForecast> next = WaveForecast::Of(*spawner, started);
    ASSERT_TRUE(next);
    EXPECT_EQ(Items(), FromForecast(*next));
  }
  StartNextWave();
  EXPECT_EQ(spawner->currentWaveID, total - 1);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(Preview()->shownWaveID(), -1);
}

TEST_F(UIWavePreviewTest, AGeneratedWaveShowsWhatTheGeneratorWillMakeAndThePanelFitsItsKinds) {
  Load("Infinite", /*turnOn=*/true);
  ASSERT_TRUE(PanelShown());
  platform::RectTransform* panel = Preview()->panelObj->Get<platform::RectTransform>();
  std::size_t mostKinds = 0;
  for (int wave = 0; wave < 12; ++wave) {
    SCOPED_TRACE(wave);
    std::optional<WaveForecast> next = WaveForecast::Next(*spawner);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->waveID, wave);
    EXPECT_EQ(Title(), UIWavePreview::TitleText(wave));
    EXPECT_EQ(Items(), FromForecast(*next));
    // Padding 10 + 10, the title's 84, and 6 + 70 per kind.
    EXPECT_FLOAT_EQ(panel->size().x, 104.0f + 76.0f * static_cast<float>(next->kinds.size()));
    mostKinds = std::max(mostKinds, next->kinds.size());
    StartNextWave();
    while (spawner->spawning) engine.Frame(platform::Engine::kDefaultFrameDelta);
  }
  // Later waves bring more kinds: items were cloned for them, and hidden again when fewer came.
  EXPECT_GE(mostKinds, 2u);
  EXPECT_GE(Preview()->kindItemList.size(), mostKinds);
  EXPECT_EQ(Preview()->kindItemList[1]->name, "Kind2");
}

}  // namespace
}  // namespace vessar::test
