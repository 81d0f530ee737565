/*
 * Exercises the engine's lists of live components and the calls it makes to a backend during a
 * frame. Speaker declares a live list that LoudSpeaker shares, while Plain has none, and Ids turns
 * the list into numbers so that membership and order are compared together. The backend test has a
 * component and a backend write into one shared list of calls, which then shows how their phases
 * interleave.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Input.h"

using namespace vessar::platform;

namespace {

class Speaker : public Component {
  VESSAR_COMPONENT(Speaker)
  VESSAR_LIVE_LIST(Speaker)

 public:
  int id = 0;
};

// Listed with its base.
class LoudSpeaker final : public Speaker {
  VESSAR_COMPONENT(LoudSpeaker)
};

class Plain final : public Component {
  VESSAR_COMPONENT(Plain)
};

std::vector<int> Ids(const Engine& engine) {
  std::vector<int> ids;
  for (Speaker* s : engine.Live<Speaker>()) ids.push_back(s->id);
  return ids;
}

Speaker* MakeSpeaker(Engine& engine, int id) {
  Speaker* s = engine.CreateObject("S" + std::to_string(id))->Add<Speaker>();
  s->id = id;
  return s;
}

TEST(LiveListTest, KeepsCreationOrderWhateverTheActivationOrder) {
  Engine engine;
  std::vector<Speaker*> s;
  for (int i = 0; i < 4; ++i) s.push_back(MakeSpeaker(engine, i));
  EXPECT_EQ(Ids(engine), (std::vector<int>{0, 1, 2, 3}));

  // Two separate ways out of the list: speaker 0 leaves because its object is inactive, speaker 2
  // because the component itself is disabled.
  s[0]->object().SetActive(false);
  s[2]->SetEnabled(false);
  EXPECT_EQ(Ids(engine), (std::vector<int>{1, 3}));
  EXPECT_EQ(engine.Live<Speaker>().size(), 2u);

  // Back in its creation place, not at the end.
  s[2]->SetEnabled(true);
  s[0]->object().SetActive(true);
  EXPECT_EQ(Ids(engine), (std::vector<int>{0, 1, 2, 3}));
}

TEST(LiveListTest, HoldsSubclassesCopiesAndNothingDestroyed) {
  Engine engine;
  MakeSpeaker(engine, 1);
  SceneObject* loud = engine.CreateObject("Loud");
  loud->Add<LoudSpeaker>()->id = 2;
  loud->Add<Plain>();
  // The copy starts with the original's id of 2, so it gets its own number before the lists are
  // compared. Asking for Speaker finds the copied LoudSpeaker through its base.
  SceneObject* copy = engine.Instantiate(*loud);
  copy->Get<Speaker>()->id = 3;
  EXPECT_EQ(Ids(engine), (std::vector<int>{1, 2, 3}));

  // Destroying takes the speaker out of the list at once; the frame that follows releases it, and
  // both states must read the same.
  engine.Destroy(loud);
  EXPECT_EQ(Ids(engine), (std::vector<int>{1, 3}));
  engine.Frame(0.01f);  // released: the survivors keep their order and their marks
  EXPECT_EQ(Ids(engine), (std::vector<int>{1, 3}));
  copy->SetActive(false);
  EXPECT_EQ(Ids(engine), (std::vector<int>{1}));
  copy->SetActive(true);
  EXPECT_EQ(Ids(engine), (std::vector<int>{1, 3}));

  // A template is never live.
  SceneObject* templ = engine.CreateTemplate("T");
  templ->Add<Speaker>()->id = 9;
  EXPECT_EQ(Ids(engine), (std::vector<int>{1, 3}));
  EXPECT_EQ(templ->Get<Speaker>()->id, 9);
}

TEST(LiveListTest, AWalkMayCreateDeactivateAndDestroy) {
  Engine engine;
  std::vector<Speaker*> s;
  for (int i = 0; i < 3; ++i) s.push_back(MakeSpeaker(engine, i));
  std::vector<int> seen;
  // The list grows by thirty entries while it is being walked, so the walk must survive the growth
  // and still end with what was there at its start. Afterwards speaker 0 and ids 10 to 39 are
  // live, which makes 31.
  for (Speaker* speaker : engine.Live<Speaker>()) {
    seen.push_back(speaker->id);
    if (speaker->id == 0) {
      s[1]->object().SetActive(false);  // not visited
      engine.Destroy(&s[2]->object());  // not visited
      for (int i = 10; i < 40; ++i) MakeSpeaker(engine, i);  // grows the list: not visited
    }
  }
  EXPECT_EQ(seen, (std::vector<int>{0}));
  EXPECT_EQ(engine.Live<Speaker>().size(), 31u);
}

TEST(LiveListTest, GetFindsTheFirstListedComponentThatIsNotDestroyed) {
  Engine engine;
  SceneObject* o = engine.CreateObject("O");
  o->Add<Plain>();
  Speaker* first = o->Add<Speaker>();
  LoudSpeaker* second = o->Add<LoudSpeaker>();
  EXPECT_EQ(o->Get<Speaker>(), first);
  EXPECT_EQ(o->Get<LoudSpeaker>(), second);  // a subclass is told apart within the list
  std::vector<Speaker*> all;
  o->GetAll<Speaker>(all);
  EXPECT_EQ(all, (std::vector<Speaker*>{first, second}));

  // Until the next frame the destroyed component still awaits release, so the lookup has to pass
  // over it.
  engine.Destroy(first);
  EXPECT_EQ(o->Get<Speaker>(), second);
  engine.Frame(0.01f);
  EXPECT_EQ(o->Get<Speaker>(), second);
  Speaker* third = o->Add<Speaker>();
  // With the LoudSpeaker gone, the later plain Speaker answers for the base type but must not be
  // taken for the subclass.
  engine.Destroy(static_cast<Component*>(second));
  engine.Frame(0.01f);
  EXPECT_EQ(o->Get<Speaker>(), third);
  EXPECT_EQ(o->Get<LoudSpeaker>(), nullptr);
}

TEST(LiveListTest, AListOfATypeNeverCreatedIsEmpty) {
  Engine engine;
  EXPECT_TRUE(engine.Live<Speaker>().empty());
  EXPECT_EQ(engine.Live<Speaker>().begin(), engine.Live<Speaker>().end());
}

// The engine creates Ticker itself, so the list reaches it through this pointer. It must be set
// before a frame runs a Ticker, and is cleared because it points at a test's local.
std::vector<std::string>* gCalls = nullptr;

class Ticker final : public Component {
  VESSAR_COMPONENT(Ticker)

 public:
  void OnFrame() override {
    gCalls->push_back(engine().input().KeyPressed(Key::Escape) ? "frame:escape" : "frame");
  }
  void OnLateFrame() override { gCalls->push_back("late"); }
};

class RecordingBackend final : public Backend {
 public:
  explicit RecordingBackend(std::vector<std::string>& calls) : calls_(calls) {}
  void PollInput(Input& input) override {
    calls_.push_back("input");
    // Queued while input is polled, the key must already count as pressed in the same frame's
    // OnFrame.
    input.QueueKey(Key::Escape, true);
  }
  void Render(Engine& engine) override {
    calls_.push_back("render " + std::to_string(engine.Live<Speaker>().size()));
  }
  void Audio(Engine&) override { calls_.push_back("audio"); }

 private:
  std::vector<std::string>& calls_;
};

TEST(BackendTest, IsCalledAtItsPhasesOfTheFrame) {
  Engine engine;
  std::vector<std::string> calls;
  gCalls = &calls;
  engine.CreateObject("T")->Add<Ticker>();
  MakeSpeaker(engine, 1);
  engine.SetBackend(std::make_unique<RecordingBackend>(calls));
  engine.Frame(0.0f);  // no fixed step: the frame's own phases only
  EXPECT_EQ(calls, (std::vector<std::string>{"input", "frame:escape", "late", "render 1", "audio"}));

  // Headless again: the frame runs without one.
  engine.SetBackend(nullptr);
  calls.clear();
  // The earlier press is not reported a second time, hence plain "frame".
  engine.Frame(0.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"frame", "late"}));
  gCalls = nullptr;
}

}  // namespace
