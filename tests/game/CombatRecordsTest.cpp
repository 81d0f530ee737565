/*
 * Checks the combat value records and the damage table through small literal cases. The first
 * fixture scripts the random source, so a chance test has a known result and the count of queued
 * draws shows whether a draw was taken. The second fixture fills armour and damage tables that
 * belong to an engine's context, so an engine must exist before they are touched. The last test
 * replaces the hand-filled tables with ones loaded from JSON by a component.
 */
#include <gtest/gtest.h>

#include "core/DamageTable.h"
#include "core/Dot.h"
#include "core/InstantKill.h"
#include "core/Slow.h"
#include "core/Stun.h"
#include "core/UnitStat.h"
#include "core/VessarItem.h"
#include "game/GameComponents.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"

using namespace vessar;

namespace {

class CombatRecordsTest : public ::testing::Test {
 protected:
  platform::Random random;
};

TEST_F(CombatRecordsTest, StunAndInstantKillDrawOnlyWhenTheyCouldApply) {
  random.QueueDraws({0.0f});
  EXPECT_FALSE(Stun(1.0f, 0.0f).IsApplicable(random));  // no duration: no draw
  EXPECT_EQ(random.QueuedDraws(), 1u);
  EXPECT_TRUE(Stun(0.5f, 2.0f).IsApplicable(random));
  EXPECT_EQ(random.QueuedDraws(), 0u);
  random.QueueDraws({0.5f});
  EXPECT_FALSE(Stun(0.5f, 2.0f).IsApplicable(random));  // a draw equal to the chance fails

  // 30 of 100 is exactly the 0.3 threshold, so the limit is inclusive, and a draw of 0.99 is still
  // below chance 1.
  random.QueueDraws({0.99f});
  EXPECT_TRUE(InstantKill(1.0f, 0.3f).IsApplicable(30.0f, 100.0f, random));
  // At 0.3 of full health the 0.29 threshold already rules the kill out, so the queued draw stays
  // unused.
  random.QueueDraws({0.0f});
  EXPECT_FALSE(InstantKill(1.0f, 0.29f).IsApplicable(30.0f, 100.0f, random));
  EXPECT_EQ(random.QueuedDraws(), 1u);
  // The unused 0 has to go first, or the next case would draw it instead of 1 and succeed.
  random.ClearQueuedDraws();
  random.QueueDraws({1.0f});
  EXPECT_FALSE(InstantKill(1.0f, 1.0f).IsApplicable(1.0f, 1.0f, random));  // chance 1 fails on a draw of exactly 1
}

TEST_F(CombatRecordsTest, ValidityAndTotals) {
  EXPECT_FALSE(Slow(0.0f, 5.0f).IsValid());
  EXPECT_TRUE(Slow(0.3f, 5.0f).IsValid());
  EXPECT_FALSE(Stun(0.0f, 1.0f).IsValid());
  EXPECT_FALSE(InstantKill(1.0f, 0.0f).IsValid());
  EXPECT_FLOAT_EQ(Dot(3.0f, 1.0f, 5.0f).GetTotalDamage(), 15.0f);
  // 2.5 / 1 * 4 = 10; rounding 2.5 to 2 or 3 ticks would give 8 or 12.
  EXPECT_FLOAT_EQ(Dot(2.5f, 1.0f, 4.0f).GetTotalDamage(), 10.0f);  // not whole ticks
}

TEST_F(CombatRecordsTest, CloneOfAStatBlockIsIndependent) {
  UnitStat source;
  source.cost = {10, 5};
  source.stun = Stun(0.5f, 2.0f);
  source.slow.effectID = 7;
  UnitStat copy = source.Clone();
  copy.cost.push_back(3);
  copy.stun.duration = 9.0f;
  EXPECT_EQ(source.cost.size(), 2u);
  EXPECT_FLOAT_EQ(source.stun.duration, 2.0f);
  EXPECT_EQ(copy.slow.effectID, 7);
  // Neither field was set on the source, so these are a new UnitStat's defaults arriving through
  // the clone.
  EXPECT_FLOAT_EQ(copy.damageMin, 5.0f);
  EXPECT_FLOAT_EQ(copy.effectDuration, 1.5f);
}

TEST_F(CombatRecordsTest, ResourcesMatchOnIdNameAndIcon) {
  Rsc a;
  a.ID = 1;
  a.name = "Gold";
  a.icon.path = "gold.png";
  Rsc b = a.Clone();
  b.value = 40;  // the amount held does not matter
  EXPECT_TRUE(a.IsMatch(b));
  b.icon.path = "coin.png";
  EXPECT_FALSE(a.IsMatch(b));
}

class DamageTableTest : public ::testing::Test {
 protected:
  // Rows are armour types and modifier positions are damage ids. The short list has one entry for
  // three damage types, which gives the lookups a gap to fall into.
  void SetUp() override {
    ArmorType light;
    light.modifiers = {1.0f, 1.5f, 0.5f};
    ArmorType shortList;
    shortList.modifiers = {2.0f};
    DamageTable::GetAllArmorType() = {ArmorType{}, light, shortList};
    DamageTable::GetAllDamageType() = {DamageType{}, DamageType{}, DamageType{}};
    DamageTable::GetAllArmorType()[0].modifiers = {1.0f, 1.0f, 1.0f};
  }
  // Runs while the engine member is still alive, so the accessors still have a context to reach.
  void TearDown() override {
    DamageTable::GetAllArmorType().clear();
    DamageTable::GetAllDamageType().clear();
  }
  platform::Engine engine;  // the tables are its game context's
};

TEST_F(DamageTableTest, ModifierLookups) {
  struct Case {
    int armor, damage;
    float factor;
  } cases[] = {
      {1, 2, 0.5f}, {1, 1, 1.5f}, {-3, -1, 1.0f},  // negative ids count as 0
      {-1, 2, 1.0f},                                // armour 0
      {5, 2, 1.0f}, {1, 3, 1.0f},                   // outside the tables
      {2, 0, 2.0f}, {2, 2, 1.0f},                   // past the end of a short modifier list
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(DamageTable::GetModifier(c.armor, c.damage), c.factor) << c.armor << "," << c.damage;
  // With no armour types left, even a pair that gave 0.5 above falls back to the neutral factor 1.
  DamageTable::GetAllArmorType().clear();
  EXPECT_FLOAT_EQ(DamageTable::GetModifier(1, 2), 1.0f);
}

TEST_F(DamageTableTest, InfoOutsideTheListsIsReported) {
  platform::LogCapture log;
  EXPECT_NE(DamageTable::GetArmorTypeInfo(2), nullptr);
  EXPECT_EQ(DamageTable::GetArmorTypeInfo(3), nullptr);
  EXPECT_TRUE(log.Contains("ArmorType requested does not exist"));
  // Unlike GetModifier, this lookup does not treat a negative id as 0: it logs and returns null.
  EXPECT_EQ(DamageTable::GetDamageTypeInfo(-1), nullptr);
  EXPECT_TRUE(log.Contains("DamageType requested does not exist"));
}

TEST_F(DamageTableTest, LevelComponentLoadsTheDatabase) {
  platform::RegisterEngineComponents();
  RegisterGameComponents();
  platform::Resources::SetMemoryFile("DB_Vessar/DamageTableDB", R"({
    "name": "DamageTableDB",
    "components": [{"type": "DamageTableDB", "fields": {
      "armorTypeList": [{"ID": 0, "name": "Plate", "modifiers": [0.25, 3]}],
      "damageTypeList": [{"name": "Pierce"}, {"name": "Fire"}]}}]})");
  {
    platform::Engine level;  // bound from here on: the table loads into its context
    level.CreateObject("Table")->Add<DamageTable>();
    // SetUp left three armour types in the fixture's engine, so a size of 1 shows the lookup now
    // reads the new engine's table.
    ASSERT_EQ(DamageTable::GetAllArmorType().size(), 1u);
    EXPECT_EQ(DamageTable::GetAllDamageType()[1].name, "Fire");
    EXPECT_FLOAT_EQ(DamageTable::GetModifier(0, 1), 3.0f);
  }
  platform::Resources::ClearMemoryFiles();
}

}  // namespace
