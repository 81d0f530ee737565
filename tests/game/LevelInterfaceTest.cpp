// The level interface template as a level instances it: the HUD's life, waves, resources and
// countdown, and Escape opening the pause menu, on the first demo level played headless.
#include <gtest/gtest.h>

#include <string>

#include "core/GameComponents.h"
#include "core/GameControl.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Transform.h"
#include "platform/ui/Text.h"
#include "ui/UIHUD.h"
#include "ui/UIMainControl.h"
#include "ui/UIPauseMenu.h"

namespace vessar::test {
namespace {

#ifdef VESSAR_ASSETS

constexpr float kFrame = 1.0f / 60.0f;

std::string ChildText(platform::SceneObject* o) {
  for (platform::Transform* c : o->transform().children())
    if (c->object().name == "Text") return c->object().Get<platform::Text>()->text();
  return "<no Text child>";
}

class LevelInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::RegisterEngineComponents();
    RegisterGameComponents();
    platform::Resources::SetRoot(VESSAR_ASSETS);
    ASSERT_TRUE(scenes.LoadNow("Vessar_Demo_FixedPath"));
    engine.Frame(kFrame);
    hud = engine.First<UIHUD>();
    ASSERT_NE(hud, nullptr);
  }
  platform::Engine engine;
  platform::SceneManager scenes{engine};
  UIHUD* hud = nullptr;
};

TEST_F(LevelInterfaceTest, HudShowsLifeWavesResourcesAndCountdown) {
  EXPECT_NE(UIMainControl::instance, nullptr);
  EXPECT_EQ(hud->txtLife->text(), "20");  // no life cap: the bare number
  EXPECT_EQ(hud->txtWave->text(), "0/10");
  ASSERT_EQ(hud->rscItemList.size(), 2u);
  EXPECT_EQ(hud->rscItemList[1]->name, "Rsc2");
  EXPECT_EQ(ChildText(hud->rscItemList[0].get()), "200");
  EXPECT_EQ(ChildText(hud->rscItemList[1].get()), "10");
  EXPECT_EQ(ChildText(hud->butSpawn.get()), "Spawn");  // as authored before the first wave
  EXPECT_EQ(ChildText(hud->butSpeed.get()), "1\u00d7");

  engine.RunFor(6.0, kFrame);  // the first wave starts by itself after 5 s
  EXPECT_EQ(hud->txtWave->text(), "1/10");
  EXPECT_EQ(ChildText(hud->butSpawn.get()), "Next Wave");
  EXPECT_EQ(hud->txtTimer->text().rfind("Next Wave in ", 0), 0u) << hud->txtTimer->text();
}

TEST_F(LevelInterfaceTest, EscapeOpensThePauseMenuOfTheTemplate) {
  engine.input().QueueKey(platform::Key::Escape, true);
  engine.Frame(kFrame);
  EXPECT_TRUE(GameControl::IsGamePaused());
  EXPECT_TRUE(UIPauseMenu::IsOn());
  engine.RunFor(0.5, kFrame);
  EXPECT_FLOAT_EQ(UIPauseMenu::instance->canvasGroup->alpha(), 1.0f);
}

// The fast-forward button toggles the 2.5x switch and its icon shows only while it is off; the
// speed button cycles 1x to 20x and back, labelled.
TEST_F(LevelInterfaceTest, FastForwardAndSpeedButtons) {
  platform::SceneObject* icon = nullptr;
  for (platform::Transform* c : hud->butFF->transform().children())
    if (c->object().name == "Image") icon = &c->object();
  ASSERT_NE(icon, nullptr);
  hud->OnFFButton();
  EXPECT_TRUE(GameControl::IsFastForwardOn());
  EXPECT_FALSE(icon->active());
  hud->OnFFButton();
  EXPECT_FALSE(GameControl::IsFastForwardOn());
  EXPECT_TRUE(icon->active());

  const char* labels[] = {"2\u00d7", "5\u00d7", "10\u00d7", "20\u00d7", "1\u00d7"};
  for (const char* label : labels) {
    hud->OnSpeedButton();
    EXPECT_EQ(ChildText(hud->butSpeed.get()), label);
  }
}

#endif

}  // namespace
}  // namespace vessar::test
