// Progress and settings kept in the engine's store: a won level is marked on the main menu, the
// settings panel behind the pause menu's Options saves each change, and Quit asks the engine to
// end, on the shipped scenes played headless.
#include <gtest/gtest.h>

#include <string>

#include "game/GameComponents.h"
#include "core/GameControl.h"
#include "core/LevelProgress.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/LocalAdverts.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/AudioManager.h"
#include "ui/DemoMenu.h"
#include "ui/PauseMenuExtras.h"
#include "ui/PlayerSettings.h"
#include "ui/UIMainControl.h"
#include "ui/UIPauseMenu.h"
#include "ui/UISettingsPanel.h"

namespace vessar::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The steps share one store and must run in this order, since each expects what the earlier ones
// left. The win with 7 keeps the 12, the loss with 20 changes nothing, and the win with 18 raises
// the best. A best life of -1 stands for no recorded win.
TEST(LevelProgressTest, AWinClearsTheLevelAndKeepsTheBestLifeALossChangesNothing) {
  platform::MemoryKeyValueStore store;
  EXPECT_FALSE(LevelProgress::IsCleared(store, "L"));
  EXPECT_EQ(LevelProgress::BestLife(store, "L"), -1);
  struct Step {
    bool won;
    int life;
    int best;  // afterwards
  };
  for (const Step step : {Step{false, 5, -1}, Step{true, 12, 12}, Step{true, 7, 12}, Step{false, 20, 12},
                          Step{true, 18, 18}}) {
    SCOPED_TRACE(step.life);
    LevelProgress::Record(store, "L", step.won, step.life);
    EXPECT_EQ(LevelProgress::BestLife(store, "L"), step.best);
    // In each step the level counts as cleared exactly when a best life is stored, so the two
    // answers can't drift apart.
    EXPECT_EQ(LevelProgress::IsCleared(store, "L"), step.best >= 0);
  }
  EXPECT_FALSE(LevelProgress::IsCleared(store, "Other"));
}

TEST(PlayerSettingsTest, MissingOrOutOfRangeEntriesReadAsTheDefaults) {
  platform::MemoryKeyValueStore store;
  const PlayerSettings defaults;
  PlayerSettings loaded = PlayerSettings::Load(store);
  EXPECT_EQ(loaded.effectsVolume, defaults.effectsVolume);
  EXPECT_EQ(loaded.damageNumbers, defaults.damageNumbers);
  // Entries are judged one by one: 140, 7 and 2 fall back to their defaults, while the valid 30
  // and 0 beside them are still read. One bad entry doesn't discard the rest.
  store.SetInts({{PlayerSettings::kEffectsVolumeKey, 140}, {PlayerSettings::kMusicVolumeKey, 30},
                 {PlayerSettings::kFullscreenKey, 7}, {PlayerSettings::kDamageNumbersKey, 0},
                 {PlayerSettings::kAdvertsKey, 2}});
  loaded = PlayerSettings::Load(store);
  EXPECT_EQ(loaded.effectsVolume, defaults.effectsVolume);
  EXPECT_EQ(loaded.musicVolume, 30);
  EXPECT_EQ(loaded.fullscreen, defaults.fullscreen);
  EXPECT_FALSE(loaded.damageNumbers);
  EXPECT_EQ(loaded.adverts, defaults.adverts);
}

#ifdef VESSAR_ASSETS

// Reads the label from the child named "Text". Without that child it returns a marker, so a
// comparison fails with a readable message. A child of that name must carry a Text component.
std::string ButtonText(const platform::SceneObject& button) {
  const platform::Transform* text = button.transform().Find("Text");
  return text ? text->object().Get<platform::Text>()->text() : "<no Text>";
}

class SavedProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::RegisterEngineComponents();
    RegisterGameComponents();
    platform::Resources::SetRoot(VESSAR_ASSETS);
  }
  // The extra frame lets the new scene's objects run once before a test looks at them.
  void Load(const char* scene) {
    ASSERT_TRUE(scenes.LoadNow(scene));
    engine.Frame(kFrame);
  }
  // The scene manager holds on to this engine, so the engine is declared first: it is built before
  // the manager and destroyed after it.
  platform::Engine engine;
  platform::SceneManager scenes{engine};
};

// The win goes into the store of the engine, which outlives the level's scene, and the menu loaded
// afterwards reads it from there. The key is the scene's name, so the other level stays uncleared.
TEST_F(SavedProgressTest, AWonLevelIsRecordedUnderItsSceneAndMarkedOnTheMenu) {
  Load("Vessar_Demo_FixedPath");
  GameControl::GameOver(true);
  EXPECT_TRUE(LevelProgress::IsCleared(engine.store(), "Vessar_Demo_FixedPath"));
  EXPECT_EQ(LevelProgress::BestLife(engine.store(), "Vessar_Demo_FixedPath"), GameControl::GetPlayerLife());
  EXPECT_FALSE(LevelProgress::IsCleared(engine.store(), "Vessar_Demo_Maze"));

  Load("Vessar_Menu");
  const DemoMenu* menu = engine.First<DemoMenu>();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->buttonList.size(), 3u);
  // The first is cleared, and the others, copies of its button, are not.
  const char* labels[] = {"Quillmere - cleared", "Quillmere 2", "Extra level"};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const platform::SceneObject& button = *menu->buttonList[i];
    EXPECT_EQ(ButtonText(button), labels[i]);
    // Compared with `i == 0`, this checks both directions: the first button has the cleared colour
    // and the other two do not.
    EXPECT_EQ(button.Get<platform::Image>()->color == menu->clearedColor, i == 0);
  }
  EXPECT_NE(menu->levelDespList[0].find("Cleared: best result"), std::string::npos) << menu->levelDespList[0];
  EXPECT_EQ(menu->levelDespList[1].find("Cleared"), std::string::npos);
}

// Escape only opens the question; a quit request comes from the Quit button alone. Cancel closes
// the panel and leaves the engine running.
TEST_F(SavedProgressTest, EscapeOnTheMenuAsksAndQuitEndsTheGame) {
  Load("Vessar_Menu");
  DemoMenu* menu = engine.First<DemoMenu>();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->quitPanel);
  EXPECT_FALSE(menu->quitPanel->active());
  engine.input().QueueKey(platform::Key::Escape, true);
  engine.Frame(kFrame);
  EXPECT_TRUE(menu->quitPanel->active());
  menu->quitCancelButton->Click();
  EXPECT_FALSE(menu->quitPanel->active());
  EXPECT_FALSE(engine.quitRequested());
  // The panel is already closed here. Click runs the button's handler directly and doesn't depend
  // on the panel being shown.
  menu->quitButton->Click();
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(SavedProgressTest, OptionsOpensTheSettingsPanelWhoseChangesAreSavedAndApplied) {
  Load("Vessar_Demo_FixedPath");
  UIPauseMenu* pause = engine.First<UIPauseMenu>(true);
  ASSERT_NE(pause, nullptr);
  platform::Transform* box = pause->transform().Find("Box");
  ASSERT_NE(box, nullptr);
  auto* options = box->Find("OptionButton")->object().Get<platform::Button>();

  // The pause menu alone: Options changes nothing.
  options->Click();
  EXPECT_EQ(engine.First<UISettingsPanel>(true), nullptr);
  EXPECT_FALSE(engine.store().HasKey(PlayerSettings::kEffectsVolumeKey));

  bool fullscreen = false;
  // The callback stands in for the window and records the last fullscreen state asked for.
  UISettingsPanel* panel = PauseMenuExtras::Attach(engine, [&fullscreen](bool on) { fullscreen = on; });
  ASSERT_NE(panel, nullptr);
  // The second call gets the existing panel back, and its null callback doesn't replace the first:
  // the fullscreen click below still reaches the lambda.
  EXPECT_EQ(PauseMenuExtras::Attach(engine, nullptr), panel);  // once per level
  EXPECT_FALSE(panel->IsOn());
  options->Click();
  EXPECT_TRUE(panel->IsOn());

  // The slider handlers are called directly with the new value, on a scale where 20 is saved as 20
  // and reaches the audio manager as 0.2.
  panel->effectsSlider->changeHandler.call(20.0f);
  panel->musicSlider->changeHandler.call(55.0f);
  // Each click flips one setting from its default: fullscreen ends as 1, damage numbers and
  // adverts as 0.
  panel->fullscreenButton->Click();
  panel->damageNumbersButton->Click();
  ASSERT_TRUE(panel->advertsButton);
  panel->advertsButton->Click();
  // The fallback of -1 tells a missing entry from a saved 0, which matters for the two settings
  // switched off.
  EXPECT_EQ(engine.store().GetInt(PlayerSettings::kEffectsVolumeKey, -1), 20);
  EXPECT_EQ(engine.store().GetInt(PlayerSettings::kMusicVolumeKey, -1), 55);
  EXPECT_EQ(engine.store().GetInt(PlayerSettings::kFullscreenKey, -1), 1);
  EXPECT_EQ(engine.store().GetInt(PlayerSettings::kDamageNumbersKey, -1), 0);
  EXPECT_EQ(engine.store().GetInt(PlayerSettings::kAdvertsKey, -1), 0);
  // The cast is unchecked, so this line relies on the engine's advert service being a
  // LocalAdverts. It shows that the running service was switched off as well as the stored entry.
  EXPECT_FALSE(static_cast<platform::LocalAdverts&>(engine.adverts()).settings().enabled);
  EXPECT_TRUE(fullscreen);
  EXPECT_FLOAT_EQ(AudioManager::GetSFXVolume(), 0.2f);
  EXPECT_FLOAT_EQ(AudioManager::GetMusicVolume(), 0.55f);
  EXPECT_FALSE(UIMainControl::EnableTextOverlay());
  EXPECT_EQ(panel->effectsLabel->text(), "Effects volume: 20");
  EXPECT_EQ(ButtonText(panel->damageNumbersButton->object()), "Damage numbers: Off");
  panel->closeButton->Click();
  EXPECT_FALSE(panel->IsOn());
  PlayerSettings{}.Apply();  // the audio manager's volumes are the process's

  // Quit, under Main Menu.
  platform::Transform* quit = box->Find("QuitButton");
  ASSERT_NE(quit, nullptr);
  EXPECT_EQ(ButtonText(quit->object()), "Quit");
  EXPECT_FALSE(engine.quitRequested());
  // Unlike the main menu's Escape, this button asks nothing first: one click is enough to request
  // the quit.
  quit->object().Get<platform::Button>()->Click();
  EXPECT_TRUE(engine.quitRequested());
}

#endif  // VESSAR_ASSETS

}  // namespace
}  // namespace vessar::test
