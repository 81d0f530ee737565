/*
 * Raises two hub events and checks that each subscriber receives the payload unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Vessar.h"
#include "platform/Engine.h"

using namespace vessar;

namespace {

TEST(HubEventTest, HubEventsCarryTheirPayload) {
  vessar::platform::Engine engine;  // the events are its game context's
  std::vector<int> changes;
  const auto token = Vessar::onResourceE().Subscribe([&](const std::vector<int>& c) { changes = c; });
  Vessar::OnResource({5, -3});
  Vessar::onResourceE().Unsubscribe(token);
  // Raised after the unsubscribe, so changes must still hold {5, -3}; a handler left in place
  // would overwrite it with {1}.
  Vessar::OnResource({1});
  EXPECT_EQ(changes, (std::vector<int>{5, -3}));

  std::string message;
  const auto msgToken = Vessar::onGameMessageE().Subscribe([&](const std::string& m) { message = m; });
  Vessar::OnGameMessage("No available weapon");
  Vessar::onGameMessageE().Unsubscribe(msgToken);
  EXPECT_EQ(message, "No available weapon");
}

}  // namespace
