/*
 * Checks the static Vessar helpers against live engines: range queries over units, layer numbers,
 * touch state by finger and the one-time loading of databases. The range tests place units and
 * query them without running a frame, while the touch test queues events and reads them after
 * Frame. The database tests supply JSON through in-memory files, which must be in place before
 * InitDB reads them. Those files are static state that outlives an engine, so the fixture clears
 * them after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/DamageTable.h"
#include "core/Vessar.h"
#include "fps/FPSWeaponDB.h"
#include "game/GameComponents.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Resources.h"
#include "platform/SphereCollider.h"
#include "units/TowerDB.h"
#include "units/Unit.h"

using namespace vessar;
using platform::Vec3;

namespace {

class UnitInRangeTest : public ::testing::Test {
 protected:
  // Range is judged by pos, the unit's centre; the collider radius only decides whether the
  // physics query touches it.
  Unit* Place(const Vec3& pos, float colliderRadius = 0.5f, int layer = Vessar::GetLayerCreep()) {
    platform::SceneObject* object = engine.CreateObject("Creep");
    object->SetLayer(layer);
    object->transform().SetPosition(pos);
    object->Add<platform::SphereCollider>()->SetRadius(colliderRadius);
    auto* unit = object->Add<Unit>();
    unit->levels.stats = {UnitStat{}};
    return unit;
  }
  // Layer 31 is the top bit of the 32-bit mask, hence the unsigned 1u: a signed 1 would be shifted
  // into the sign bit.
  static constexpr std::uint32_t kCreeps = 1u << Vessar::GetLayerCreep();
  platform::Engine engine;
};

// The maximum range includes its boundary and a positive minimum excludes it: the unit at 6 counts
// for range 6 but drops out once the minimum is 6 as well.
TEST_F(UnitInRangeTest, RangeMinRangeAndDestroyedUnits) {
  Unit* near = Place({1, 0, 0});
  Unit* mid = Place({4, 0, 0});
  Unit* edge = Place({6, 0, 0});
  // The sphere spans 5.8 to 6.8 on x, so it overlaps a range of 6 although the unit stands at 6.3.
  Place({6.3f, 0, 0});                      // collider reaches in, centre outside
  Place({2, 0, 0}, 0.5f, Vessar::GetLayerTower());  // other layer
  Unit* dead = Place({3, 0, 0});
  // Only the flag is set. The object and its collider remain, so the query itself has to skip the
  // unit.
  dead->destroyed = true;

  EXPECT_EQ(Vessar::GetUnitInRange({0, 0, 0}, 6.0f, kCreeps), (std::vector<Unit*>{near, mid, edge}));
  EXPECT_EQ(Vessar::GetUnitInRange({0, 0, 0}, 6.0f, 0.0f, kCreeps).size(), 3u);
  // near stands at exactly 1, so a minimum of 1 leaves it out.
  EXPECT_EQ(Vessar::GetUnitInRange({0, 0, 0}, 6.0f, 1.0f, kCreeps), (std::vector<Unit*>{mid, edge}));
  EXPECT_TRUE(Vessar::GetUnitInRange({0, 0, 0}, 6.0f, 6.0f, kCreeps).empty());
}

// Units come in the order of their colliders' registration, not by distance; a unit with two
// colliders comes twice; a kept list is refilled with the same result.
TEST_F(UnitInRangeTest, OrderFollowsCollidersAndRepeatsUnitsWithSeveral) {
  Unit* far = Place({5, 0, 0});
  Unit* twice = Place({0, 0, 3});
  // Added before near is placed, so both entries for this unit come between far and near.
  twice->object().Add<platform::SphereCollider>()->SetRadius(0.2f);
  Unit* near = Place({-1, 0, 0});
  Place({0, 0, 9});  // out of range: must not be left over in the kept list

  const std::vector<Unit*> expected{far, twice, twice, near};
  EXPECT_EQ(Vessar::GetUnitInRange({0, 0, 0}, 6.0f, kCreeps), expected);
  std::vector<Unit*> kept;
  // The unit sits at the very centre, distance 0, and still counts: a minimum of 0 excludes
  // nothing, unlike a positive one.
  Vessar::GetUnitInRange({0, 0, 9}, 1.0f, 0.0f, kCreeps, kept);
  EXPECT_EQ(kept.size(), 1u);
  Vessar::GetUnitInRange({0, 0, 0}, 6.0f, 0.0f, kCreeps, kept);
  EXPECT_EQ(kept, expected);
  // Distances are 5, 3 and 1, so a minimum of 2 drops near and keeps both entries of the unit at
  // 3.
  Vessar::GetUnitInRange({0, 0, 0}, 6.0f, 2.0f, kCreeps, kept);
  EXPECT_EQ(kept, (std::vector<Unit*>{far, twice, twice}));
}

// No engine exists here, so the layer getters must work without one. The numbers have to stay
// below 32 to fit a mask bit.
TEST(VessarTest, LayersAndMasks) {
  EXPECT_EQ(Vessar::GetLayerCreep(), 31);
  EXPECT_EQ(Vessar::GetLayerCreepF(), 30);
  EXPECT_EQ(Vessar::GetLayerTower(), 29);
  EXPECT_EQ(Vessar::GetLayerShootObject(), 28);
  EXPECT_EQ(Vessar::GetLayerPlatform(), 27);
  EXPECT_EQ(Vessar::GetLayerTerrain(), 26);
  EXPECT_EQ(Vessar::GetLayerUI(), 5);
}

TEST(VessarTest, TouchesByFingerId) {
  platform::Engine engine;
  // With no such touch the position is a fixed point with negative y, not an error.
  EXPECT_EQ(Vessar::GetTouchPosition(0), Vec3(0, -50, 0));
  engine.input().QueueTouch(0, platform::TouchEvent::Down, {100, 200});
  engine.input().QueueTouch(1, platform::TouchEvent::Down, {5, 5});
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(Vessar::GetTouchPosition(0), Vec3(100, 200, 0));
  EXPECT_TRUE(Vessar::IsTouchStarting(0));
  EXPECT_FALSE(Vessar::IsTouchEnding(0));
  engine.input().QueueTouch(0, platform::TouchEvent::Up, {100, 200});
  engine.input().QueueTouch(1, platform::TouchEvent::Cancel, {5, 5});
  engine.Frame(1.0f / 60.0f);
  // Starting holds for the frame that took in the Down event; one frame later it is over and
  // Ending is true instead.
  EXPECT_FALSE(Vessar::IsTouchStarting(0));
  EXPECT_TRUE(Vessar::IsTouchEnding(0));
  EXPECT_FALSE(Vessar::IsTouchEnding(1));  // a cancelled touch does not end
  EXPECT_FALSE(Vessar::IsTouchStarting(7));
}

class DatabaseTest : public ::testing::Test {
 protected:
  // Component types are registered first, because the JSON names them by type string when it is
  // loaded.
  DatabaseTest() {
    platform::RegisterEngineComponents();
    RegisterGameComponents();
    auto tower = [](int id, const char* name) {
      return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "Unit", "fields": {"prefabID": )" +
             std::to_string(id) + "}}]}";
    };
    platform::Resources::SetMemoryFile("Towers/Cannon", tower(3, "Cannon"));
    platform::Resources::SetMemoryFile("Towers/Mortar", tower(3, "Mortar"));
    platform::Resources::SetMemoryFile("Towers/Laser", tower(7, "Laser"));
    // Id 3 appears twice and one slot is null, which sets up the duplicate and gap cases for the
    // lookups.
    SetTowerDB(R"(["@Towers/Cannon", null, "@Towers/Mortar", "@Towers/Laser"])");
    platform::Resources::SetMemoryFile(
        "DB_Vessar/FPSWeaponDB", R"({"components": [{"type": "FPSWeaponDB", "fields": {"weaponList": []}}]})");
  }
  // The list is spliced in as raw text, so it must be a valid JSON array. A second call replaces
  // the file but not a database already loaded.
  static void SetTowerDB(const std::string& list) {
    platform::Resources::SetMemoryFile(
        "DB_Vessar/TowerDB", R"({"components": [{"type": "TowerDB", "fields": {"towerList": )" + list + "}}]}");
  }
  ~DatabaseTest() override { platform::Resources::ClearMemoryFiles(); }
  platform::Engine engine;
};

TEST_F(DatabaseTest, LoadedOnceLookedUpByIdAndCopiedShallow) {
  Vessar::InitDB(TowerDB::Load, FPSWeaponDB::Load);
  EXPECT_TRUE(GameContext::Of(engine).databasesLoaded);
  // The null slot is kept and counted: Cannon, null, Mortar, Laser. Lookups must step over it to
  // reach id 7.
  ASSERT_EQ(Vessar::GetTowerDBList().size(), 4u);
  EXPECT_EQ(TowerDB::GetDBTower(3)->name, "Cannon");  // the first of two with that id
  EXPECT_EQ(TowerDB::GetDBTower(7)->name, "Laser");
  EXPECT_EQ(TowerDB::GetDBTower(9), nullptr);
  EXPECT_EQ(FPSWeaponDB::GetDBFpsWeapon(0), nullptr);
  EXPECT_TRUE(Vessar::GetAbilityDBList().empty());

  // auto makes a separate vector, so clearing it must leave the database's own list at 4.
  auto copy = Vessar::GetTowerDBList();
  copy.clear();
  EXPECT_EQ(Vessar::GetTowerDBList().size(), 4u);

  // A later level keeps what the first loaded.
  SetTowerDB(R"(["@Towers/Laser"])");
  // The file now lists a single tower, so a size of 4 rather than 1 shows that the second call did
  // not read it again.
  Vessar::InitDB(TowerDB::Load, FPSWeaponDB::Load);
  EXPECT_EQ(Vessar::GetTowerDBList().size(), 4u);
}

// Multipliers that would make an attack heal are bad content: the author hears of each one, by
// file and field, when the database is loaded (attacks count them as no damage).
TEST_F(DatabaseTest, NegativeMultipliersAreWarnedAtLoad) {
  // The bad value is in the second stats entry, which the warning reports as stats/1 because
  // indices count from zero.
  platform::Resources::SetMemoryFile("Towers/Healer", R"({"name": "Healer", "components": [{"type": "Unit",
    "fields": {"prefabID": 9, "stats": [{}, {"crit": {"chance": 0.5, "dmgMultiplier": -2}}]}}]})");
  SetTowerDB(R"(["@Towers/Cannon", "@Towers/Healer"])");
  platform::Resources::SetMemoryFile("DB_Vessar/DamageTableDB", R"({"components": [{"type": "DamageTableDB",
    "fields": {"armorTypeList": [{"modifiers": [1, 0.5]}, {"modifiers": [1, -0.5]}],
               "damageTypeList": [{}, {}]}}]})");
  // The capture has to exist before the loads below, since the warnings are logged while they run.
  platform::LogCapture log;
  Vessar::InitDB(TowerDB::Load, FPSWeaponDB::Load);
  DamageTable::LoadDamageTable();
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning,
                           "Towers/Healer.json: Unit stats/1/crit/dmgMultiplier is -2: a critical hit would heal, "
                           "so it deals no damage"));
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning,
                           "DB_Vessar/DamageTableDB.json: DamageTableDB armorTypeList/1/modifiers/1 is -0.5: an "
                           "attack would heal, so it deals no damage"));
  EXPECT_EQ(log.lines().size(), 2u);  // nothing about the sound entries
  // The fixture clears only the memory files, so the damage table's lists are emptied by hand.
  DamageTable::GetAllArmorType().clear();
  DamageTable::GetAllDamageType().clear();
}

}  // namespace
