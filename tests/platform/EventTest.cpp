// The event: order, changes while publishing, removal by token at any size, and subscribers
// that are destroyed while subscribed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Event.h"

using namespace vessar::platform;

namespace {

struct Listener {
  std::vector<std::string>* log;
  std::string name;
  void OnLife(int value) { log->push_back(name + std::to_string(value)); }
};

std::vector<std::string> gCalls;
void FreeHandler(int value) { gCalls.push_back("free" + std::to_string(value)); }

TEST(EventTest, PublishWithoutSubscribersDoesNothing) {
  Event<void(int)> e;
  e.Publish(3);
  EXPECT_EQ(e.Count(), 0u);
}

TEST(EventTest, DoubleSubscriptionIsCalledTwiceAndRemovedOneAtATime) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  Event<void(int)> e;
  e.Subscribe(&a, &Listener::OnLife);
  e.Subscribe(&b, &Listener::OnLife);
  e.Subscribe(&a, &Listener::OnLife);
  e.Publish(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a1"}));

  log.clear();
  EXPECT_TRUE(e.Unsubscribe(&a, &Listener::OnLife));  // the most recent equal one goes
  e.Publish(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2"}));

  EXPECT_TRUE(e.Unsubscribe(&a, &Listener::OnLife));
  EXPECT_FALSE(e.Unsubscribe(&a, &Listener::OnLife));  // absent: nothing
  gCalls.clear();
  e.Subscribe(&FreeHandler);
  e.Publish(3);
  EXPECT_TRUE(e.Unsubscribe(&FreeHandler));
  EXPECT_EQ(gCalls, (std::vector<std::string>{"free3"}));
  EXPECT_EQ(e.Count(), 1u);
}

TEST(EventTest, ChangesDuringPublishApplyFromTheNextOne) {
  Event<void()> e;
  std::vector<std::string> log;
  Event<void()>::Token second = 0, added = 0;
  e.Subscribe([&] {
    log.push_back("first");
    e.Unsubscribe(second);
    if (!added) added = e.Subscribe([&] { log.push_back("added"); });
  });
  second = e.Subscribe([&] { log.push_back("second"); });
  e.Publish();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  log.clear();
  e.Publish();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

// Removing by token leaves gaps that are closed later; whatever the pattern of removals and
// additions, the survivors are called in the order they subscribed, and every token still
// names its own handler after the gaps are closed.
TEST(EventTest, RemovalByTokenKeepsSubscriptionOrder) {
  struct Case {
    const char* name;
    int subscribers;
    int removeEvery;  // removes subscribers i with i % removeEvery == offset
    int offset;
  };
  const Case cases[] = {
      {"one of two", 2, 2, 0}, {"every other", 20, 2, 1}, {"two of three", 30, 3, 1},
      {"all but the last", 9, 1, 0}, {"the first of many", 1000, 1000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Event<void()> e;
    std::vector<int> log;
    std::vector<Event<void()>::Token> tokens;
    for (int i = 0; i < c.subscribers; ++i) tokens.push_back(e.Subscribe([&log, i] { log.push_back(i); }));
    std::vector<int> expected;
    for (int i = 0; i < c.subscribers; ++i) {
      const bool remove = i % c.removeEvery == c.offset && !(c.removeEvery == 1 && i == c.subscribers - 1);
      if (remove) {
        EXPECT_TRUE(e.Unsubscribe(tokens[static_cast<std::size_t>(i)]));
      } else {
        expected.push_back(i);
      }
    }
    // Added after the removals: they come last, in their own order.
    e.Subscribe([&log] { log.push_back(-1); });
    e.Subscribe([&log] { log.push_back(-2); });
    expected.push_back(-1);
    expected.push_back(-2);
    e.Publish();
    EXPECT_EQ(log, expected);
    EXPECT_EQ(e.Count(), expected.size());

    // Each surviving token still removes exactly its own handler.
    if (expected.size() > 2) {
      const int victim = expected.front();
      EXPECT_TRUE(e.Unsubscribe(tokens[static_cast<std::size_t>(victim)]));
      EXPECT_FALSE(e.Unsubscribe(tokens[static_cast<std::size_t>(victim)]));
      log.clear();
      e.Publish();
      expected.erase(expected.begin());
      EXPECT_EQ(log, expected);
    }
  }
}

TEST(EventTest, AnOldTokenNeverRemovesTheHandlerThatReusedItsPlace) {
  Event<void()> e;
  int first = 0, second = 0;
  const auto old = e.Subscribe([&] { ++first; });
  EXPECT_TRUE(e.Unsubscribe(old));
  e.Subscribe([&] { ++second; });
  EXPECT_FALSE(e.Unsubscribe(old));
  EXPECT_FALSE(e.Unsubscribe(Event<void()>::Token{0}));
  e.Publish();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

// Thousands come and go in a scrambled order, as creeps leave play; the survivors keep their
// order through every closing of gaps.
TEST(EventTest, ManySubscribersLeavingInAnyOrder) {
  Event<void()> e;
  std::vector<int> log;
  constexpr int kCount = 5000;
  std::vector<Event<void()>::Token> tokens;
  for (int i = 0; i < kCount; ++i) tokens.push_back(e.Subscribe([&log, i] { log.push_back(i); }));
  std::vector<bool> gone(kCount, false);
  for (int k = 0; k < kCount - 10; ++k) {
    const int i = static_cast<int>((static_cast<long long>(k) * 7919) % kCount);  // 7919 is prime
    EXPECT_TRUE(e.Unsubscribe(tokens[static_cast<std::size_t>(i)]));
    gone[static_cast<std::size_t>(i)] = true;
  }
  std::vector<int> expected;
  for (int i = 0; i < kCount; ++i)
    if (!gone[static_cast<std::size_t>(i)]) expected.push_back(i);
  e.Publish();
  EXPECT_EQ(log, expected);
  EXPECT_EQ(e.Count(), 10u);
}

TEST(EventTest, AHandlerMayUnsubscribeItselfWhileItRuns) {
  Event<void()> e;
  int calls = 0;
  Event<void()>::Token self = 0;
  // The lambda owns a string: under AddressSanitizer this shows that the callable stays alive
  // until its call returns.
  self = e.Subscribe([&, text = std::string(64, 'x')] {
    e.Unsubscribe(self);
    calls += static_cast<int>(text.size() / 64);
  });
  e.Publish();
  e.Publish();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(e.Empty());
}

TEST(EventTest, ANestedPublicationSeesTheChangesMadeBeforeIt) {
  Event<void(int)> e;
  std::vector<std::string> log;
  Event<void(int)>::Token second = 0;
  e.Subscribe([&](int depth) {
    log.push_back("first" + std::to_string(depth));
    if (depth == 0) {
      e.Unsubscribe(second);
      e.Publish(1);  // begun after the removal: second is not called by it
    }
  });
  second = e.Subscribe([&](int depth) { log.push_back("second" + std::to_string(depth)); });
  e.Publish(0);
  EXPECT_EQ(log, (std::vector<std::string>{"first0", "first1", "second0"}));
}

class Hearer final : public Component {
  VESSAR_COMPONENT(Hearer)

 public:
  static inline Event<void(int)> said;
  static inline std::vector<int>* heard = nullptr;

  bool listen = true;     // with Listen on activation
  bool subscribe = false;  // with a plain Subscribe that it never undoes

  void OnActivate() override {
    if (listen) Listen(said, &Hearer::OnSaid);
    if (subscribe) said.Subscribe(this, &Hearer::OnSaid);
  }
  void OnSaid(int value) {
    if (heard) heard->push_back(value * 100 + id);
  }
  int id = 0;
};

class ListenTest : public ::testing::Test {
 protected:
  ListenTest() { Hearer::heard = &heard; }
  ~ListenTest() override {
    Hearer::heard = nullptr;
    Hearer::said.Clear();
  }
  Hearer* Make(int id, bool listen, bool subscribe) {
    SceneObject* o = engine.CreateTemplate("hearer");
    auto* h = o->Add<Hearer>();
    h->id = id;
    h->listen = listen;
    h->subscribe = subscribe;
    return engine.Instantiate(*o)->Get<Hearer>();
  }
  std::vector<int> heard;
  Engine engine;
};

TEST_F(ListenTest, ListeningEndsAtDeactivationAndStartsAgainOnActivation) {
  Hearer* a = Make(1, true, false);
  Make(2, true, false);
  Hearer::said.Publish(1);
  a->object().SetActive(false);
  Hearer::said.Publish(2);
  a->object().SetActive(true);  // listens again, after the other one
  Hearer::said.Publish(3);
  a->SetEnabled(false);
  Hearer::said.Publish(4);
  EXPECT_EQ(heard, (std::vector<int>{101, 102, 202, 302, 301, 402}));
  EXPECT_EQ(Hearer::said.Count(), 1u);
}

// A subscriber destroyed and released while subscribed: the listening one is unsubscribed by
// the engine, the one that forgot to unsubscribe is recognised as gone. Neither is called, and
// AddressSanitizer sees no access to the released memory.
TEST_F(ListenTest, PublishingAfterTheSubscriberIsDestroyedCallsNobody) {
  struct Case {
    const char* name;
    bool listen, subscribe;
  };
  for (const Case c : {Case{"listening", true, false}, Case{"subscribed and forgotten", false, true},
                       Case{"both", true, true}}) {
    SCOPED_TRACE(c.name);
    heard.clear();
    Hearer* h = Make(7, c.listen, c.subscribe);
    Hearer::said.Publish(1);
    engine.Destroy(&h->object());
    Hearer::said.Publish(2);  // destroyed, memory still there
    engine.Frame(1.0f / 60.0f);  // memory released
    Hearer::said.Publish(3);
    const std::vector<int> once = c.listen && c.subscribe ? std::vector<int>{107, 107} : std::vector<int>{107};
    EXPECT_EQ(heard, once);
    EXPECT_TRUE(Hearer::said.Empty());
  }
}

TEST_F(ListenTest, DestroyingTheEngineEndsEveryListen) {
  {
    Engine other;
    SceneObject* o = other.CreateObject("hearer");
    o->Add<Hearer>()->id = 3;
    Hearer::said.Publish(1);
  }
  Hearer::said.Publish(2);
  EXPECT_EQ(heard, (std::vector<int>{103}));
  EXPECT_TRUE(Hearer::said.Empty());
}

}  // namespace
