// The main menu scene as shipped: three level buttons whose labels, descriptions and scenes come
// from one list, a tooltip on hover, and a press that loads the scene its label names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameComponents.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Transform.h"
#include "platform/ui/Text.h"
#include "ui/DemoMenu.h"
#include "ui/UIItemCallback.h"

namespace vessar::test {
namespace {

#ifdef VESSAR_ASSETS

platform::Text* Label(platform::SceneObject* button) {
  for (platform::Transform* c : button->transform().children())
    if (c->object().name == "Text") return c->object().Get<platform::Text>();
  return nullptr;
}

TEST(DemoMenuTest, EachButtonLoadsTheLevelItNames) {
  platform::RegisterEngineComponents();
  RegisterGameComponents();
  platform::Resources::SetRoot(VESSAR_ASSETS);
  platform::Engine engine;
  platform::SceneManager scenes(engine);
  std::vector<std::string> loads;
  ASSERT_TRUE(scenes.LoadNow("Vessar_Menu"));
  scenes.onLoad = [&](const std::string& name, bool) { loads.push_back(name); };
  engine.Frame(1.0f / 60.0f);
  DemoMenu* menu = engine.First<DemoMenu>();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->buttonList.size(), DemoMenu::kDemoLevels.size());
  ASSERT_TRUE(menu->labelTooltip);
  EXPECT_FALSE(menu->labelTooltip->object().active());

  for (std::size_t i = 0; i < DemoMenu::kDemoLevels.size(); ++i) {
    const DemoLevel& level = DemoMenu::kDemoLevels[i];
    SCOPED_TRACE(std::string(level.sceneName));
    platform::SceneObject* button = menu->buttonList[i].get();
    EXPECT_EQ(button->name, i == 0 ? "Button1" : "Button" + std::to_string(i + 1));
    ASSERT_NE(Label(button), nullptr);
    EXPECT_EQ(Label(button)->text(), level.displayedName);
    auto* cb = button->Get<UIItemCallback>();
    ASSERT_NE(cb, nullptr);
    cb->enterCB(button);
    EXPECT_TRUE(menu->labelTooltip->object().active());
    EXPECT_EQ(menu->labelTooltip->text(), level.description);
    cb->exitCB(button);
    EXPECT_EQ(menu->labelTooltip->text(), "");
    EXPECT_FALSE(menu->labelTooltip->object().active());
  }
  // Each press, on a fresh menu, asks for the scene of its own label.
  for (std::size_t i = 0; i < DemoMenu::kDemoLevels.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(scenes.LoadNow("Vessar_Menu"));
    engine.Frame(1.0f / 60.0f);
    menu = engine.First<DemoMenu>();
    ASSERT_NE(menu, nullptr);
    platform::SceneObject* button = menu->buttonList[i].get();
    loads.clear();
    button->Get<UIItemCallback>()->downCB(button, -1);
    engine.Frame(1.0f / 60.0f);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads.back(), DemoMenu::kDemoLevels[i].sceneName);
  }
}

#endif

}  // namespace
}  // namespace vessar::test
