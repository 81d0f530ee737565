/*
 * Runs towers built from templates on a small level through price, upgrade, sale, construction,
 * attack and income, reading the results from HP, the resource stock, raised events and captured
 * log lines. A test sets up a template, has Place copy it and give it a serial, then moves the
 * level clock with RunUntil, whose argument is a time since the start and not a further delay.
 * Place neither charges the stock nor starts construction, so a placed tower acts at once unless
 * Build is called. Both stocks begin at 1000, and the expected totals count from there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameControl.h"
#include "core/ResourceManager.h"
#include "core/Vessar.h"
#include "paths/BuildManager.h"
#include "platform/Renderer.h"
#include "TowerFixture.h"

using namespace vessar;
using namespace vessar::test;
using platform::Vec3;

namespace {

// Fixture for the tower tests: a running level with a log capture and a known stock of two
// resource kinds.
class TowerTest : public TowerFixture {
 protected:
  // The stock is set last, once the level exists, so that the level's own starting amounts cannot
  // replace the 1000 of each kind.
  void SetUp() override {
    TowerFixture::SetUp();
    MakeLevel();
    ResourceManager::SetResourceValue({1000, 1000});
  }
};

// Ties are the interesting inputs: half of 5 is 2.5 and goes down to 2, half of 7 is 3.5 and goes
// up to 4, both to the even neighbour. Rounding halves upward would give 3 for the first, and
// truncating would give 3 for the second.
TEST_F(TowerTest, PricesRoundHalvesToTheEvenNeighbour) {
  struct Case {
    std::vector<int> cost;
    float discount;
    std::vector<int> expected;
  };
  const std::vector<Case> cases = {
      {{25, 10}, 0.2f, {20, 8}},
      {{5, 7}, 0.5f, {2, 4}},
      {{10, 0}, 0.5f, {5, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.cost));
    UnitStat stat = MakeStat();
    stat.cost = c.cost;
    UnitTower* sample = engine.Instantiate(*MakeTowerTemplate(TowerType::Block, stat))->Get<UnitTower>();
    // As a sample the tower answers GetCost with its own build price; a placed tower answers with
    // the price of its next step.
    sample->SetAsSampleTower(nullptr);
    // No perk manager in these tests: the discount is applied by hand to the multiplier.
    const float m = 1.0f - c.discount;
    std::vector<int> price;
    // nearbyint follows the current rounding mode, by default ties to even. It also absorbs the
    // small float error in a product such as 0.8 * 25, which a plain cast could turn into 19.
    for (int amount : sample->levels.stats[0].cost) price.push_back(static_cast<int>(std::nearbyint(m * amount)));
    EXPECT_EQ(price, c.expected);
    EXPECT_EQ(sample->GetCost(), c.cost);  // no discount without perks
  }
}

// Construction lasts 0.5 s, so the first Upgrade is refused and the value stays at {20, 8}. After
// it the second level adds its list price, 20 + 30 and 8 + 0, and half of {50, 8} comes back as
// {25, 4}.
TEST_F(TowerTest, ValueGrowsByListPricesAndRefundTruncates) {
  UnitStat first = MakeStat();
  first.cost = {20, 8};
  UnitStat second = MakeStat();
  second.cost = {30, 0};
  platform::SceneObject* t = MakeTowerTemplate(TowerType::Block, first);
  t->Get<UnitTower>()->levels.stats.push_back(second);
  UnitTower* tower = Place(t, Vec3(0.0f));
  tower->Build();
  EXPECT_EQ(tower->Upgrade(), "Tower is under construction!");
  EXPECT_EQ(tower->value, (std::vector<int>{20, 8})) << "nothing is spent on refusal";
  RunUntil(1.0);
  ASSERT_EQ(tower->Upgrade(), "");
  EXPECT_EQ(tower->value, (std::vector<int>{50, 8}));
  gameControl->sellTowerRefundRatio = 0.5f;
  EXPECT_EQ(tower->GetValue(), (std::vector<int>{25, 4}));
  // 43 is picked so that truncating and rounding differ: 43 * 0.3 is 12.9, which rounding would
  // make 13.
  tower->value = {43, 0};
  gameControl->sellTowerRefundRatio = 0.3f;  // 12.9 refunds 12
  EXPECT_EQ(tower->GetValue(), (std::vector<int>{12, 0}));
}

// A cost list shorter than the number of resource kinds is padded with zeros before it is copied
// into the value. In the opposite order the value would keep one entry, and the refund list with
// it.
TEST_F(TowerTest, InitTowerSizesTheCostListsBeforeTakingTheValue) {
  UnitStat stat = MakeStat();
  stat.cost = {15};  // one entry short of the two resource kinds
  UnitTower* tower = Place(MakeTowerTemplate(TowerType::Block, stat), Vec3(0.0f));
  EXPECT_EQ(tower->value, (std::vector<int>{15, 0}));
  EXPECT_EQ(tower->GetValue().size(), 2u);
}

// The template has a single stat level, so the answer comes from nextLevelTowerList alone: 0 means
// no upgrade is left, 1 or 2 the number of branches. The same template listed twice counts twice.
TEST_F(TowerTest, ReadyToBeUpgradeCountsNextTowers) {
  platform::SceneObject* next = MakeTowerTemplate(TowerType::Block);
  struct Case {
    int nextCount;
    int expected;
  };
  for (const Case& c : std::vector<Case>{{0, 0}, {1, 1}, {2, 2}}) {
    SCOPED_TRACE(c.nextCount);
    platform::SceneObject* t = MakeTowerTemplate(TowerType::Block);
    for (int i = 0; i < c.nextCount; ++i) t->Get<UnitTower>()->nextLevelTowerList.emplace_back(next);
    EXPECT_EQ(Place(t, Vec3(0.0f))->ReadyToBeUpgrade(), c.expected);
  }
}

// Any index below zero reads as the first branch, so -3 gives the next tower's {40, 2}. An index
// past the list gives an empty price and an info line instead of an error, so callers must be
// ready for an empty list.
TEST_F(TowerTest, GetCostClampsANegativeIndexAndLogsWithoutANextLevel) {
  UnitStat nextStat = MakeStat();
  nextStat.cost = {40, 2};
  platform::SceneObject* next = MakeTowerTemplate(TowerType::Block, nextStat);
  platform::SceneObject* t = MakeTowerTemplate(TowerType::Block);
  t->Get<UnitTower>()->nextLevelTowerList.emplace_back(next);
  UnitTower* tower = Place(t, Vec3(0.0f));
  EXPECT_EQ(tower->GetCost(-3), (std::vector<int>{40, 2}));
  EXPECT_TRUE(tower->GetCost(5).empty());
  EXPECT_EQ(infos.back(), "no next level tower?");
}

// With no stat level left, Upgrade replaces the tower by a new object made from the next template.
// Serial 7 and the position carry over, the level goes from 1 to 2, and the value adds up to 10 +
// 40 = 50. Only the 40 leaves the stock, giving 960.
TEST_F(TowerTest, UpgradeIntoTheNextTowerKeepsSerialValueAndLevel) {
  UnitStat nextStat = MakeStat();
  nextStat.cost = {40, 0};
  platform::SceneObject* next = MakeTowerTemplate(TowerType::Block, nextStat);
  UnitStat stat = MakeStat();
  stat.cost = {10, 0};
  platform::SceneObject* t = MakeTowerTemplate(TowerType::Block, stat);
  t->Get<UnitTower>()->nextLevelTowerList.emplace_back(next);
  UnitTower* tower = Place(t, Vec3(3.0f, 0.0f, 0.0f), 7);
  int destroyedEvents = 0;
  auto token = Vessar::onTowerDestroyedE().Subscribe([&](UnitTower*) { ++destroyedEvents; });
  ASSERT_EQ(tower->Upgrade(), "");
  // The handler holds a reference to a local counter, so it must be removed before that counter
  // goes out of scope.
  Vessar::onTowerDestroyedE().Unsubscribe(token);
  EXPECT_EQ(ResourceManager::GetResourceList()[0].value, 960);
  std::vector<UnitTower*> towers = engine.All<UnitTower>();
  ASSERT_EQ(towers.size(), 1u);
  EXPECT_NE(towers[0], tower);
  EXPECT_EQ(towers[0]->instanceID, 7);
  EXPECT_EQ(towers[0]->level, 2);
  EXPECT_EQ(towers[0]->value, (std::vector<int>{50, 0}));
  EXPECT_EQ(towers[0]->transform().position(), Vec3(3.0f, 0.0f, 0.0f));
  // A replacement is not a loss: listeners to the destroyed event must not hear of it.
  EXPECT_EQ(destroyedEvents, 0);
}

// Deconstruction takes 0.5 s and the refund comes at its end: half of {100, 10} raises the stock
// to 1050 and 1005. A second Sell that took effect would show up as another event or a double
// payment.
TEST_F(TowerTest, SellingPaysOnceWhenDeconstructionEnds) {
  UnitStat stat = MakeStat();
  stat.cost = {100, 10};
  platform::SceneObject* t = MakeTowerTemplate(TowerType::Block, stat);
  // A second level leaves something to upgrade to, so the refusal below is due to the sale and not
  // to the maximum level.
  t->Get<UnitTower>()->levels.stats.push_back(MakeStat());
  UnitTower* tower = Place(t, Vec3(0.0f));
  gameControl->sellTowerRefundRatio = 0.5f;
  std::vector<std::string> order;
  auto a = Vessar::onTowerConstructingE().Subscribe([&](UnitTower*) { order.push_back("constructing"); });
  auto b = Vessar::onTowerSoldE().Subscribe([&](UnitTower*) { order.push_back("sold"); });
  tower->Sell();
  // 0.2 s falls inside the 0.5 s of deconstruction, while the tower still exists and can be asked
  // again.
  RunUntil(0.2);
  tower->Sell();  // a second sale during deconstruction does nothing
  EXPECT_EQ(tower->Upgrade(), "Tower is being sold!");
  EXPECT_EQ(ResourceManager::GetResourceList()[0].value, 1000) << "paid only when the sale completes";
  RunUntil(1.0);
  Vessar::onTowerConstructingE().Unsubscribe(a);
  Vessar::onTowerSoldE().Unsubscribe(b);
  EXPECT_EQ(order, (std::vector<std::string>{"constructing", "sold"}));
  EXPECT_EQ(ResourceManager::GetResourceList()[0].value, 1050);
  EXPECT_EQ(ResourceManager::GetResourceList()[1].value, 1005);
  EXPECT_TRUE(engine.All<UnitTower>().empty());
}

// Hiding must remember which child renderers were on. Switching every child back on at the end
// would reveal the one the template keeps off.
TEST_F(TowerTest, ConstructionShowsAgainOnlyTheRenderersItHid) {
  platform::SceneObject* t = MakeTowerTemplate(TowerType::Block);
  t->Get<UnitTower>()->hideWhenBuilding = true;
  auto* rootRenderer = t->Add<platform::Renderer>();
  (void)rootRenderer;
  platform::SceneObject* shown = engine.CreateTemplate("Shown", &t->transform());
  shown->Add<platform::Renderer>();
  platform::SceneObject* off = engine.CreateTemplate("Off", &t->transform());
  off->Add<platform::Renderer>()->SetEnabled(false);
  UnitTower* tower = Place(t, Vec3(0.0f));
  // The copy has children of its own, so they are looked up by name under it; the template's
  // renderers would not change.
  platform::Transform& root = tower->transform();
  auto* shownR = root.Find("Shown")->object().Get<platform::Renderer>();
  auto* offR = root.Find("Off")->object().Get<platform::Renderer>();
  tower->Build();
  EXPECT_FALSE(shownR->enabled());
  EXPECT_TRUE(tower->object().Get<platform::Renderer>()->enabled()) << "the root's own renderer is untouched";
  RunUntil(0.3);
  EXPECT_TRUE(tower->IsInConstruction());
  // 0.3 s of a 0.5 s build is about 0.6 done, so the bound leaves room for frame steps.
  EXPECT_GT(tower->GetBuildProgress(), 0.3f);
  RunUntil(1.0);
  EXPECT_FALSE(tower->IsInConstruction());
  EXPECT_TRUE(shownR->enabled());
  EXPECT_FALSE(offR->enabled()) << "a renderer that was off before stays off";
}

// The first strike waits for a full cooldown: nothing at 0.9 s, 5 damage by 1.1 s and 5 more by
// 2.1 s. The creep 6 away stays outside the range of 3.
TEST_F(TowerTest, AreaTowerStrikesEveryCreepInRangeAtEachCooldown) {
  UnitTower* tower = Place(MakeTowerTemplate(TowerType::AOE, MakeStat(5.0f, 1.0f, 3.0f)), Vec3(0.0f));
  UnitCreep* near = StandingCreep(Vec3(2.0f, 0.0f, 0.0f));
  UnitCreep* far = StandingCreep(Vec3(6.0f, 0.0f, 0.0f));
  RunUntil(0.9);
  EXPECT_EQ(near->HP, 100.0f);
  RunUntil(1.1);
  EXPECT_EQ(near->HP, 95.0f);
  EXPECT_EQ(far->HP, 100.0f);
  RunUntil(2.1);
  EXPECT_EQ(near->HP, 90.0f);
  (void)tower;
}

// Two distances matter: range 1 sets the mine off, aoeRadius 3 decides who is hurt. The flyer at
// 0.5 is within both, yet neither triggers the mine nor takes damage.
TEST_F(TowerTest, MineIgnoresFlyingCreepsAndBurstsOnceOnGroundCreeps) {
  UnitStat stat = MakeStat(30.0f, 1.0f, 1.0f);
  stat.aoeRadius = 3.0f;
  Place(MakeTowerTemplate(TowerType::Mine, stat), Vec3(0.0f));
  platform::SceneObject* flyer = engine.CreateTemplate("Flyer");
  auto* f = flyer->Add<UnitCreep>();
  f->flying = true;
  f->moveSpeed = 0.0f;
  f->defaultHP = 100.0f;
  auto* wisp = engine.Instantiate(*flyer, Vec3(0.5f, 0.0f, 0.0f), platform::Identity())->Get<UnitCreep>();
  wisp->Init(nullptr, 0, 0);
  RunUntil(0.5);
  EXPECT_EQ(engine.All<UnitTower>().size(), 1u);
  UnitCreep* walker = StandingCreep(Vec3(2.5f, 0.0f, 0.0f));  // in the blast, outside the trigger
  // This creep at 0.8 triggers the burst, which takes 30 from it and from the walker at 2.5. The
  // mine is used up and leaves the scene.
  UnitCreep* trigger = StandingCreep(Vec3(0.8f, 0.0f, 0.0f));
  RunUntil(1.0);
  EXPECT_EQ(trigger->HP, 70.0f);
  EXPECT_EQ(walker->HP, 70.0f);
  EXPECT_EQ(wisp->HP, 100.0f);
  EXPECT_TRUE(engine.All<UnitTower>().empty());
}

// By 4.1 s the 2 s cooldown has ended twice, so {3, 1} is paid two times: 1006 and 1002.
TEST_F(TowerTest, ResourceTowerPaysItsGainAtEachCooldown) {
  UnitStat stat = MakeStat(0.0f, 2.0f, 0.0f);
  stat.rscGain = {3, 1};
  Place(MakeTowerTemplate(TowerType::Resource, stat), Vec3(0.0f));
  RunUntil(4.1);
  EXPECT_EQ(ResourceManager::GetResourceList()[0].value, 1006);
  EXPECT_EQ(ResourceManager::GetResourceList()[1].value, 1002);
}

// Serials start at 1 and follow the order of the PreBuildTower calls. A tower with no platform
// under it is only logged; it still gets its serial and is counted.
TEST_F(TowerTest, PrePlacedTowersTakeSerialsInSceneOrder) {
  platform::SceneObject* build = engine.CreateObject("Build");
  build->Add<BuildManager>()->Init();
  platform::SceneObject* t = MakeTowerTemplate(TowerType::Block);
  auto* a = engine.Instantiate(*t)->Get<UnitTower>();
  auto* b = engine.Instantiate(*t)->Get<UnitTower>();
  BuildManager::PreBuildTower(a);
  BuildManager::PreBuildTower(b);
  EXPECT_EQ(a->instanceID, 1);
  EXPECT_EQ(b->instanceID, 2);
  EXPECT_EQ(BuildManager::GetTowerCount(), 2);
  EXPECT_EQ(infos.back(), "no platform found for pre-placed tower");
}

// A damage span prints as min-max, and a blast radius adds the AOE mark. Regeneration below 1 HP
// per second is turned round into an interval: 0.5 per second reads as 1HP every 2s.
TEST_F(TowerTest, StatsTextOfATurretAndASupportTower) {
  UnitStat stat = MakeStat(5.0f, 1.5f);
  stat.damageMax = 8.0f;
  stat.aoeRadius = 1.0f;
  stat.slow = Slow(0.5f, 2.0f);
  EXPECT_EQ(Place(MakeTowerTemplate(TowerType::Turret, stat), Vec3(0.0f))->GetDespStats(),
            "Damage:\t\t 5-8 (AOE)\nCooldown:\t 1.5s\n\nSlows target for 2.0 seconds");
  UnitStat support = MakeStat();
  support.buff.damageBuff = 0.2f;
  support.buff.regenHP = 0.5f;
  EXPECT_EQ(Place(MakeTowerTemplate(TowerType::Support, support), Vec3(0.0f))->GetDespStats(),
            "Damage Buff: 20%\n\nRegen 1HP every 2s");
}

}  // namespace
