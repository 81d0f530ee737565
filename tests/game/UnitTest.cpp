/*
 * Checks how a unit's stats, damage, regeneration, status effects, death and animation behave, by
 * driving real components in a small engine. Most tests build a unit through the fixture, hand it
 * a prepared hit or effect, advance simulated time with RunFor and then read the unit's fields.
 * Overlay texts and damage events come back through two global events that the fixture listens to
 * for as long as it lives. The last part covers animation, pooling, loading a unit from JSON, and
 * overlapping effects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/GameComponents.h"
#include "core/TextOverlay.h"
#include "core/Vessar.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "units/AttackInstance.h"
#include "units/ObjectPoolManager.h"
#include "units/Unit.h"
#include "units/UnitAnimation.h"

using namespace vessar;

namespace {

// GoogleTest builds a new fixture for each test, so the engine, the collected texts and the event
// counter start fresh every time.
class UnitTest : public ::testing::Test {
 protected:
  UnitTest() {
    textToken = TextOverlay::onTextOverlayE().Subscribe([this](const TextOverlay& t) { texts.push_back(t); });
    damagedToken = Vessar::onUnitDamagedE().Subscribe([this](Unit*) { ++damagedEvents; });
  }
  // The events are reached through static functions and outlive the fixture, while both handlers
  // capture this. Without unsubscribing, a later test's hit would call into a destroyed object.
  ~UnitTest() override {
    TextOverlay::onTextOverlayE().Unsubscribe(textToken);
    Vessar::onUnitDamagedE().Unsubscribe(damagedToken);
  }

  // Gives the unit one default stat level, which the effective-stat getters read from, and sets
  // defaultHP before Init because Init fills the current HP from it. A test that changes
  // defaultShield afterwards has to call Init again for the shield to be filled.
  Unit* MakeUnit(float hp = 100.0f) {
    auto* unit = engine.CreateObject("Unit")->Add<Unit>();
    unit->levels.stats = {UnitStat{}};
    unit->defaultHP = hp;
    unit->Init();
    return unit;
  }
  // Builds a hit whose damage is already settled, with no roll involved, so a test can predict the
  // exact HP and shield that remain. The total is kept equal to the two parts.
  static AttackInstance Hit(float toHP, float toShield = 0.0f) {
    AttackInstance a;
    a.processed = true;
    a.damageHP = toHP;
    a.damageShield = toShield;
    a.damage = toHP + toShield;
    return a;
  }

  platform::Engine engine;
  // Holds copies in order of arrival from whichever unit raised them, so tests index it by
  // sequence.
  std::vector<TextOverlay> texts;
  int damagedEvents = 0;
  platform::Event<void(const TextOverlay&)>::Token textToken;
  platform::Event<void(Unit*)>::Token damagedToken;
};

// Each row changes a few modifiers on a fresh unit and compares one getter with a figure worked
// out by hand.
TEST_F(UnitTest, EffectiveStatsWithBuffTermsAndClamps) {
  struct Case {
    std::string name;
    std::function<void(Unit&)> setup;
    std::function<float(const Unit&)> get;
    float expected;
  };
  const std::vector<Case> cases = {
      {"damage with buff and ability terms",
       [](Unit& u) {
         // The two terms are summed before they scale the base: 5 × (1 + 0.2 + 0.3) = 7.5, whereas
         // compounding them would give 7.8.
         u.status.damageBuffMul = 0.2f;
         u.support.dmgABMul = 0.3f;
       },
       [](const Unit& u) { return u.GetDamageMin(); }, 7.5f},
      {"damage never negative", [](Unit& u) { u.status.damageBuffMul = -3.0f; },
       [](const Unit& u) { return u.GetDamageMax(); }, 0.0f},
      {"cooldown reduced", [](Unit& u) { u.status.cooldownBuffMul = 0.25f; },
       [](const Unit& u) { return u.GetCooldown(); }, 0.75f},
      {"cooldown floor",
       [](Unit& u) {
         // Together the reductions come to 1.3, which would make the cooldown negative (1 − 1.3 =
         // −0.3), so the result stops at the floor of 0.05.
         u.status.cooldownBuffMul = 0.7f;
         u.support.cdABMul = 0.6f;
       },
       [](const Unit& u) { return u.GetCooldown(); }, 0.05f},
      {"range never negative", [](Unit& u) { u.status.rangeBuffMul = -1.5f; },
       [](const Unit& u) { return u.GetRange(); }, 0.0f},
      {"range with both terms",
       [](Unit& u) {
         u.status.rangeBuffMul = 0.1f;
         u.support.rangeABMul = 0.4f;
       },
       [](const Unit& u) { return u.GetRange(); }, 15.0f},
      {"min range unmodified",
       [](Unit& u) {
         // A range buff of 1 would double the value to 4 if it applied here; the expected 2 shows
         // that the minimum range ignores it.
         u.levels.stats[0].minRange = 2;
         u.status.rangeBuffMul = 1;
       },
       [](const Unit& u) { return u.GetRangeMin(); }, 2.0f},
      {"hit adds its buff",
       [](Unit& u) {
         // Hit, dodge and critical chance take their buff as a plain addition, 0.7 + 0.2 = 0.9,
         // not as a multiplier.
         u.levels.stats[0].hit = 0.7f;
         u.status.hitBuffMod = 0.2f;
       },
       [](const Unit& u) { return u.GetHit(); }, 0.9f},
      {"dodge adds its buff",
       [](Unit& u) {
         u.dodgeChance = 0.1f;
         u.status.dodgeBuffMod = 0.15f;
       },
       [](const Unit& u) { return u.GetDodge(); }, 0.25f},
      {"crit chance adds its buff",
       [](Unit& u) {
         u.levels.stats[0].crit.chance = 0.1f;
         u.status.criticalBuffMod = 0.05f;
       },
       [](const Unit& u) { return u.GetCritChance(); }, 0.15f},
      {"stagger without perk", [](Unit& u) { u.isTower = true; },
       [](const Unit& u) { return u.GetHPStaggerDuration(); }, 10.0f},
      {"full HP of a tower without perks", [](Unit& u) { u.isTower = true; },
       [](const Unit& u) { return u.GetFullHP(); }, 100.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new unit per row keeps one row's modifiers from leaking into the next.
    Unit* unit = MakeUnit();
    c.setup(*unit);
    EXPECT_FLOAT_EQ(c.get(*unit), c.expected);
  }
}

TEST_F(UnitTest, StaggerHoldsRegenerationButNotTheSupportBuff) {
  Unit* creep = MakeUnit();
  creep->HPRegenRate = 1.0f;
  creep->ApplyEffect(Hit(50.0f));
  ASSERT_FLOAT_EQ(creep->HP, 50.0f);
  engine.RunFor(9.5);
  EXPECT_FLOAT_EQ(creep->HP, 50.0f);  // still staggered
  // This brings the time since the hit to 11.5 s. The 10 s stagger leaves 1.5 s of regeneration at
  // 1 HP per second, hence 51.5, with a tolerance for frame steps.
  engine.RunFor(2.0);
  EXPECT_NEAR(creep->HP, 51.5f, 0.1f);  // regenerating from about 10 s on

  Unit* buffed = MakeUnit();
  buffed->ApplyEffect(Hit(50.0f));
  buffed->regenHPBuff = 2.0f;
  engine.RunFor(1.0);
  EXPECT_NEAR(buffed->HP, 52.0f, 0.1f);  // the support buff heals through stagger
  engine.RunFor(100.0);
  EXPECT_FLOAT_EQ(buffed->HP, 100.0f);  // clamped at full
}

TEST_F(UnitTest, ShieldRegeneratesOnlyWithABaseShield) {
  Unit* none = MakeUnit();
  // A regeneration rate alone must not create a shield: with no base shield the value has to stay
  // at 0.
  none->shieldRegenRate = 5.0f;
  Unit* shielded = MakeUnit();
  shielded->defaultShield = 10.0f;
  shielded->Init();
  // The shield drops from 10 to 2; the 0.5 s left after its stagger then adds 0.5, giving 2.5.
  shielded->ApplyEffect(Hit(0.0f, 8.0f));
  engine.RunFor(1.5);  // 1 s of shield stagger, then 1 per second
  EXPECT_FLOAT_EQ(none->shield, 0.0f);
  EXPECT_NEAR(shielded->shield, 2.5f, 0.1f);
}

TEST_F(UnitTest, HitShowsRoundedWhiteTextAndPublishes) {
  Unit* unit = MakeUnit();
  AttackInstance missed = Hit(30.0f);
  // A miss must leave no trace at all: HP, texts, the event count and the stagger timer are each
  // checked.
  missed.missed = true;
  unit->ApplyEffect(missed);
  EXPECT_FLOAT_EQ(unit->HP, 100.0f);
  EXPECT_TRUE(texts.empty());
  EXPECT_EQ(damagedEvents, 0);
  EXPECT_FLOAT_EQ(unit->currentHPStagger, 0.0f);

  unit->ApplyEffect(Hit(7.5f, 0.0f));
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].msg, "8");
  EXPECT_TRUE(texts[0].useColor);
  EXPECT_EQ(texts[0].color, platform::Color(1, 1, 1, 1));
  EXPECT_LE(glm::length(texts[0].pos - unit->GetTextOverlayPos()), 0.75f * 1.8f);  // scattered nearby
  EXPECT_EQ(damagedEvents, 1);
  EXPECT_FLOAT_EQ(unit->currentHPStagger, 10.0f);

  // HP is 92.5 here, so only 7.5 fits below the maximum, yet the text shows the 20 asked for.
  // Healing raises no damage event.
  unit->RestoreHP(20.0f);  // green, clamped at full
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1].msg, "20");
  EXPECT_EQ(texts[1].color, platform::Color(0, 1, 0.4f, 1));
  EXPECT_FLOAT_EQ(unit->HP, 100.0f);
  EXPECT_EQ(damagedEvents, 1);
}

// Follow-up effects of a hit apply only if the unit lives through it.
TEST_F(UnitTest, ShieldBreakOnSurvivorAndNoEffectsOnTheKilled) {
  Unit* survivor = MakeUnit();
  survivor->defaultShield = 10.0f;
  survivor->Init();
  // Plain damage would leave 8 of the 10 shield points. Breaking clears the base value as well as
  // the current one, and without a base the shield cannot regenerate.
  AttackInstance breaking = Hit(5.0f, 2.0f);
  breaking.breakShield = true;
  breaking.stunned = true;
  breaking.stun = Stun(1.0f, 0.5f);
  survivor->ApplyEffect(breaking);
  EXPECT_FLOAT_EQ(survivor->shield, 0.0f);
  EXPECT_FLOAT_EQ(survivor->defaultShield, 0.0f);
  EXPECT_TRUE(survivor->stunned);
  engine.RunFor(0.6);
  EXPECT_FALSE(survivor->stunned);

  Unit* victim = MakeUnit(10.0f);
  victim->defaultShield = 10.0f;
  victim->Init();
  // Takes exactly the 10 HP the victim has, so it dies and both the shield break and the slow must
  // be skipped.
  AttackInstance killing = Hit(10.0f, 4.0f);
  killing.breakShield = true;
  killing.slowed = true;
  killing.slow = Slow(0.5f, 3.0f);
  victim->ApplyEffect(killing);
  EXPECT_TRUE(victim->destroyed);
  EXPECT_FLOAT_EQ(victim->defaultShield, 10.0f);
  EXPECT_FLOAT_EQ(victim->slowMultiplier, 1.0f);
  const std::size_t textsSoFar = texts.size();
  victim->ApplyEffect(Hit(5.0f));  // a destroyed unit ignores later deliveries
  EXPECT_EQ(texts.size(), textsSoFar);
}

TEST_F(UnitTest, DestroyedUnitReturnsToThePoolAfterItsAnimation) {
  platform::SceneObject* prefab = engine.CreateTemplate("Creep");
  auto* unit = prefab->Add<Unit>();
  unit->levels.stats = {UnitStat{}};
  platform::SceneObject* model = engine.CreateTemplate("Model", &prefab->transform());
  // An offset other than zero, so that the later check can tell a restored position from a reset
  // to the origin.
  model->transform().SetLocalPosition({0, 0.5f, 0});
  auto* animation = prefab->Add<UnitAnimation>();
  animation->animator = model->Add<platform::Animator>();
  animation->clipDestroyed = platform::AnimationClip{"Die", 1.2f};

  ObjectPoolManager::New(prefab, 1);
  // The pool hands out a clone, so the unit, its animator and its model have to be fetched from
  // the creep and not from the prefab.
  platform::SceneObject* creep = ObjectPoolManager::Spawn(prefab, {3, 0, 0}, platform::Identity());
  auto* live = creep->Get<Unit>();
  live->Init();
  engine.RunFor(0.05);  // first tick: the clips are substituted
  auto* animator = creep->transform().child(0)->object().Get<platform::Animator>();
  ASSERT_EQ(live->uAnimation.get(), creep->Get<UnitAnimation>());
  animator->transform().SetLocalPosition({1, 1, 1});  // moved by the death animation

  // PlayAnimDestroyed returns the clip's 1.2 s, which Destroyed uses as the delay before the
  // object goes back to the pool: still active after 1.1 s, inactive after 1.3 s.
  live->Destroyed(live->PlayAnimDestroyed());
  EXPECT_TRUE(animator->GetBool("Destroyed"));
  engine.RunFor(1.1);
  EXPECT_TRUE(creep->active());
  engine.RunFor(0.2);
  EXPECT_FALSE(creep->active());
  EXPECT_EQ(ObjectPoolManager::Instance()->poolList[0].InactiveCount(), 1u);

  // Reused: upright, in place, and alive again.
  EXPECT_EQ(ObjectPoolManager::Spawn(prefab), creep);
  // Init is what makes a reused unit fit for play: it clears the destroyed flag and the animator's
  // bool and puts the model back at its template position.
  live->Init();
  EXPECT_FALSE(animator->GetBool("Destroyed"));
  EXPECT_EQ(animator->transform().localPosition(), platform::Vec3(0, 0.5f, 0));
  EXPECT_FALSE(live->destroyed);
}

TEST_F(UnitTest, WithoutAnimatorTheAnimationWarnsOnceAndDelaysNothing) {
  platform::SceneObject* object = engine.CreateObject("Creep");
  // Kept inactive while it is assembled, so both components and their settings are in place before
  // the object goes live.
  object->SetActive(false);
  auto* unit = object->Add<Unit>();
  unit->levels.stats = {UnitStat{}};
  auto* animation = object->Add<UnitAnimation>();
  animation->attackDelay = 0.4f;
  animation->clipDestroyed = platform::AnimationClip{"Die", 1.0f};
  object->SetActive(true);
  platform::LogCapture log;
  engine.RunFor(0.1);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "Animator component is not assigned for UnitAnimation"));
  EXPECT_EQ(log.lines().size(), 1u);
  // Both delays are 0 although attackDelay and a one-second clip are set, so a unit without an
  // animator attacks and dies without waiting.
  EXPECT_FLOAT_EQ(unit->PlayAnimAttack(), 0.0f);
  EXPECT_FLOAT_EQ(unit->PlayAnimDestroyed(), 0.0f);
}

TEST_F(UnitTest, AttackAnimationDelayWithAndWithoutClip) {
  auto* animation = engine.CreateObject("Tower")->Add<UnitAnimation>();
  auto* animator = engine.CreateObject("Model")->Add<platform::Animator>();
  animation->animator = animator;
  animation->attackDelay = 0.4f;
  // The delay comes from attackDelay and not from the clip's length of 0.6. A missing clip only
  // suppresses the trigger.
  EXPECT_FLOAT_EQ(animation->PlayAttack(), 0.4f);
  EXPECT_EQ(animator->TriggerCount("Attack"), 0);
  animation->clipAttack = platform::AnimationClip{"Shoot", 0.6f};
  EXPECT_FLOAT_EQ(animation->PlayAttack(), 0.4f);
  EXPECT_EQ(animator->TriggerCount("Attack"), 1);
  animation->PlayMove(2.5f);
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.5f);
}

// The JSON lists its fields flat on the unit, but they end up in nested records such as levels and
// targeting.
TEST_F(UnitTest, ContentFieldsLandInTheirRecordsAndInstancesPointIntoTheirOwnTree) {
  // The loader looks component types up by name, so they must be registered before the template is
  // loaded.
  platform::RegisterEngineComponents();
  RegisterGameComponents();
  platform::Resources::SetMemoryFile("Units/Gun", R"({
    "components": [{"type": "Unit", "fields": {
      "unitName": "Gun", "stats": [{"range": 7}, {"range": 9}], "currentActiveStat": 1,
      "targetPriority": "Weakest", "dirScanFOV": 90, "barrelObject": "#Barrel",
      "shootPoints": ["#Barrel/Muzzle"]}}],
    "children": [{"name": "Barrel", "children": [{"name": "Muzzle"}]}]
  })");
  platform::SceneObject* gun = platform::Resources::LoadTemplate(engine, "Units/Gun");
  platform::Resources::ClearMemoryFiles();
  ASSERT_NE(gun, nullptr);
  // References like "#Barrel" must be redirected on instantiation; otherwise the copy would aim
  // the template's barrel.
  platform::SceneObject* copy = engine.Instantiate(*gun);
  const Unit* unit = copy->Get<Unit>();
  EXPECT_EQ(unit->unitName, "Gun");
  ASSERT_EQ(unit->levels.stats.size(), 2u);
  EXPECT_EQ(unit->levels.currentActiveStat, 1);
  EXPECT_FLOAT_EQ(unit->GetRange(), 9.0f);
  EXPECT_EQ(unit->targeting.targetPriority, TargetPriority::Weakest);
  EXPECT_FLOAT_EQ(unit->targeting.dirScanFOV, 90.0f);
  EXPECT_EQ(unit->targeting.barrelObject.get(), copy->transform().Find("Barrel"));
  ASSERT_EQ(unit->GetShootPointCount(), 1);
  EXPECT_EQ(unit->targeting.shootPoints[0].get(), copy->transform().Find("Barrel/Muzzle"));
}

// Random is the last priority and Nearest the first, so the first two rows cross the ends in
// either direction, while the third moves two places without wrapping.
TEST_F(UnitTest, TargetPriorityWrapsBothWays) {
  struct Case {
    TargetPriority from;
    int step;
    TargetPriority to;
  } cases[] = {
      {TargetPriority::Random, 1, TargetPriority::Nearest},
      {TargetPriority::Nearest, -1, TargetPriority::Random},
      {TargetPriority::Weakest, 2, TargetPriority::First},
  };
  Unit* unit = MakeUnit();
  for (const Case& c : cases) {
    unit->targeting.targetPriority = c.from;
    unit->IterateTargetPriority(c.step);
    EXPECT_EQ(unit->targeting.targetPriority, c.to);
  }
}

// The smaller multiplier is the stronger slow. The 0.5 slow runs from 0 to 3 s and the 0.3 slow
// from 1 to 4 s, so the checks at 3.5 s and 4.5 s see 0.3 and then normal speed. Two ticks of 5
// damage take HP from 100 to 90.
TEST_F(UnitTest, DotTicksAndOverlappingSlowsKeepTheStrongest) {
  Unit* unit = MakeUnit(100.0f);
  unit->ApplyDot(Dot(2.5f, 1.0f, 5.0f));  // two ticks
  unit->ApplySlow(Slow(0.5f, 3.0f));
  engine.RunFor(1.0);
  unit->ApplySlow(Slow(0.3f, 3.0f));
  EXPECT_FLOAT_EQ(unit->slowMultiplier, 0.3f);
  engine.RunFor(2.5);  // the first slow has expired
  EXPECT_FLOAT_EQ(unit->HP, 90.0f);
  EXPECT_FLOAT_EQ(unit->slowMultiplier, 0.3f);
  engine.RunFor(1.0);
  EXPECT_FLOAT_EQ(unit->slowMultiplier, 1.0f);
}

}  // namespace
