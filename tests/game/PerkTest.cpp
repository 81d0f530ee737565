// Perks: the records' availability and purchase rules, the bonuses that bought perks add up to,
// unlocks that reach their managers once, and research kept in the store between levels.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "PerkFixture.h"
#include "abilities/AbilityManager.h"
#include "core/Vessar.h"
#include "perks/Perk.h"
#include "perks/PerkManager.h"
#include "perks/PerkProgress.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "units/UnitTower.h"
#include "waves/SpawnManager.h"

namespace vessar::test {
namespace {

using platform::KeyValueStore;
using platform::LogCapture;
using platform::MemoryKeyValueStore;

// Perks priced in both resources (the level starts with 5 gold and 7 crystal).
const char* kTree = R"([
  {"ID": 4, "name": "Plating", "type": "Tower", "cost": [1, 1], "HP": 0.1},
  {"ID": 7, "name": "Optics", "type": "TowerSpecific", "cost": [1, 0], "itemIDList": [3], "stats": {"range": 0.2}},
  {"ID": 9, "name": "Cells", "type": "EnergyIncreaseCap", "cost": [0, 2], "value": 25, "prereq": [4, 7, 99]},
  {"ID": 11, "name": "Drop", "type": "GainRsc", "repeatable": true, "cost": [1, 0], "valueRscList": [3, 1]},
  {"ID": 12, "name": "Late", "type": "LifeRegen", "minLevel": 3, "minWave": 5, "minPerkPoint": 2, "value": 0.5},
  {"ID": 13, "name": "Dear", "type": "LifeCap", "cost": [0, 50], "value": 4}
])";

// The database setters run before MakePerkLevel in these tests, since the managers initialise
// while the level comes up. SetUp leaves both databases as empty lists.
class PerkTest : public PerkFixture {};

TEST_F(PerkTest, WithoutAPerkManagerEveryQueryIsNeutral) {
  // With no manager on the level object the fixture's `perks` is null too, so the test goes
  // through the static calls, which have to cope with the missing instance themselves.
  MakePerkLevel({.perks = false});
  EXPECT_FALSE(PerkManager::IsOn());
  EXPECT_EQ(PerkManager::GetPerkPoint(), 0);
  EXPECT_EQ(PerkManager::GetPerk(4), nullptr);
  EXPECT_FALSE(PerkManager::IsPerkPurchased(4));
  EXPECT_EQ(PerkManager::PurchasePerk(4), "PerkID doesnt correspond to any perk in the list");
  // The availability text carries the asked-for ID after three spaces, while the purchase text for
  // the same unknown ID ends without it. Both are compared whole, so the spacing counts.
  EXPECT_EQ(PerkManager::IsPerkAvailable(4), "PerkID doesnt correspond to any perk in the list   4");
  EXPECT_TRUE(PerkManager::GetUnlockedTowerList().empty());
  EXPECT_TRUE(PerkManager::GetUnlockedAbilityList().empty());
  EXPECT_TRUE(PerkManager::GetUnlockedWeaponList().empty());
  EXPECT_TRUE(PerkManager::GetRscGain().empty());
  EXPECT_EQ(PerkManager::GetLifeCapModifier(), 0);
  EXPECT_FLOAT_EQ(PerkManager::GetTowerHP(3), 0.0f);
  EXPECT_FLOAT_EQ(PerkManager::GetFPSWeaponDamage(3), 0.0f);
  EXPECT_FLOAT_EQ(PerkManager::GetAbilityCost(3), 0.0f);
  const Slow slow(0.4f, 2.0f);
  // A bonus of zero has to give back an equal Slow, so callers can pass their effects through
  // whether or not the level has perks.
  EXPECT_EQ(PerkManager::ModifySlowWithPerkBonus(slow, 3, 2), slow);
}

// The Part's sums: specific perks of one item add to the global perk's value; an ability's
// cost, cooldown and radius are set by the latest perk, its effect values add up.
TEST_F(PerkTest, BonusesAddTheGlobalModifierToTheItemsOwn) {
  // Tower 3 is named by perks 0 and 1, tower 5 by perk 1 alone, and tower 4 by neither, so the
  // three show a double, a single and no specific bonus on top of global perk 2.
  SetPerks(R"([
    {"ID": 0, "type": "TowerSpecific", "itemIDList": [3], "HP": 0.2, "stats": {"damageMin": 0.1, "stun": {"chance": 0.1}}},
    {"ID": 1, "type": "TowerSpecific", "itemIDList": [3, 5], "HP": 0.2, "stats": {"damageMin": 0.1}},
    {"ID": 2, "type": "Tower", "HP": 0.1, "stats": {"cooldown": 0.1, "crit": {"chance": 0.05}}},
    {"ID": 3, "type": "AbilitySpecific", "itemIDList": [2], "abCost": 0.2, "effects": {"damageMin": 0.2, "duration": 1}},
    {"ID": 4, "type": "AbilitySpecific", "itemIDList": [2], "abCost": 0.1, "effects": {"damageMin": 0.1}},
    {"ID": 5, "type": "FPSWeapon", "stats": {"clipSize": 0.5}},
    {"ID": 6, "type": "FPSWeaponSpecific", "itemIDList": [1], "stats": {"clipSize": 0.25, "dot": {"value": 0.5}}}
  ])");
  MakePerkLevel();
  // The records name no cost, so the starting resources don't limit the purchases. Buying in ID
  // order makes perk 4 the latest for ability 2, which decides its cost below. A refusal stops the
  // test, as the sums need all seven.
  for (int id = 0; id <= 6; ++id) ASSERT_EQ(PerkManager::PurchasePerk(id), "") << id;
  struct Case {
    const char* what;
    float got, want;
  };
  // The getters run while this list is built, after the purchases. HP of tower 3 is 0.2 + 0.2 +
  // 0.1 = 0.5, and of tower 5 0.2 + 0.1 = 0.3. For ability 2 the damage is 0.2 + 0.1 = 0.3, but
  // the cost is 0.1, the value of perk 4 alone.
  for (const Case& c : {
           Case{"HP of tower 3", PerkManager::GetTowerHP(3), 0.5f},
           Case{"HP of tower 4", PerkManager::GetTowerHP(4), 0.1f},
           Case{"HP of tower 5", PerkManager::GetTowerHP(5), 0.3f},
           Case{"damage of tower 3", PerkManager::GetTowerDamage(3), 0.2f},
           Case{"cooldown cut of tower 4", PerkManager::GetTowerCD(4), 0.1f},
           Case{"crit chance of tower 9", PerkManager::GetTowerCritChance(9), 0.05f},
           Case{"stun chance of tower 3", PerkManager::GetTowerStunMultiplier(3).chance, 0.1f},
           Case{"dodge, never", PerkManager::GetTowerDodge(3), 0.0f},
           Case{"cost of ability 2: the latest perk", PerkManager::GetAbilityCost(2), 0.1f},
           Case{"damage of ability 2", PerkManager::GetAbilityDamage(2), 0.3f},
           Case{"duration of ability 2", PerkManager::GetAbilityDuration(2), 1.0f},
           Case{"slow of ability 2 lasts the duration too", PerkManager::GetAbilitySlowMultiplier(2).duration, 1.0f},
           Case{"cost of ability 1", PerkManager::GetAbilityCost(1), 0.0f},
           Case{"clip of weapon 1", PerkManager::GetFPSWeaponClipSize(1), 0.75f},
           Case{"clip of weapon 2", PerkManager::GetFPSWeaponClipSize(2), 0.5f},
           Case{"dot of weapon 1", PerkManager::GetFPSWeaponDotMultiplier(1).value, 0.5f},
       }) {
    SCOPED_TRACE(c.what);
    EXPECT_FLOAT_EQ(c.got, c.want);
  }
  // The adjustments: a slow's multiplier drops by the bonus, a dot's value and length grow.
  const Dot dot = PerkManager::ModifyDotWithPerkBonus(Dot(2.0f, 0.5f, 10.0f), 1, 1);
  // The bonus is a fraction of the base: weapon 1 has 0.5 from perk 6, so 10 * (1 + 0.5) = 15. The
  // interval between ticks is left as it was.
  EXPECT_FLOAT_EQ(dot.value, 15.0f);
  EXPECT_FLOAT_EQ(dot.interval, 0.5f);
  // The last argument picks whose bonus applies: 0 reads the towers', 1 the weapons' and 2 the
  // abilities'. Tower 3 has a stun chance bonus of 0.1, so 0.5 * 1.1 = 0.55.
  EXPECT_FLOAT_EQ(PerkManager::ModifyStunWithPerkBonus(Stun(0.5f, 1.0f), 3, 0).chance, 0.55f);
  EXPECT_FLOAT_EQ(PerkManager::ModifyStunWithPerkBonus(Stun(0.5f, 1.0f), 3, 2).chance, 0.5f);  // abilities: none
}

// Each global kind, bought twice: what one purchase adds, and that a second one adds again.
TEST_F(PerkTest, EachGlobalKindAccumulatesWithEveryPurchase) {
  struct Case {
    const char* type;
    const char* values;
    // A function rather than a value, because the table is filled before the level exists and the
    // getter has to run after both purchases.
    std::function<float()> read;
    float afterTwo;
  };
  // Life cap and wave-cleared life are whole numbers, cut down at each purchase: 2.7 adds 2 twice
  // and gives 4, where cutting the sum 5.4 would give 5. Likewise 1.5 adds 1 twice and gives 2,
  // not 3.
  const std::vector<Case> cases = {
      {"LifeCap", R"("value": 2.7)", [] { return float(PerkManager::GetLifeCapModifier()); }, 4.0f},
      {"LifeRegen", R"("value": 0.25)", [] { return PerkManager::GetLifeRegenModifier(); }, 0.5f},
      {"LifeWaveClearedBonus", R"("value": 1.5)", [] { return float(PerkManager::GetLifeWaveClearedModifier()); }, 2.0f},
      {"RscRegen", R"("valueRscList": [0.5, 1])", [] { return PerkManager::GetRscRegen()[1]; }, 2.0f},
      {"RscGain", R"("valueRscList": [0.1])", [] { return PerkManager::GetRscGain()[0]; }, 0.2f},
      {"RscCreepKilledGain", R"("valueRscList": [0, 0.3, 9])", [] { return PerkManager::GetRscCreepKilled()[1]; }, 0.6f},
      {"RscWaveClearedGain", R"("valueRscList": [0.4])", [] { return PerkManager::GetRscWaveCleared()[0]; }, 0.8f},
      {"RscResourceTowerGain", R"("valueRscList": [0.5])", [] { return PerkManager::GetRscTowerGain()[0]; }, 1.0f},
      {"EnergyRegen", R"("value": 0.5)", [] { return PerkManager::GetEnergyRegenModifier(); }, 1.0f},
      {"EnergyIncreaseCap", R"("value": 20)", [] { return PerkManager::GetEnergyCapModifier(); }, 40.0f},
      {"EnergyCreepKilledBonus", R"("value": 1)", [] { return PerkManager::GetEnergyCreepKilledModifier(); }, 2.0f},
      {"EnergyWaveClearedBonus", R"("value": 3)", [] { return PerkManager::GetEnergyWaveClearedModifier(); }, 6.0f},
  };
  std::string list = "[";
  // Each record's ID is its index in `cases`, so the loop below can buy by index. `repeatable` is
  // needed for the second purchase, which would otherwise be refused as "Purchased".
  for (std::size_t i = 0; i < cases.size(); ++i)
    list += std::string(i ? ", " : "") + R"({"ID": )" + std::to_string(i) + R"(, "repeatable": true, "type": ")" +
            cases[i].type + "\", " + cases[i].values + "}";
  SetPerks(list + "]");
  MakePerkLevel();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].type);
    ASSERT_EQ(PerkManager::PurchasePerk(static_cast<int>(i)), "");
    ASSERT_EQ(PerkManager::PurchasePerk(static_cast<int>(i)), "");
    // Each type feeds a total of its own, so the purchases made for earlier cases don't disturb
    // this one.
    EXPECT_FLOAT_EQ(cases[i].read(), cases[i].afterTwo);
  }
  // Per-resource lists follow the resource kinds, whatever the perk listed.
  EXPECT_EQ(PerkManager::GetRscCreepKilled().size(), 2u);
}

// The checks run in a fixed order: level, wave, perk points, then prerequisites. The test lifts
// one condition at a time, and the next one's text has to appear.
TEST_F(PerkTest, AvailabilityNamesTheFirstConditionThatFails) {
  SetPerks(kTree);
  MakePerkLevel();
  EXPECT_EQ(PerkManager::IsPerkAvailable(12), "Unlocked at level 3");
  gameControl->levelID = 3;
  // No waves in this level: the wave number counts as 1.
  EXPECT_EQ(PerkManager::IsPerkAvailable(12), "Unlocked at Wave 5");
  // GetPerk hands out the manager's own record, so this edit changes what the next availability
  // check sees.
  PerkManager::GetPerk(12)->minWave = 1;
  EXPECT_EQ(PerkManager::IsPerkAvailable(12), "Insufficient perk point");
  // Perk 99 is in no list: its name is left out.
  EXPECT_EQ(PerkManager::IsPerkAvailable(9), "Require: Plating, Optics");
  // Each purchase also earns one perk point. Perks 4 and 7 together give the 2 points that perk 12
  // asks for at the end of the test.
  ASSERT_EQ(PerkManager::PurchasePerk(4), "");
  EXPECT_EQ(PerkManager::IsPerkAvailable(9), "Require: Optics");
  ASSERT_EQ(PerkManager::PurchasePerk(7), "");
  // The unknown prerequisite 99 still counts as unmet. With both named perks bought the text is a
  // bare "Require: ", which is not empty, so perk 9 remains unavailable.
  EXPECT_EQ(PerkManager::IsPerkAvailable(9), "Require: ");
  // An empty string means available: level 3 is reached, minWave was lowered to 1 and two points
  // are held.
  EXPECT_EQ(PerkManager::IsPerkAvailable(12), "");
  // Availability says nothing of the price or of a purchase made.
  EXPECT_EQ(PerkManager::IsPerkAvailable(4), "");
}

TEST_F(PerkTest, WaveConditionsCountTheCurrentWaveFromOne) {
  SetPerks(R"([{"ID": 1, "type": "LifeRegen", "minWave": 5}])");
  MakePerkLevel();
  platform::SceneObject* o = engine.CreateObject("Waves");
  // The spawn manager joins after the level is up, and its index is changed between checks, so the
  // wave has to be looked up at each call and not kept from the start.
  auto* waves = o->Add<SpawnManager>();
  // The index counts from 0 and minWave from 1: index 3 is wave 4 and still too early, index 4 is
  // wave 5 and enough. Index -1 gives the same refusal as the first wave.
  for (const auto& [index, text] : std::vector<std::pair<int, std::string>>{
           {-1, "Unlocked at Wave 5"}, {0, "Unlocked at Wave 5"}, {3, "Unlocked at Wave 5"}, {4, ""}}) {
    SCOPED_TRACE(index);
    waves->currentWaveID = index;
    EXPECT_EQ(PerkManager::IsPerkAvailable(1), text);
  }
}

// The steps share one level, so each row's totals start from the row before. A refused step
// repeats the previous gold, crystal and points unchanged.
TEST_F(PerkTest, PurchasesChargeTheFullPriceOnceOrRefuseAndChangeNothing) {
  SetPerks(kTree);
  MakePerkLevel();
  struct Step {
    int id;
    // False skips the charge and the check that the price can be met, but the perk's effect and
    // its perk point still come.
    bool useRsc;
    std::string result;
    int gold, crystal, points;
  };
  // From 5 gold and 7 crystal, perk 4 leaves 4 and 6. Perk 13 costs 50 crystal and is refused
  // until it is bought with `useRsc` false. Each purchase of perk 11 nets 2 gold and 1 crystal, so
  // gold goes 4, 6, 8, 10.
  for (const Step& s : {
           Step{4, true, "", 4, 6, 1},
           Step{4, true, "Purchased", 4, 6, 1},
           Step{13, true, "Insufficient Crystal", 4, 6, 1},
           Step{11, true, "", 3 + 3, 6 + 1, 2},  // pays 1 gold, gains 3 gold and 1 crystal
           Step{11, true, "", 8, 8, 3},
           Step{11, true, "", 10, 9, 4},
           Step{13, false, "", 10, 9, 5},  // re-applied without paying
           Step{77, true, "PerkID doesnt correspond to any perk in the list", 10, 9, 5},
       }) {
    SCOPED_TRACE(testing::Message() << "perk " << s.id << " then " << s.result);
    EXPECT_EQ(PerkManager::PurchasePerk(s.id, s.useRsc), s.result);
    EXPECT_EQ(Gold(), s.gold);
    EXPECT_EQ(Crystal(), s.crystal);
    EXPECT_EQ(PerkManager::GetPerkPoint(), s.points);
  }
  const Perk* drop = PerkManager::GetPerk(11);
  EXPECT_EQ(drop->purchasedCount, 3);
  // A repeatable perk is counted but not flagged as purchased, since the flag would block the next
  // purchase.
  EXPECT_FALSE(drop->purchased);
  EXPECT_EQ(drop->cost, (std::vector<int>{1, 0}));
  EXPECT_TRUE(PerkManager::IsPerkPurchased(4));
  // The list keeps the order of first purchase and holds an ID once: perk 11 was bought three
  // times and appears once, ahead of 13.
  EXPECT_EQ(perks->purchasedIDList, (std::vector<int>{4, 11, 13}));
}

TEST_F(PerkTest, ALifeCapPerkRefreshesTheLifeDisplaysWithAChangeOfZero) {
  SetPerks(kTree);
  MakePerkLevel();
  // Drops whatever was recorded while the level came up, so the single 0 below belongs to the
  // purchase.
  hub.life.clear();
  // Bought without paying, as its price of 50 crystal is beyond the 7 the level starts with.
  ASSERT_EQ(PerkManager::PurchasePerk(13, false), "");
  EXPECT_EQ(hub.life, (std::vector<int>{0}));
  EXPECT_EQ(PerkManager::GetLifeCapModifier(), 4);
}

// The level has two resource kinds. The three-entry price loses its last entry, and the one-entry
// gain is filled up with 0, so both can be indexed by resource.
TEST_F(PerkTest, PricesAndAmountsAreFittedToTheResourceKinds) {
  SetPerks(R"([{"ID": 1, "type": "GainRsc", "cost": [1, 2, 3], "valueRscList": [4]}])");
  MakePerkLevel();
  EXPECT_EQ(PerkManager::GetPerk(1)->cost, (std::vector<int>{1, 2}));
  EXPECT_EQ(PerkManager::GetPerk(1)->valueRscList, (std::vector<float>{4.0f, 0.0f}));
}

TEST_F(PerkTest, ASecondPerkManagerRemovesOnlyItself) {
  SetPerks(kTree);
  // Captures from before the level comes up, because the second manager may be warned of during
  // bring-up.
  LogCapture log;
  MakePerkLevel({}, [](platform::SceneObject& o) { o.Add<PerkManager>(); });
  // The managers are counted after one frame has passed, as NextLevel also runs a frame after its
  // Destroy.
  engine.Frame(platform::Engine::kDefaultFrameDelta);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "a second perk manager"));
  std::vector<PerkManager*> managers;
  level->GetAll<PerkManager>(managers);
  EXPECT_EQ(managers.size(), 1u);
  // The duplicate shares its object with the game control and the resources, so removing the whole
  // object instead of the component would take these along.
  EXPECT_NE(level->Get<GameControl>(), nullptr);
  EXPECT_NE(level->Get<ResourceManager>(), nullptr);
  EXPECT_EQ(PerkManager::Instance(), level->Get<PerkManager>());
  EXPECT_EQ(PerkManager::PurchasePerk(4), "");
}

// --- Saved research ---

TEST_F(PerkTest, BoughtPerksAreSavedAndComeBackAppliedInTheNextLevel) {
  SetPerks(kTree);
  MakePerkLevel({.save = true});
  ASSERT_EQ(PerkManager::PurchasePerk(4), "");
  ASSERT_EQ(PerkManager::PurchasePerk(11), "");
  ASSERT_EQ(PerkManager::PurchasePerk(11), "");  // a repeat is stored once
  const auto& stored = static_cast<MemoryKeyValueStore&>(engine.store()).values();
  // The store holds a count and one key per list index, with the perk ID as the value. Effects and
  // purchase counts are not stored, so a load has to apply the perks anew.
  EXPECT_EQ(stored, (std::map<std::string, int>{{"Vessar_UnlockedPerkCount", 2},
                                                {"Vessar_UnlockedPerk_ID_0", 4},
                                                {"Vessar_UnlockedPerk_ID_1", 11}}));

  // The new level starts again from 5 gold and 7 crystal. Perk 11 was bought twice but stored
  // once, so it is applied once and the points are 2, not 3.
  NextLevel({.load = true});
  EXPECT_EQ(perks->purchasedIDList, (std::vector<int>{4, 11}));
  EXPECT_EQ(PerkManager::GetPerkPoint(), 2);
  EXPECT_TRUE(PerkManager::IsPerkPurchased(4));
  EXPECT_FLOAT_EQ(PerkManager::GetTowerHP(0), 0.1f);
  // A saved one-time gain is granted again at every level start, once, without charging.
  EXPECT_EQ(Gold(), 5 + 3);
  EXPECT_EQ(Crystal(), 7 + 1);

  // The store still holds both IDs here; with loading off they are not applied, so the points
  // start from 0.
  NextLevel({.load = false});
  EXPECT_EQ(PerkManager::GetPerkPoint(), 0);
}

TEST_F(PerkTest, LoadingReadsOnlyTheIDsThatArePresentBelowTheCount) {
  SetPerks(kTree);
  struct Case {
    const char* what;
    std::map<std::string, int> stored;
    std::vector<int> loaded;
  };
  const std::string id = PerkProgress::kIDKeyPrefix;
  // IDs come back in index order, a duplicate keeping its first place: 7, -1, 7, 4 gives 7, 4. The
  // suffix has to be the plain decimal index, so "01" is not read as 1 even with a count of 5.
  const std::vector<Case> cases = {
      {"nothing stored", {}, {}},
      {"index 1 missing", {{"Vessar_UnlockedPerkCount", 3}, {id + "0", 4}, {id + "2", 7}}, {4, 7}},
      {"keys beyond the count", {{"Vessar_UnlockedPerkCount", 1}, {id + "0", 4}, {id + "1", 7}}, {4}},
      {"duplicates and negatives", {{"Vessar_UnlockedPerkCount", 4}, {id + "0", 7}, {id + "1", -1}, {id + "2", 7}, {id + "3", 4}}, {7, 4}},
      {"a huge count", {{"Vessar_UnlockedPerkCount", INT_MAX}, {id + "0", 9}, {id + "10", 4}}, {9, 4}},
      {"a negative count", {{"Vessar_UnlockedPerkCount", -5}, {id + "0", 9}}, {}},
      {"keys that are no index", {{"Vessar_UnlockedPerkCount", 5}, {id + "x", 9}, {id + "01", 4}, {id + "-1", 7}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MemoryKeyValueStore store(c.stored);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(PerkProgress::Load(store), c.loaded);
    // With INT_MAX as the count, a loop over the indexes would make over two billion lookups.
    // Loading has to work from the keys that exist and use the count as an upper bound.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));  // no walk up to the count
  }
  // A level that loads them knows which of them are perks of its own.
  engine.SetStore(std::make_unique<MemoryKeyValueStore>(cases[3].stored));
  // This is the list 7, -1, 7, 4 again, now through a manager: two perks applied, two points
  // earned.
  MakePerkLevel({.load = true});
  EXPECT_EQ(perks->purchasedIDList, (std::vector<int>{7, 4}));
  EXPECT_EQ(PerkManager::GetPerkPoint(), 2);
}

TEST_F(PerkTest, ASaveReplacesTheWholeListAndClearingForgetsIt) {
  MemoryKeyValueStore store({{"Vessar_UnlockedPerkCount", 3},
                             {"Vessar_UnlockedPerk_ID_0", 1},
                             {"Vessar_UnlockedPerk_ID_1", 2},
                             {"Vessar_UnlockedPerk_ID_2", 3},
                             {"Other", 1}});
  // The new list is shorter than the stored one, so the keys of indexes 1 and 2 have to go as
  // well. Keys outside the saved research, here "Other", stay.
  PerkProgress::Save(store, {5});
  EXPECT_EQ(store.values(), (std::map<std::string, int>{
                                {"Other", 1}, {"Vessar_UnlockedPerkCount", 1}, {"Vessar_UnlockedPerk_ID_0", 5}}));
  PerkProgress::Save(store, {5, 6});
  EXPECT_EQ(PerkProgress::Load(store), (std::vector<int>{5, 6}));
  PerkProgress::Clear(store);
  EXPECT_EQ(store.values(), (std::map<std::string, int>{{"Other", 1}}));
}

// On disk: a purchase is one commit whatever the list's length, a level that loads writes
// nothing, a refusal or a repeat writes nothing, and clearing is one commit.
TEST_F(PerkTest, APurchaseIsOneCommitAndALevelStartWritesNothing) {
  // mkdtemp replaces the six X characters in place, so it needs a writable string, and `dir` is
  // taken from it after the call.
  std::string pattern = (std::filesystem::temp_directory_path() / "vessar-perks-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path dir = pattern;
  std::string list = "[";
  // Sixty one-time perks, of which fifty are bought, and a repeatable one with ID 60 for the case
  // of an ID that is already listed.
  for (int id = 0; id < 60; ++id) list += std::string(id ? "," : "") + R"({"ID": )" + std::to_string(id) + R"(, "type": "LifeRegen"})";
  SetPerks(list + R"(, {"ID": 60, "type": "GainRsc", "repeatable": true}])");
  auto owned = std::make_unique<platform::SqliteKeyValueStore>(dir / "store.db");
  // The reference is taken before ownership moves to the engine, which keeps the store through
  // both level changes, so the commit count can still be read.
  platform::SqliteKeyValueStore& store = *owned;
  engine.SetStore(std::move(owned));
  MakePerkLevel({.save = true, .load = true});
  // The saved list grows from 1 to 50 IDs while each purchase adds one commit, so all keys of a
  // save have to go into a single transaction.
  for (int id = 0; id < 50; ++id) {
    const std::size_t before = store.commitCount();
    ASSERT_EQ(PerkManager::PurchasePerk(id, false), "");
    ASSERT_EQ(store.commitCount(), before + 1) << id;
  }
  std::size_t before = store.commitCount();
  EXPECT_EQ(PerkManager::PurchasePerk(3, false), "Purchased");
  EXPECT_EQ(PerkManager::PurchasePerk(60, false), "");
  EXPECT_EQ(PerkManager::PurchasePerk(60, false), "");  // listed already
  // Of the three calls one writes: perk 3 is refused, the first purchase of perk 60 adds its ID,
  // and the second leaves the saved list as it was.
  EXPECT_EQ(store.commitCount(), before + 1);

  NextLevel({.save = true, .load = true});
  // The count is taken with a loaded level already running, so the next call measures one level's
  // end and another's start, saving being on in both.
  before = store.commitCount();
  NextLevel({.save = true, .load = true});
  EXPECT_EQ(store.commitCount(), before);
  // The fifty one-time perks and perk 60, which is stored once although bought twice.
  EXPECT_EQ(PerkManager::GetPerkPoint(), 51);
  PerkManager::ClearProgress();
  EXPECT_EQ(store.commitCount(), before + 1);
  EXPECT_TRUE(store.List(PerkProgress::kIDKeyPrefix).empty());
  EXPECT_FALSE(store.HasKey(PerkProgress::kCountKey));
  EXPECT_EQ(PerkManager::GetPerkPoint(), 51);  // the level's lists stay
  std::filesystem::remove_all(dir);
}

// --- Unlocks ---

class PerkUnlockTest : public PerkFixture {
 protected:
  // The base SetUp comes first because it writes empty databases; run last, it would wipe the
  // records set here. Tower 8 and ability 4 are disabled in their managers, so they are missing
  // from the lists until a perk unlocks them.
  void SetUp() override {
    PerkFixture::SetUp();
    platform::Resources::SetMemoryFile("Towers/Heavy", R"({"name": "Heavy", "components": [
      {"type": "UnitTower", "fields": {"prefabID": 8, "disableInBuildManager": true}}]})");
    platform::Resources::SetMemoryFile("Towers/Light", R"({"name": "Light", "components": [
      {"type": "UnitTower", "fields": {"prefabID": 2}}]})");
    platform::Resources::SetMemoryFile("DB_Vessar/TowerDB", R"({"name": "TowerDB", "components": [
      {"type": "TowerDB", "fields": {"towerList": ["@Towers/Light", "@Towers/Heavy"]}}]})");
    SetAbilities(R"([{"ID": 0, "name": "Strike"}, {"ID": 4, "name": "Lance", "disableInAbilityManager": true}])");
    // Perk 5 unlocks an ability the level already offers, perk 3 a weapon for which no template is
    // set up, and perk 6 names no item.
    SetPerks(R"([
      {"ID": 1, "name": "Heavy", "type": "NewTower", "itemIDList": [8]},
      {"ID": 2, "name": "Lance", "type": "NewAbility", "itemIDList": [4]},
      {"ID": 3, "name": "Gun", "type": "NewFPSWeapon", "itemIDList": [5]},
      {"ID": 5, "name": "Strike", "type": "NewAbility", "itemIDList": [0]},
      {"ID": 6, "name": "Nothing", "type": "NewTower"}
    ])");
  }
  // Reads the build manager's current list on each call, in its order, so the tests see unlocked
  // towers appended after those offered from the start.
  std::vector<int> TowerIDs() {
    std::vector<int> ids;
    for (const auto& t : BuildManager::GetTowerList()) ids.push_back(t->Get<UnitTower>()->prefabID);
    return ids;
  }
  std::vector<int> AbilityIDs() {
    std::vector<int> ids;
    for (const Ability& a : abilities->abilityList) ids.push_back(a.ID);
    return ids;
  }
};

TEST_F(PerkUnlockTest, AnUnlockBoughtInPlayReachesItsManagerOnce) {
  MakePerkLevel({.abilities = true, .build = true});
  int newTowers = 0, newAbilities = 0;
  // Subscribed after the level is up, so the counters see the unlocks bought in play and nothing
  // from bring-up.
  const auto towerToken = Vessar::onNewBuildableTowerE().Subscribe([&](UnitTower*) { ++newTowers; });
  const auto abilityToken = Vessar::onNewAbilityE().Subscribe([&](Ability*) { ++newAbilities; });
  EXPECT_EQ(TowerIDs(), (std::vector<int>{2}));
  EXPECT_EQ(AbilityIDs(), (std::vector<int>{0}));
  ASSERT_EQ(PerkManager::PurchasePerk(1), "");
  ASSERT_EQ(PerkManager::PurchasePerk(2), "");
  ASSERT_EQ(PerkManager::PurchasePerk(5), "");  // the level offers it already
  EXPECT_EQ(TowerIDs(), (std::vector<int>{2, 8}));
  EXPECT_EQ(AbilityIDs(), (std::vector<int>{0, 4}));
  EXPECT_EQ(newTowers, 1);
  // Two ability unlocks were bought but one is announced: ability 0 was in the list already, so
  // perk 5 adds no second entry and raises no event.
  EXPECT_EQ(newAbilities, 1);
  // The handlers hold references to this test's local counters, so they are removed before those
  // go out of scope.
  Vessar::onNewBuildableTowerE().Unsubscribe(towerToken);
  Vessar::onNewAbilityE().Unsubscribe(abilityToken);
}

// Re-applied at the level's start, before the build and ability managers initialise: the perk
// manager only lists them, and each manager takes them from the lists once.
TEST_F(PerkUnlockTest, SavedUnlocksAreListedOnceByTheManagersThatInitialiseAfter) {
  engine.SetStore(std::make_unique<MemoryKeyValueStore>(std::map<std::string, int>{
      {"Vessar_UnlockedPerkCount", 4}, {"Vessar_UnlockedPerk_ID_0", 1}, {"Vessar_UnlockedPerk_ID_1", 2},
      {"Vessar_UnlockedPerk_ID_2", 5}, {"Vessar_UnlockedPerk_ID_3", 3}}));
  // The counters and the log are set up before the level this time, to catch what happens during
  // bring-up.
  int newTowers = 0, newAbilities = 0;
  const auto towerToken = Vessar::onNewBuildableTowerE().Subscribe([&](UnitTower*) { ++newTowers; });
  const auto abilityToken = Vessar::onNewAbilityE().Subscribe([&](Ability*) { ++newAbilities; });
  LogCapture log;
  MakePerkLevel({.abilities = true, .build = true, .load = true});
  EXPECT_EQ(TowerIDs(), (std::vector<int>{2, 8}));
  EXPECT_EQ(AbilityIDs(), (std::vector<int>{0, 4}));
  // The lists end up the same as after buying in play, but without events: the managers pick up
  // saved unlocks as part of their first list and don't announce them as new.
  EXPECT_EQ(newTowers, 0);
  EXPECT_EQ(newAbilities, 0);
  // The weapon has no template yet: warned of and left out.
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "perk 3 \"Gun\" unlocks weapon 5"));
  EXPECT_TRUE(PerkManager::GetUnlockedWeaponList().empty());
  EXPECT_EQ(PerkManager::GetUnlockedTowerList().size(), 1u);
  Vessar::onNewBuildableTowerE().Unsubscribe(towerToken);
  Vessar::onNewAbilityE().Unsubscribe(abilityToken);
}

TEST_F(PerkUnlockTest, AnUnlockNamingNoItemWarnsAndUnlocksNothing) {
  MakePerkLevel({.build = true});
  LogCapture log;
  // The purchase still succeeds and returns an empty string; the missing item shows up in the log
  // alone.
  EXPECT_EQ(PerkManager::PurchasePerk(6), "");
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "perk 6 \"Nothing\" unlocks tower (none named)"));
  EXPECT_TRUE(PerkManager::GetUnlockedTowerList().empty());
  EXPECT_EQ(TowerIDs(), (std::vector<int>{2}));
}

}  // namespace
}  // namespace vessar::test
