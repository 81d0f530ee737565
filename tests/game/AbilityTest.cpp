// Abilities: the records' cost, cooldown, availability and description; the manager's energy,
// target selection and the effect on the units it reaches, with the faults of a pick that
// went away, a unit of two colliders and a confirmation that can no longer be paid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PerkFixture.h"
#include "abilities/Ability.h"
#include "abilities/AbilityManager.h"
#include "core/Vessar.h"
#include "perks/PerkManager.h"
#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SphereCollider.h"
#include "units/Unit.h"

namespace vessar::test {
namespace {

using platform::SceneObject;
using platform::Vec3;

// Drives abilities through a small simulated level and checks what they cost, whom they reach and
// what they announce. A test sets up perks if it needs them, builds the level with
// MakeAbilityLevel, places units, then selects by list position through AbilityManager's static
// calls. Aiming and confirming go through the engine's input queue, so a queued move, click or
// touch is followed by stepped frames before anything is checked. Event handlers record the
// announcements in the fixture's own members, which the tests compare with the expected order and
// counts.
class AbilityTest : public PerkFixture {
 protected:
  // The handlers capture this fixture, and the events are reached through static functions, so
  // each token is kept for TearDown to end exactly the subscription made here.
  void SetUp() override {
    PerkFixture::SetUp();
    messageToken_ = Vessar::onGameMessageE().Subscribe([this](const std::string& m) { messages.push_back(m); });
    modeToken_ = Vessar::onAbilitySelectingTargetE().Subscribe([this](bool on) { modes.push_back(on); });
    fullToken_ = Vessar::onEnergyFullE().Subscribe([this] { ++energyFull; });
    readyToken_ = Vessar::onAbilityReadyE().Subscribe([this](Ability*) { ++ready; });
    newToken_ = Vessar::onNewAbilityE().Subscribe([this](Ability*) { ++added; });
  }
  // Unsubscribes before the base fixture tears down, so nothing raised from there on is recorded
  // and no handler is left holding a pointer to a fixture that is gone.
  void TearDown() override {
    Vessar::onGameMessageE().Unsubscribe(messageToken_);
    Vessar::onAbilitySelectingTargetE().Unsubscribe(modeToken_);
    Vessar::onEnergyFullE().Unsubscribe(fullToken_);
    Vessar::onAbilityReadyE().Unsubscribe(readyToken_);
    Vessar::onNewAbilityE().Unsubscribe(newToken_);
    PerkFixture::TearDown();
  }

  // A level with the abilities given, energy to spare, a camera looking straight down on a
  // ground of 40 × 40 and a default marker.
  void MakeAbilityLevel(const std::string& abilityList, float energy = 100.0f) {
    SetAbilities(abilityList);
    SceneObject* cam = engine.CreateObject("Main Camera");
    cam->transform().SetPositionAndRotation(Vec3(0, 30, 0), platform::Euler(90, 0, 0));
    camera = cam->Add<platform::Camera>();
    camera->isMain = true;
    SceneObject* ground = engine.CreateObject("Ground");
    ground->SetLayer(Vessar::GetLayerPlatform());
    auto* box = ground->Add<platform::BoxCollider>();
    // The box is 0.1 thick with its centre at -0.05, so its top face lies at -0.05 + 0.05 = 0, the
    // height at which the tests place units and aim the pointer.
    box->SetSize(Vec3(40, 0.1f, 40));
    box->SetCenter(Vec3(0, -0.05f, 0));
    marker = engine.CreateTemplate("Marker");
    // The callback gives the manager its marker and starting energy while the level is being made;
    // the frame stepped afterwards means a test begins on a level that has already run once.
    MakePerkLevel({.abilities = true}, [&](SceneObject& o) {
      o.Get<AbilityManager>()->defaultIndicator = &marker->transform();
      o.Get<AbilityManager>()->energy = energy;
    });
    Frame();
  }
  // Keeps the layer and the isCreep/isTower flags in agreement, as a unit with mismatched ones
  // would be neither clearly hostile nor friendly. defaultHP stays at 1000, far above the HP the
  // tests give, which leaves room for healing. More than one collider puts several spheres on the
  // same object, for checking that one unit is affected once.
  Unit* MakeUnit(bool creep, const Vec3& at, float hp = 100.0f, int colliders = 1) {
    SceneObject* o = engine.CreateObject(creep ? "Creep" : "Tower");
    o->SetLayer(creep ? Vessar::GetLayerCreep() : Vessar::GetLayerTower());
    o->transform().SetPosition(at);
    auto* unit = o->Add<Unit>();
    unit->isCreep = creep;
    unit->isTower = !creep;
    unit->defaultHP = 1000.0f;
    unit->HP = hp;
    for (int i = 0; i < colliders; ++i) o->Add<platform::SphereCollider>()->SetRadius(0.5f);
    return unit;
  }
  void Frame() { engine.Frame(platform::Engine::kDefaultFrameDelta); }
  // Only queues the move: the pointer is there after the next Frame(). Needs the camera that
  // MakeAbilityLevel creates, and works with it even when it is no longer the main one.
  void PointAt(const Vec3& world) {
    const Vec3 s = camera->WorldToScreen(world);
    engine.input().QueueMouseMove(platform::Vec2(s.x, s.y));
  }
  // Press and release go into separate frames so that the game sees both edges of the click. That
  // takes two frames of game time, during which energy below the cap keeps charging.
  void Press(int button = platform::Input::kMouseLeft) {
    engine.input().QueueMouseButton(button, true);
    Frame();
    engine.input().QueueMouseButton(button, false);
    Frame();
  }
  void PressEscape() {
    engine.input().QueueKey(platform::Key::Escape, true);
    Frame();
    engine.input().QueueKey(platform::Key::Escape, false);
    Frame();
  }
  // Takes a position in the level's list, not an ability's ID: a lone record with ID 2 is At(0).
  Ability& At(int index) { return abilities->abilityList[static_cast<std::size_t>(index)]; }
  // Counts from the current game time, so successive calls add up: RunFor(4.9) and then
  // RunFor(0.2) end 5.1 s after the start.
  void RunFor(double seconds) { RunUntil(engine.time().time + seconds); }

  // Both stay null until MakeAbilityLevel has run.
  platform::Camera* camera = nullptr;
  SceneObject* marker = nullptr;
  std::vector<std::string> messages;
  // One entry per announcement, true when target selection starts and false when it ends, so
  // comparing the whole vector checks both the order and that nothing was announced twice.
  std::vector<bool> modes;
  int energyFull = 0, ready = 0, added = 0;

 private:
  std::uint64_t messageToken_ = 0, modeToken_ = 0, fullToken_ = 0, readyToken_ = 0, newToken_ = 0;
};

// --- The record ---

TEST_F(AbilityTest, AvailabilityTestsEnergyThenCooldownThenUses) {
  // The perk names ability ID 2 and takes a fifth off its cost: 10 × (1 - 0.2) = 8.
  SetPerks(R"([{"ID": 0, "type": "AbilitySpecific", "itemIDList": [2], "abCost": 0.2}])");
  MakeAbilityLevel(R"([{"ID": 2, "cost": 10, "maxUseCount": 2}])");
  ASSERT_EQ(PerkManager::PurchasePerk(0), "");
  Ability& a = At(0);
  EXPECT_FLOAT_EQ(a.GetCost(), 8.0f);
  struct Case {
    float energy, cooldown;
    int used;
    const char* result;
  };
  // Each row removes the obstacle the row before it reported. At 7.9 energy all three tests would
  // fail and energy is named; at 8.0, exactly the cost, energy passes and the cooldown is named;
  // then the 2 uses out of 2; with 1 use the ability is available and the answer is empty.
  for (const Case& c : {Case{7.9f, 3, 2, "Insufficient Energy"}, Case{8.0f, 3, 2, "Ability is on cooldown"},
                        Case{8.0f, 0, 2, "Usage limit exceed"}, Case{8.0f, 0, 1, ""}}) {
    SCOPED_TRACE(c.result);
    abilities->energy = c.energy;
    a.currentCD = c.cooldown;
    a.usedCount = c.used;
    EXPECT_EQ(a.IsAvailable(), c.result);
  }
}

TEST_F(AbilityTest, UsesLeftFollowTheLimitAndNoLimitIsMinusOne) {
  // A limit of 0 means unlimited just as a negative one does, so it gives -1 and not "none left".
  MakeAbilityLevel(R"([{"ID": 0, "maxUseCount": 2}, {"ID": 1, "maxUseCount": 0}, {"ID": 2, "maxUseCount": -1}])");
  EXPECT_EQ(At(0).usedRemained, 2);
  EXPECT_EQ(At(1).usedRemained, -1);
  EXPECT_EQ(At(2).usedRemained, -1);
}

TEST_F(AbilityTest, TheDescriptionListsEachEffectInTheWordingOfItsReach) {
  MakeAbilityLevel("[]");
  struct Case {
    bool wholeMap;
    AbilityEffect effect;
    std::string text;
  };
  AbilityEffect damage;
  damage.damageMin = 20, damage.damageMax = 30;
  // The chance is shown as a whole percentage, so 0.255 reads 26%, while the duration keeps its
  // fraction, 2.5s.
  AbilityEffect stunSlow;
  stunSlow.duration = 2.5f, stunSlow.stunChance = 0.255f, stunSlow.slow.slowMultiplier = 0.5f;
  // The total is ticks times value: 4 / 0.5 = 8 ticks of 2.6 make 20.8, shown rounded as 21.
  AbilityEffect dot;
  dot.duration = 4, dot.dot.interval = 0.5f, dot.dot.value = 2.6f;
  AbilityEffect heal;
  heal.HPGainMin = 10, heal.HPGainMax = 12.5f;
  AbilityEffect buffs;
  buffs.duration = 5, buffs.damageBuff = 0.25f, buffs.rangeBuff = 0.1f, buffs.cooldownBuff = 0.333f;
  // With no duration the buff would never be in force, so the expected text is empty even though
  // damageBuff is set.
  AbilityEffect buffWithoutTime;
  buffWithoutTime.damageBuff = 0.25f;
  AbilityEffect tickless;
  tickless.duration = 4, tickless.dot.value = 3;  // interval 0: no dot
  const std::vector<Case> cases = {
      {true, damage, "Deals 20-30 to all hostile on the map\n"},
      {false, damage, "Deals 20-30 to hostile target in range\n"},
      {true, stunSlow,
       "26% chance to stun all hostile on the map for 2.5s\nSlows all hostile on the map down for 2.5s\n"},
      {false, stunSlow, "26% chance to stun hostile target for 2.5s\nSlows hostile target down for 2.5s\n"},
      {true, dot, "Deals 21 to all hostile on the map over 4s\n"},
      {false, dot, "Deals 21 to hostile target over 4s\n"},
      {true, heal, "Restore 10-12.5 of all tower HP\n"},
      {false, heal, "Restore 10-12.5 of friendly target HP\n"},
      {true, buffs,
       "Increase all towers damage by 25%\nIncrease all towers range by 10%\nDecrease all towers cooldown by 33%\n"},
      {false, buffs,
       "Increase friendly target damage by 25%\nIncrease friendly target range by 10%\nDecrease friendly target "
       "cooldown by 33%\n"},
      {true, buffWithoutTime, ""},
      {true, tickless, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Ability a;
    a.requireTargetSelection = !c.wholeMap;
    a.effect = c.effect;
    // The text is read from a clone because Clone copies the effect's duration into its slow and
    // dot, which the cases above leave unset.
    EXPECT_EQ(a.Clone().GetDesp(), c.text);
  }
  // The custom text replaces the generated one: this effect would otherwise read as dealing 20-30.
  Ability custom;
  custom.useCustomDesp = true;
  custom.desp = "Mine";
  custom.effect = damage;
  EXPECT_EQ(custom.GetDesp(), "Mine");
}

TEST_F(AbilityTest, PerkBonusesScaleTheActiveEffectAndNeverTheStoredOne) {
  // Perk 0 applies to ability 3 alone, perk 1 to abilities in general. The damageMin bonus scales
  // both ends of the range: 20 × 1.5 = 30 and 30 × 1.5 = 45.
  SetPerks(R"([{"ID": 0, "type": "AbilitySpecific", "itemIDList": [3], "effects": {"damageMin": 0.5}},
               {"ID": 1, "type": "Ability", "abAOERadius": 0.5, "abCooldown": 0.5}])");
  MakeAbilityLevel(R"([{"ID": 3, "requireTargetSelection": false, "aoeRadius": 2, "cooldown": 10,
                        "effect": {"damageMin": 20, "damageMax": 30}}])");
  ASSERT_EQ(PerkManager::PurchasePerk(0), "");
  ASSERT_EQ(PerkManager::PurchasePerk(1), "");
  EXPECT_EQ(At(0).GetDesp(), "Deals 30-45 to all hostile on the map\n");
  // The stored maximum is still 30, so the bonus is worked out on reading and cannot pile up. The
  // radius grows to 2 × 1.5 = 3, and the cooldown shrinks to 10 × (1 - 0.5) = 5.
  EXPECT_FLOAT_EQ(At(0).effect.damageMax, 30.0f);
  EXPECT_FLOAT_EQ(At(0).GetAOERadius(), 3.0f);
  EXPECT_FLOAT_EQ(At(0).GetCooldown(), 5.0f);
}

TEST_F(AbilityTest, AClonesSlowAndDotLastAsLongAsItsEffect) {
  Ability a;
  a.effect.duration = 3;
  // The slow's own 9 s gives way to the effect's 3 s in the clone, while the source record keeps
  // its 9.
  a.effect.slow = Slow(0.5f, 9.0f);
  a.effect.dot = Dot(1.0f, 0.5f, 2.0f);
  const Ability copy = a.Clone();
  EXPECT_FLOAT_EQ(copy.effect.slow.duration, 3.0f);
  EXPECT_FLOAT_EQ(copy.effect.dot.duration, 3.0f);
  EXPECT_FLOAT_EQ(a.effect.slow.duration, 9.0f);
}

// Cooldown 10 with a perk cutting it by half: usable again after 5 s of game time, ready once.
TEST_F(AbilityTest, TheCooldownRunsInGameTimeAndAnnouncesTheAbilityReadyOnce) {
  SetPerks(R"([{"ID": 0, "type": "Ability", "abCooldown": 0.5}])");
  // Without target selection the ability fires within SelectAbility itself, and a cost of 0 leaves
  // the cooldown as the only thing that can refuse it.
  MakeAbilityLevel(R"([{"ID": 0, "requireTargetSelection": false, "cooldown": 10, "cost": 0}])");
  ASSERT_EQ(PerkManager::PurchasePerk(0), "");
  ASSERT_EQ(AbilityManager::SelectAbility(0), "");
  // Its first pass counts the frame it started in.
  EXPECT_NEAR(AbilityManager::GetAbilityCurrentCD(0), 5.0f, 1.0f / 60.0f + 1e-4f);
  // 4.9 s falls just short of the 5 s cooldown and the later 0.2 s passes it. The refused attempt
  // in between is not counted, so usedCount ends at 2.
  RunFor(4.9);
  EXPECT_EQ(AbilityManager::SelectAbility(0), "Ability is on cooldown");
  EXPECT_EQ(ready, 0);
  RunFor(0.2);
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(AbilityManager::SelectAbility(0), "");
  EXPECT_EQ(At(0).usedCount, 2);
}

// --- Energy ---

TEST_F(AbilityTest, EnergyChargesAtItsRateUpToTheCapAndSaysSoOnce) {
  MakeAbilityLevel("[]", 0.0f);
  RunFor(10.0);
  EXPECT_NEAR(AbilityManager::GetEnergy(), 20.0f, 0.1f);
  // At 2 energy per second, 51 s in all would give 102, so the cap of 100 is reached and holds.
  RunFor(41.0);
  EXPECT_FLOAT_EQ(AbilityManager::GetEnergy(), 100.0f);
  EXPECT_EQ(energyFull, 1);
  // 90 + 30 is cut to 100 as well, but filling up through GainEnergy does not raise the
  // energy-full event again: the count stays at 1.
  abilities->energy = 90.0f;
  AbilityManager::GainEnergy(30);
  EXPECT_FLOAT_EQ(AbilityManager::GetEnergy(), 100.0f);
  EXPECT_EQ(energyFull, 1);
}

TEST_F(AbilityTest, PerksRaiseTheCapAndTheRate) {
  // Both perk values are added as they are, not as fractions: the cap goes from 100 to 150 and the
  // rate from 2 to 3 per second, which gives 30 in 10 s.
  SetPerks(R"([{"ID": 0, "type": "EnergyIncreaseCap", "value": 50}, {"ID": 1, "type": "EnergyRegen", "value": 1}])");
  MakeAbilityLevel("[]", 0.0f);
  ASSERT_EQ(PerkManager::PurchasePerk(0), "");
  ASSERT_EQ(PerkManager::PurchasePerk(1), "");
  EXPECT_FLOAT_EQ(AbilityManager::GetEnergyFull(), 150.0f);
  EXPECT_FLOAT_EQ(AbilityManager::GetEnergyRate(), 3.0f);
  RunFor(10.0);
  EXPECT_NEAR(AbilityManager::GetEnergy(), 30.0f, 0.15f);
}

TEST_F(AbilityTest, AddingAnAbilityListedAlreadyChangesNothing) {
  MakeAbilityLevel(R"([{"ID": 5, "name": "Five"}])");
  // The ID alone decides what counts as a duplicate: this record has no name, yet it is taken for
  // "Five" and dropped without an event.
  Ability again;
  again.ID = 5;
  AbilityManager::AddNewAbility(again);
  EXPECT_EQ(AbilityManager::GetAbilityCount(), 1);
  EXPECT_EQ(added, 0);
  Ability other;
  other.ID = 6;
  other.maxUseCount = 3;
  AbilityManager::AddNewAbility(other);
  EXPECT_EQ(AbilityManager::GetAbilityCount(), 2);
  EXPECT_EQ(At(1).usedRemained, 3);  // initialised
  EXPECT_EQ(added, 1);
}

TEST_F(AbilityTest, APositionOutOfTheListIsRefusedWithAMessage) {
  MakeAbilityLevel(R"([{"ID": 0}])");
  // The capture has to exist before the calls whose log lines it is to collect.
  platform::LogCapture log;
  // The list holds one record, so 1 is the first position past its end. The cooldown query answers
  // 0 for such a position, and the refused selection spends no energy.
  for (int index : {-1, 1, 99}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(AbilityManager::SelectAbility(index), "No ability at position " + std::to_string(index));
    EXPECT_FLOAT_EQ(AbilityManager::GetAbilityCurrentCD(index), 0.0f);
  }
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "no ability at position 99 (the level has 1)"));
  EXPECT_FLOAT_EQ(AbilityManager::GetEnergy(), 100.0f);
}

// --- Effects ---

// A map-wide ability reaches every creep there is when its delay ends, those spawned after
// the activation too, and a creep of two colliders once.
TEST_F(AbilityTest, AMapWideAbilityHitsEveryCreepWhenItLandsEachOnce) {
  MakeAbilityLevel(R"([{"ID": 0, "requireTargetSelection": false, "cost": 30, "effectDelay": 1,
                        "effect": {"damageMin": 5, "damageMax": 5}}])");
  Unit* early = MakeUnit(true, Vec3(-15, 0, 10));
  Unit* twoColliders = MakeUnit(true, Vec3(15, 0, -10), 100.0f, 2);
  Unit* tower = MakeUnit(false, Vec3(0, 0, 0));
  Frame();
  // The cost is taken at activation, not when the effect lands: energy is 100 - 30 = 70 at once,
  // with the delay of 1 s still to run.
  ASSERT_EQ(AbilityManager::SelectAbility(0), "");
  EXPECT_FLOAT_EQ(AbilityManager::GetEnergy(), 70.0f);
  RunFor(0.5);
  // Spawned half a second after activation and half a second before landing. It is hit all the
  // same, so targets are gathered when the delay ends.
  Unit* late = MakeUnit(true, Vec3(5, 0, 5));
  RunFor(0.6);
  EXPECT_FLOAT_EQ(early->HP, 95.0f);
  // Hitting once per collider would have left 90 here.
  EXPECT_FLOAT_EQ(twoColliders->HP, 95.0f);
  EXPECT_FLOAT_EQ(late->HP, 95.0f);
  EXPECT_FLOAT_EQ(tower->HP, 100.0f);  // damage is for hostile units
}

TEST_F(AbilityTest, AnAreaAbilityReachesItsRadiusWithThePerkBonusAndItsMarkerIsAsWide) {
  SetPerks(R"([{"ID": 0, "type": "Ability", "abAOERadius": 0.5}])");
  MakeAbilityLevel(R"([{"ID": 0, "aoeRadius": 2, "effectDelay": 0, "effect": {"damageMin": 5, "damageMax": 5,
                        "duration": 4, "damageBuff": 0.5, "HPGainMin": 7, "HPGainMax": 7}}])");
  ASSERT_EQ(PerkManager::PurchasePerk(0), "");
  Unit* inside = MakeUnit(true, Vec3(2.3f, 0, 0));  // its collider reaches to 2.8
  // The perk widens the radius to 2 × 1.5 = 3. This creep's sphere of 0.5 comes no nearer than 3.7
  // - 0.5 = 3.2, so it is left out.
  Unit* outside = MakeUnit(true, Vec3(3.7f, 0, 0));
  // The same cast treats the two sides differently: creeps take the damage, while the tower gets
  // the damage buff and the healing, 50 + 7 = 57.
  Unit* tower = MakeUnit(false, Vec3(0, 0, 2.2f), 50.0f);
  Frame();
  PointAt(Vec3(0, 0, 0));
  ASSERT_EQ(AbilityManager::SelectAbility(0), "");
  Frame();
  Frame();
  EXPECT_TRUE(AbilityManager::IsSelectingTarget());
  // The marker's scale is a diameter, so a radius of 3 gives 6.
  EXPECT_FLOAT_EQ(abilities->defaultIndicator->localScale().x, 6.0f);
  EXPECT_TRUE(abilities->defaultIndicator->object().active());
  Press();
  RunFor(0.2);
  EXPECT_FLOAT_EQ(inside->HP, 95.0f);
  EXPECT_FLOAT_EQ(outside->HP, 100.0f);
  EXPECT_FLOAT_EQ(tower->HP, 57.0f);
  EXPECT_GT(tower->support.dmgABMul, 0.0f);
  EXPECT_FALSE(AbilityManager::IsSelectingTarget());
  EXPECT_FALSE(abilities->defaultIndicator->object().active());
  EXPECT_EQ(modes, (std::vector<bool>{true, false}));
}

TEST_F(AbilityTest, EscapeOrARightClickEndsTheSelectionAndSpendsNothing) {
  // No requireTargetSelection is given, and the record then asks for a target, so selecting it
  // only starts the aiming; the cost is due on confirmation.
  MakeAbilityLevel(R"([{"ID": 0, "cost": 30}])");
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way == 0 ? "Escape" : "right click");
    // Both ways run in the same level, so the record is cleared for each round to show its own
    // start and end.
    modes.clear();
    ASSERT_EQ(AbilityManager::SelectAbility(0), "");
    Frame();
    Frame();
    if (way == 0)
      PressEscape();
    else
      Press(platform::Input::kMouseRight);
    Frame();
    EXPECT_EQ(modes, (std::vector<bool>{true, false}));
    EXPECT_FLOAT_EQ(AbilityManager::GetEnergy(), 100.0f);
    EXPECT_EQ(At(0).usedCount, 0);
  }
}

TEST_F(AbilityTest, ASecondSelectionEndsTheFirstAnnouncingItsEndOnce) {
  MakeAbilityLevel(R"([{"ID": 0, "cost": 10}, {"ID": 1, "cost": 20}])");
  PointAt(Vec3(1, 0, 1));
  ASSERT_EQ(AbilityManager::SelectAbility(0), "");
  Frame();
  Frame();
  ASSERT_EQ(AbilityManager::SelectAbility(1), "");
  Frame();
  Frame();
  // The entries are the first selection starting, its end brought about by the second, and the
  // second starting. The click then adds one more false.
  EXPECT_EQ(modes, (std::vector<bool>{true, false, true}));
  Press();
  Frame();
  EXPECT_EQ(modes, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(At(0).usedCount, 0);
  EXPECT_EQ(At(1).usedCount, 1);
  EXPECT_NEAR(AbilityManager::GetEnergy(), 80.0f, 0.1f);  // and what charged meanwhile
}

// Energy spent elsewhere while the player aims: the confirmation is refused on screen, ends the
// selection and spends nothing, so energy never goes below 0.
TEST_F(AbilityTest, AConfirmationThatCanNoLongerBePaidIsRefusedAsAGameMessage) {
  // 40 energy covers the cost of 30 when the ability is selected; the drop to 10 during aiming
  // means that the check has to be made again at the click.
  MakeAbilityLevel(R"([{"ID": 0, "cost": 30}])", 40.0f);
  PointAt(Vec3(1, 0, 1));
  ASSERT_EQ(AbilityManager::SelectAbility(0), "");
  Frame();
  Frame();
  abilities->energy = 10.0f;
  Press();
  Frame();
  EXPECT_EQ(messages, (std::vector<std::string>{"Insufficient Energy"}));
  EXPECT_FALSE(AbilityManager::IsSelectingTarget());
  // A lower bound, since energy goes on charging; paying regardless would have left about 10 - 30
  // = -20.
  EXPECT_GE(AbilityManager::GetEnergy(), 10.0f);
  EXPECT_EQ(At(0).usedCount, 0);
}

TEST_F(AbilityTest, ASingleUnitPickOnTheGroundOrADyingUnitIsAnInvalidTarget) {
  MakeAbilityLevel(R"([{"ID": 0, "cost": 10, "singleUnitTargeting": true, "effect": {"damageMin": 1, "damageMax": 1}}])");
  Unit* dying = MakeUnit(true, Vec3(4, 0, 4));
  Frame();
  // Sets only the flag, leaving the object and its collider in place, so the pointer is over a
  // unit that must no longer be accepted.
  dying->destroyed = true;
  // The first point is bare ground, the second the dying creep. Messages are cleared for each, so
  // each pick has to be refused with one message of its own.
  for (const Vec3& at : {Vec3(-4, 0, -4), Vec3(4, 0, 4)}) {
    SCOPED_TRACE(at.x);
    messages.clear();
    PointAt(at);
    ASSERT_EQ(AbilityManager::SelectAbility(0), "");
    Frame();
    Frame();
    Press();
    Frame();
    EXPECT_EQ(messages, (std::vector<std::string>{"Invalid target for ability"}));
    EXPECT_FLOAT_EQ(AbilityManager::GetEnergy(), 100.0f);
  }
}

// The picked creep dies before the effect lands: nobody gets it, least of all the creep beside it.
TEST_F(AbilityTest, ASingleUnitEffectWhoseTargetIsGoneWhenItLandsReachesNobody) {
  MakeAbilityLevel(R"([{"ID": 0, "cost": 10, "singleUnitTargeting": true, "effectDelay": 1,
                        "effect": {"damageMin": 9, "damageMax": 9}}])");
  Unit* picked = MakeUnit(true, Vec3(4, 0, 4));
  // Only about 0.85 away from the picked creep, so their spheres overlap; an effect that looked
  // for units around the picked spot would reach this one.
  Unit* beside = MakeUnit(true, Vec3(4.6f, 0, 4.6f));
  Unit* target = MakeUnit(true, Vec3(-6, 0, 0));
  Frame();
  // The first round loses its target during the delay. The second leaves its target alive, which
  // shows that the same ability does land: 100 - 9 = 91.
  for (Unit* unit : {picked, target}) {
    PointAt(unit->transform().position());
    ASSERT_EQ(AbilityManager::SelectAbility(0), "");
    Frame();
    Frame();
    Press();
    Frame();
    if (unit == picked) picked->Destroyed();
    RunFor(1.2);
    // Clears the cooldown so that the second round's selection is not refused for it.
    At(0).currentCD = 0;
  }
  EXPECT_FLOAT_EQ(beside->HP, 100.0f);
  EXPECT_FLOAT_EQ(target->HP, 91.0f);
  // The cast whose target was gone still counts as a use.
  EXPECT_EQ(At(0).usedCount, 2);
}

// With a finger on the screen the selection follows finger 0: it waits for the next touch, aims
// where that finger is and fires where it lifts.
TEST_F(AbilityTest, OnATouchScreenTheAbilityFiresWhereTheFingerLifts) {
  MakeAbilityLevel(R"([{"ID": 0, "cost": 10, "aoeRadius": 1, "effectDelay": 0, "effect": {"damageMin": 4, "damageMax": 4}}])");
  Unit* creep = MakeUnit(true, Vec3(6, 0, -3));
  Frame();
  auto screen = [&](const Vec3& at) {
    const Vec3 s = camera->WorldToScreen(at);
    return platform::Vec2(s.x, s.y);
  };
  // This finger is down before the ability is selected, like a tap on its button, and far from the
  // creep, so a wrong pick at its lift would leave the creep unhurt.
  engine.input().QueueTouch(0, platform::TouchEvent::Down, screen(Vec3(-10, 0, 10)));
  Frame();
  ASSERT_EQ(AbilityManager::SelectAbility(0), "");
  Frame();
  Frame();
  engine.input().QueueTouch(0, platform::TouchEvent::Up, screen(Vec3(-10, 0, 10)));
  Frame();
  EXPECT_TRUE(AbilityManager::IsSelectingTarget());
  EXPECT_EQ(At(0).usedCount, 0);  // the lift of the finger that chose it is no pick
  engine.input().QueueTouch(0, platform::TouchEvent::Down, screen(creep->transform().position()));
  Frame();
  Frame();
  engine.input().QueueTouch(0, platform::TouchEvent::Up, screen(creep->transform().position()));
  Frame();
  // The effect has no delay, but it gets a moment of game time to land before the HP is checked:
  // 100 - 4 = 96.
  RunFor(0.1);
  EXPECT_EQ(At(0).usedCount, 1);
  EXPECT_FLOAT_EQ(creep->HP, 96.0f);
  EXPECT_FALSE(AbilityManager::IsSelectingTarget());
}

TEST_F(AbilityTest, WithoutAMainCameraThePointerCastsNoRay) {
  MakeAbilityLevel(R"([{"ID": 0, "cost": 10, "singleUnitTargeting": true}])");
  // PointAt still converts through the fixture's own pointer, so the input is the same as with a
  // main camera; only the game's search for one comes up empty. The click then picks no unit and
  // ends the selection with the usual refusal.
  camera->isMain = false;
  PointAt(Vec3(0, 0, 0));
  ASSERT_EQ(AbilityManager::SelectAbility(0), "");
  Frame();
  Frame();
  Press();
  Frame();
  EXPECT_EQ(messages, (std::vector<std::string>{"Invalid target for ability"}));
  EXPECT_FALSE(AbilityManager::IsSelectingTarget());
}

}  // namespace
}  // namespace vessar::test
