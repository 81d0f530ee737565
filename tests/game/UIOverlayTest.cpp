// The message column and the floating texts on the headless interface model: pools that grow,
// messages on real time, floating texts on game time, points behind the camera.
#include <gtest/gtest.h>

#include "core/TextOverlay.h"
#include "core/Vessar.h"
#include "game/GameComponents.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UIMainControl.h"
#include "ui/UIMessage.h"
#include "ui/UITextOverlay.h"

namespace vessar::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// An engine with a main camera and a canvas but no level. Each test adds the panel it needs and
// runs one frame, in which the panel fills its pool; texts or messages are sent only after that.
// The camera keeps its default pose, so a point at z = 10 is in front of it and one at z = -10
// behind.
class UIOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::RegisterEngineComponents();
    RegisterGameComponents();
    platform::SceneObject* cam = engine.CreateObject("Camera");
    cam->Add<platform::Camera>()->isMain = true;
    canvas = engine.CreateObject("UI");
    canvas->Add<platform::RectTransform>();
    canvas->Add<platform::Canvas>();
    canvas->Add<UIMainControl>();
  }
  // Makes a text for a pool to start from. The font size of 20 is the base that size multipliers
  // apply to and that a finished text must return to.
  platform::SceneObject* MakeText(const char* name) {
    platform::SceneObject* o = engine.CreateObject(name, &canvas->transform());
    o->Add<platform::RectTransform>();
    o->Add<platform::Text>()->fontSize = 20;
    return o;
  }
  // Pool copies carry the original's name plus a number, so a prefix match counts them all, the
  // original included. Only direct children of the canvas are looked at.
  int ActiveChildren(const char* prefix) {
    int n = 0;
    for (platform::Transform* c : canvas->transform().children())
      if (c->object().name.rfind(prefix, 0) == 0 && c->object().active()) ++n;
    return n;
  }

  platform::Engine engine;
  platform::SceneObject* canvas = nullptr;
};

// The pool begins with 15 items and must add one when all are in use rather than drop or overwrite
// a message. A message lasts 0.35 + 0.8 + 1 = 2.15 s, so all 16 are still up after 1 s and gone
// after 3 s, even with the time scale at 0.
TEST_F(UIOverlayTest, SixteenthMessageGrowsThePoolAndMessagesFadeWhilePaused) {
  platform::SceneObject* templ = MakeText("TextMessage");
  auto* panel = canvas->Add<UIMessage>();
  panel->messageObj = templ;
  engine.Frame(kFrame);
  ASSERT_EQ(panel->msgList.size(), 15u);
  EXPECT_EQ(panel->msgList[14].rootObj->name, "TextMessage15");
  EXPECT_EQ(ActiveChildren("TextMessage"), 0);

  engine.time().timeScale = 0.0f;  // paused: messages still run on real time
  // No frame runs between the calls, so no item can become idle and the sixteenth has to be
  // created.
  for (int i = 0; i < 16; ++i) Vessar::OnGameMessage("Insufficient resource");
  ASSERT_EQ(panel->msgList.size(), 16u);
  EXPECT_EQ(panel->msgList[15].rootObj->name, "TextMessage16");
  EXPECT_EQ(ActiveChildren("TextMessage"), 16);
  EXPECT_EQ(panel->msgList[15].label->text(), "Insufficient resource");
  engine.RunFor(1.0, kFrame);
  EXPECT_EQ(ActiveChildren("TextMessage"), 16);
  engine.RunFor(2.0, kFrame);  // zoom 0.35 s + hold 0.8 s + fade 1 s
  EXPECT_EQ(ActiveChildren("TextMessage"), 0);

  Vessar::OnGameMessage("again");  // an idle item is reused: no seventeenth
  EXPECT_EQ(panel->msgList.size(), 16u);
}

// Adds the floating-text panel to the canvas. A text in its pool counts as idle when its string is
// empty, and the tests tell used from free by that alone.
class UITextOverlayTest : public UIOverlayTest {
 protected:
  // The list is seeded with one text and the frame grows it to 20, so this comes before any
  // TextOverlay call.
  void MakePanel() {
    first = MakeText("Text");
    panel = canvas->Add<UITextOverlay>();
    panel->textOverlayList.emplace_back(first->Get<platform::Text>());
    engine.Frame(kFrame);
  }
  // Returns the busy text with the lowest index, or null when all are idle.
  platform::Text* Busy() {
    for (const auto& t : panel->textOverlayList)
      if (!t->text().empty()) return t.get();
    return nullptr;
  }
  platform::SceneObject* first = nullptr;
  UITextOverlay* panel = nullptr;
};

// A size factor of 1.5 turns the font size 20 into 30 while the text floats. Once it ends, the
// size, scale, string and active flag must all be back to idle values, or the next user of the
// text would inherit them.
TEST_F(UITextOverlayTest, FloatingTextFreezesWhilePausedAndEndsIdle) {
  MakePanel();
  ASSERT_EQ(panel->textOverlayList.size(), 20u);
  EXPECT_EQ(panel->textOverlayList[19]->object().name, "Text 19");
  EXPECT_FLOAT_EQ(panel->durationMultiplier, 2.0f);

  TextOverlay(engine.presentationRandom(), {0.0f, 0.0f, 10.0f}, "12", 1.5f);
  platform::Text* text = Busy();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->fontSize, 30);
  EXPECT_TRUE(text->object().active());
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  engine.time().timeScale = 0.0f;
  // One frame passes with the time scale at 0 before position and scale are noted, so any later
  // change can only come from movement during the pause.
  engine.Frame(kFrame);
  const platform::Vec3 pos = text->transform().localPosition();
  const platform::Vec3 scale = text->transform().localScale();
  engine.RunFor(2.0, kFrame);
  EXPECT_EQ(text->text(), "12");
  EXPECT_EQ(text->transform().localPosition(), pos);
  EXPECT_EQ(text->transform().localScale(), scale);

  engine.time().timeScale = 1.0f;
  engine.RunFor(1.0, kFrame);
  EXPECT_EQ(text->text(), "");
  EXPECT_EQ(text->fontSize, 20);
  EXPECT_FALSE(text->object().active());
  EXPECT_FLOAT_EQ(text->transform().localScale().x, 1.0f);
}

// A text behind the camera is disabled but stays in use and runs out its time like the others; the
// null result after 1 s shows it was returned to the pool.
TEST_F(UITextOverlayTest, EmptyRecordIsIgnoredAndPointsBehindTheCameraAreHidden) {
  MakePanel();
  TextOverlay(engine.presentationRandom(), {0.0f, 0.0f, 10.0f}, "");
  EXPECT_EQ(Busy(), nullptr);

  TextOverlay(engine.presentationRandom(), {0.0f, 0.0f, -10.0f}, "7");
  platform::Text* behind = Busy();
  ASSERT_NE(behind, nullptr);
  EXPECT_FALSE(behind->enabled());
  engine.RunFor(1.0, kFrame);
  EXPECT_EQ(Busy(), nullptr);
  // The lowest idle text is the one that was just disabled, so this checks that being reused in
  // front of the camera enables it again.
  TextOverlay(engine.presentationRandom(), {0.0f, 0.0f, 10.0f}, "8");
  ASSERT_NE(Busy(), nullptr);
  EXPECT_TRUE(Busy()->enabled());  // a reused text is shown again in front
}

// All 21 are requested within one frame, so none of the 20 can end in time to be reused. The added
// text takes its index as its number.
TEST_F(UITextOverlayTest, TwentyFirstTextGrowsThePool) {
  MakePanel();
  for (int i = 0; i < 21; ++i) TextOverlay(engine.presentationRandom(), {0.0f, 0.0f, 10.0f}, "1");
  EXPECT_EQ(panel->textOverlayList.size(), 21u);
  EXPECT_EQ(panel->textOverlayList[20]->object().name, "Text 20");
}

// Texts are handed out lowest first: after a burst, a text that ends is the next one taken
// while the later ones still float.
TEST_F(UITextOverlayTest, ATextThatEndsIsTheNextTakenWhileLaterOnesFloat) {
  MakePanel();
  TextOverlay(engine.presentationRandom(), {0.0f, 0.0f, 10.0f}, "1");
  // After 0.25 s the first text is still floating, so the three that follow take indices 1 to 3.
  engine.RunFor(0.25, kFrame);
  for (int i = 0; i < 3; ++i) TextOverlay(engine.presentationRandom(), {0.0f, 0.0f, 10.0f}, "2");
  EXPECT_EQ(panel->textOverlayList[3]->text(), "2");
  // The first text is now about 0.55 s old and has ended, while the burst is only 0.3 s old. A
  // lifetime outside that span would break the two checks below.
  engine.RunFor(0.3, kFrame);  // the first has ended, the burst floats on
  ASSERT_EQ(panel->textOverlayList[0]->text(), "");
  ASSERT_EQ(panel->textOverlayList[1]->text(), "2");
  TextOverlay(engine.presentationRandom(), {0.0f, 0.0f, 10.0f}, "3");
  EXPECT_EQ(panel->textOverlayList[0]->text(), "3");
  // Index 0 is taken again and 1 to 3 still float, so the lowest idle one is 4, and the pool has
  // no need to grow.
  TextOverlay(engine.presentationRandom(), {0.0f, 0.0f, 10.0f}, "4");
  EXPECT_EQ(panel->textOverlayList[4]->text(), "4");
  EXPECT_EQ(panel->textOverlayList.size(), 20u);
}

}  // namespace
}  // namespace vessar::test
