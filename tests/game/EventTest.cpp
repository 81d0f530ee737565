#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Event.h"
#include "core/Vessar.h"

using namespace vessar;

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
  Vessar::OnEnableSpawn();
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

TEST(EventTest, HubEventsCarryTheirPayload) {
  std::vector<int> changes;
  const auto token = Vessar::onResourceE.Subscribe([&](const std::vector<int>& c) { changes = c; });
  Vessar::OnResource({5, -3});
  Vessar::onResourceE.Unsubscribe(token);
  Vessar::OnResource({1});
  EXPECT_EQ(changes, (std::vector<int>{5, -3}));

  std::string message;
  const auto msgToken = Vessar::onGameMessageE.Subscribe([&](const std::string& m) { message = m; });
  Vessar::OnGameMessage("No available weapon");
  Vessar::onGameMessageE.Unsubscribe(msgToken);
  EXPECT_EQ(message, "No available weapon");
}

}  // namespace
