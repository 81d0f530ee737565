// The main menu scene as shipped: three level buttons whose labels, descriptions and scenes come
// from one list, a tooltip on hover, and a press that loads the scene its label names; and the
// list file a designer extends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameComponents.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Transform.h"
#include "platform/ui/Text.h"
#include "platform/Input.h"
#include "platform/ui/Button.h"
#include "ui/DemoMenu.h"
#include "ui/MenuLevel.h"
#include "ui/ResumeOffer.h"
#include "ui/UIItemCallback.h"

namespace vessar::test {
namespace {

#ifdef VESSAR_ASSETS

// Searches the direct children only and returns the Text of the first one named "Text". The result
// is null when no child has that name, so the test asserts on it before reading the label.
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
  const std::vector<MenuLevel> levels = DemoMenu::DefaultLevels();
  ASSERT_EQ(menu->buttonList.size(), levels.size());
  ASSERT_TRUE(menu->labelTooltip);
  EXPECT_FALSE(menu->labelTooltip->object().active());

  for (std::size_t i = 0; i < levels.size(); ++i) {
    const MenuLevel& level = levels[i];
    SCOPED_TRACE(std::string(level.sceneName));
    platform::SceneObject* button = menu->buttonList[i].get();
    EXPECT_EQ(button->name, i == 0 ? "Button1" : "Button" + std::to_string(i + 1));
    ASSERT_NE(Label(button), nullptr);
    EXPECT_EQ(Label(button)->text(), level.displayedName);
    auto* cb = button->Get<UIItemCallback>();
    ASSERT_NE(cb, nullptr);
    cb->enterCB(button);
    EXPECT_TRUE(menu->labelTooltip->object().active());
    EXPECT_EQ(menu->labelTooltip->text(), level.description + "\n");
    cb->exitCB(button);
    EXPECT_EQ(menu->labelTooltip->text(), "");
    EXPECT_FALSE(menu->labelTooltip->object().active());
  }
  // Each press, on a fresh menu, asks for the scene of its own label.
  for (std::size_t i = 0; i < levels.size(); ++i) {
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
    EXPECT_EQ(loads.back(), levels[i].sceneName);
  }
}

// The shipped list file is the three demo rows, as the menu has them without a file.
TEST(DemoMenuTest, TheShippedLevelListIsTheThreeDemos) {
  platform::RegisterEngineComponents();
  RegisterGameComponents();
  platform::Resources::SetRoot(VESSAR_ASSETS);
  platform::Engine engine;
  std::vector<MenuLevel> shipped;
  ASSERT_TRUE(platform::Resources::LoadRecords("UI/MenuLevels", shipped));
  const std::vector<MenuLevel> demos = DemoMenu::DefaultLevels();
  ASSERT_EQ(shipped.size(), demos.size());
  for (std::size_t i = 0; i < demos.size(); ++i) {
    EXPECT_EQ(shipped[i].displayedName, demos[i].displayedName);
    EXPECT_EQ(shipped[i].sceneName, demos[i].sceneName);
    EXPECT_EQ(shipped[i].description, demos[i].description);
  }
}

// What the menu offers for each kind of list file: a designer's row after the demos, the demos
// when the file is missing or has faults, nothing for an empty list; a misspelt scene is named.
TEST(DemoMenuTest, TheMenuOffersTheLevelsOfItsListFile) {
  platform::RegisterEngineComponents();
  RegisterGameComponents();
  platform::Resources::SetRoot(VESSAR_ASSETS);
  const std::string demos =
      R"({"displayedName": "Quillmere", "sceneName": "Vessar_Demo_FixedPath", "description": "Two paths."},
         {"displayedName": "Quillmere 2", "sceneName": "Vessar_Demo_Maze", "description": "Mazes."},
         {"displayedName": "Extra level", "sceneName": "Vessar_Demo_Maze_Terrain", "description": "Hills."})";
  struct Case {
    const char* what;
    std::string list;         // the text of UI/MenuLevels; "" leaves it out
    std::string levelList;    // the menu's field
    std::vector<std::string> labels;
    std::string lastScene;    // what the last button loads
    std::string logged;       // a fragment of a warning or fault; "" for none at all
  };
  const std::vector<std::string> demoLabels = {"Quillmere", "Quillmere 2", "Extra level"};
  const Case cases[] = {
      {"a designer's level after the demos",
       "[" + demos + R"(, {"displayedName": "Meadow", "sceneName": "Infinite", "description": "Mine."}])", "UI/MenuLevels",
       {"Quillmere", "Quillmere 2", "Extra level", "Meadow"}, "Infinite", ""},
      {"no list: the demos", "", "", demoLabels, "Vessar_Demo_Maze_Terrain", ""},
      {"a list file that does not exist", "", "UI/MenuLevel", demoLabels, "Vessar_Demo_Maze_Terrain",
       "DemoMenu: no level list 'UI/MenuLevel' (no file "},
      {"a list with a fault", R"([{"displayedName": "A", "scene": "Infinite"}])", "UI/MenuLevels", demoLabels,
       "Vessar_Demo_Maze_Terrain", "/0/scene: unknown field 'scene'"},
      {"an empty list", "[]", "UI/MenuLevels", {}, "", ""},
      {"a misspelt scene", R"([{"displayedName": "Mine", "sceneName": "Infinit"}])", "UI/MenuLevels", {"Mine"},
       "Infinit", "/0/sceneName: no scene 'Infinit' (no file "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::Resources::ClearMemoryFiles();
    if (!c.list.empty()) platform::Resources::SetMemoryFile("UI/MenuLevels", c.list);
    std::vector<std::string> logged;
    auto previous = platform::Log::SetSink([&](platform::LogLevel level, std::string_view text) {
      if (level != platform::LogLevel::Info) logged.emplace_back(text);
    });
    platform::Engine engine;
    platform::SceneManager scenes(engine);
    ASSERT_TRUE(scenes.LoadNow("Vessar_Menu"));
    DemoMenu* menu = engine.First<DemoMenu>();
    ASSERT_NE(menu, nullptr);
    menu->levelList = c.levelList;
    engine.Frame(1.0f / 60.0f);
    platform::Log::SetSink(std::move(previous));

    std::vector<std::string> labels;
    for (const auto& button : menu->buttonList)
      if (button && button->active()) labels.push_back(Label(button.get())->text());
    EXPECT_EQ(labels, c.labels);
    if (c.logged.empty()) {
      EXPECT_TRUE(logged.empty()) << logged.front();
    } else {
      bool found = false;
      for (const std::string& line : logged) found = found || line.find(c.logged) != std::string::npos;
      EXPECT_TRUE(found) << c.logged;
    }
    if (c.lastScene.empty()) continue;
    std::vector<std::string> loads;
    scenes.onLoad = [&](const std::string& name, bool) { loads.push_back(name); };
    platform::SceneObject* last = menu->buttonList.back().get();
    last->Get<UIItemCallback>()->downCB(last, -1);
    engine.Frame(1.0f / 60.0f);
    ASSERT_FALSE(loads.empty());
    EXPECT_EQ(loads.front(), c.lastScene);
  }
  platform::Resources::ClearMemoryFiles();
}


// A level left in play when the game last stopped: the menu asks "Resume <its name>?" over the
// level buttons; Resume and Discard each call their answer once, and the menu shown again later
// asks nothing. A journal that could not be resumed is a notice with OK alone.
TEST(DemoMenuTest, TheResumeOfferAsksOnceAndCallsTheAnswerChosen) {
  platform::RegisterEngineComponents();
  RegisterGameComponents();
  platform::Resources::SetRoot(VESSAR_ASSETS);
  struct Case {
    const char* name;
    ResumeOffer offer;
    bool pressResume;
    const char* question;
    const char* detail;  // the start of it
    const char* answer;
  };
  const Case cases[] = {
      {"resumed", {"Vessar_Demo_Maze", "", {}, {}}, true, "Resume Quillmere 2?", "The game stopped while", "resume"},
      {"discarded", {"Vessar_Demo_FixedPath", "", {}, {}}, false, "Resume Quillmere?", "The game stopped while", "discard"},
      {"a level not on the menu", {"Guide_Meadow", "", {}, {}}, false, "Resume Guide_Meadow?", "The game stopped", "discard"},
      {"a notice", {"", "/data/level-journal.log: damaged", {}, {}}, false, "The level in play could not be resumed",
       "/data/level-journal.log: damaged", "discard"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Engine engine;
    platform::SceneManager scenes(engine);
    std::vector<std::string> answers;
    ResumeOffer& offer = engine.State<ResumeOffer>();
    offer = c.offer;
    offer.resume = [&] { answers.push_back("resume"); };
    offer.discard = [&] { answers.push_back("discard"); };
    ASSERT_TRUE(scenes.LoadNow("Vessar_Menu"));
    engine.Frame(1.0f / 60.0f);
    DemoMenu* menu = engine.First<DemoMenu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->resumePanel && menu->resumeQuestion && menu->resumeDetail && menu->resumeButton &&
                menu->resumeDiscardButton);
    EXPECT_TRUE(menu->resumePanel->active());
    EXPECT_EQ(menu->resumeQuestion->text(), c.question);
    EXPECT_EQ(menu->resumeDetail->text().rfind(c.detail, 0), 0u) << menu->resumeDetail->text();
    const bool resumable = !c.offer.level.empty();
    EXPECT_EQ(menu->resumeButton->object().active(), resumable);
    EXPECT_EQ(Label(&menu->resumeDiscardButton->object())->text(), resumable ? "Discard" : "OK");
    (c.pressResume ? menu->resumeButton : menu->resumeDiscardButton)->Click();
    EXPECT_EQ(answers, std::vector<std::string>{c.answer});
    EXPECT_FALSE(menu->resumePanel->active());
    EXPECT_FALSE(engine.State<ResumeOffer>().shown());
    ASSERT_TRUE(scenes.LoadNow("Vessar_Menu"));
    engine.Frame(1.0f / 60.0f);
    EXPECT_FALSE(engine.First<DemoMenu>()->resumePanel->active());
    EXPECT_EQ(answers.size(), 1u);
  }
}

// Escape on the offer discards it; it never opens the quit question over it.
TEST(DemoMenuTest, EscapeOnTheResumeOfferDiscardsIt) {
  platform::RegisterEngineComponents();
  RegisterGameComponents();
  platform::Resources::SetRoot(VESSAR_ASSETS);
  platform::Engine engine;
  platform::SceneManager scenes(engine);
  int discarded = 0;
  ResumeOffer& offer = engine.State<ResumeOffer>();
  offer.level = "Vessar_Demo_Maze";
  offer.discard = [&] { ++discarded; };
  ASSERT_TRUE(scenes.LoadNow("Vessar_Menu"));
  engine.Frame(1.0f / 60.0f);
  DemoMenu* menu = engine.First<DemoMenu>();
  ASSERT_NE(menu, nullptr);
  engine.input().QueueKey(platform::Key::Escape, true);
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(discarded, 1);
  EXPECT_FALSE(menu->resumePanel->active());
  EXPECT_FALSE(menu->quitPanel->active());
}

#endif

}  // namespace
}  // namespace vessar::test
