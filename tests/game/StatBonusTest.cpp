// The bonus formula that units and first-person weapons share.
#include <gtest/gtest.h>

#include "core/StatBonus.h"

namespace vessar {
namespace {

TEST(StatBonusTest, TermsRaiseAValueInTheOrderGiven) {
  struct Case {
    const char* name;
    float got;
    float expected;
  };
  const Case cases[] = {
      {"no term keeps the value", Scaled(4.0f), 4.0f},
      {"terms add up", Scaled(10.0f, 0.5f, 0.25f), 17.5f},
      {"a lowering term counts negative", Scaled(2.0f, -0.25f), 1.5f},
      // 1 + 1e8 rounds to 1e8: summed left to right the 1 is lost, as the game's runs expect.
      {"the sum is taken left to right", Scaled(2.0f, 1e8f, -1e8f, 0.5f), 1.0f},
      {"chances add", Raised(0.5f, 0.25f, -0.5f), 0.25f},
      {"damage never below zero", ScaledAtLeastZero(6.0f, -3.0f), 0.0f},
      {"damage above zero kept", ScaledAtLeastZero(6.0f, 0.5f), 9.0f},
      {"cooldown floor", ScaledCooldown(1.0f, -0.7f, -0.6f), kShortestCooldown},
      {"cooldown above the floor kept", ScaledCooldown(1.0f, -0.25f), 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.expected);
  }
}

}  // namespace
}  // namespace vessar
