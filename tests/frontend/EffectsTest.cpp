// The picture's effects, headless (an empty scene but where a level is played): what each effect puts up and how long it lasts, a pause that
// holds them, the marks on slowed and stunned creeps, and FixedPath played with and without
// effects following it: the same game, while flashes, sparks and bursts come and go.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/ResourceManager.h"
#include "frontend/Effects.h"
#include "game/GameComponents.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "units/Unit.h"

namespace vessar::frontend {
namespace {

using platform::Vec3;

// Steps a real Engine frame by frame and lets an Effects object follow it, then looks at the
// particles and rings it holds and at the vertices it emits. The fixture supplies the engine, a
// scene manager, and the disc and band buffers that Emit fills; Play is the clock of its tests.
// Effects are made by direct calls or arise from the level being played. The last test leaves the
// fixture aside and compares two whole runs of a level, each on an engine of its own.
class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Resources::SetRoot(VESSAR_ASSETS);
    platform::RegisterEngineComponents();
    RegisterGameComponents();
    previous_ = platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
    engine.Seed(1);
  }
  // The log sink is shared by the whole process, so the one SetUp replaced has to go back or later
  // tests would stay silent.
  void TearDown() override { platform::Log::SetSink(std::move(previous_)); }

  // Seconds become whole frames at 60 a second, rounded to the nearest: 0.05 gives 3 and 2.0 gives
  // 120. Effects follow after each frame and so see the state that frame left; with null only the
  // game moves on.
  void Play(float seconds, Effects* effects) {
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) {
      engine.Frame(platform::Engine::kDefaultFrameDelta);
      if (effects) effects->Follow(engine);
    }
  }
  std::vector<Unit*> Creeps() const {
    std::vector<Unit*> creeps;
    for (Unit* u : engine.Live<Unit>())
      if (u->IsCreep() && !u->IsDestroyed()) creeps.push_back(u);
    return creeps;
  }

  platform::Engine engine;
  // Built from engine, so it must stay declared after it: members are constructed in this order
  // and destroyed in reverse.
  platform::SceneManager scenes{engine};
  View view;
  std::vector<EffectVertex> discs, bands;

 private:
  platform::Log::Sink previous_;
};

TEST_F(EffectsTest, EachEffectShowsAndIsGoneWithinTwoSeconds) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below can capture nothing and get the fresh Effects
    // of their case as an argument.
    void (*make)(Effects&);
    bool ring;
  };
  const Case cases[] = {
      {"muzzle flash", [](Effects& e) { e.MuzzleFlash({0, 1, 0}, {0, 0, 1}); }, false},
      {"hit sparks", [](Effects& e) { e.HitSparks({0, 1, 0}); }, false},
      {"explosion", [](Effects& e) { e.Explosion({0, 1, 0}, 2.5f); }, true},
      {"death burst", [](Effects& e) { e.DeathBurst({0, 1, 0}, {1, 0, 0, 1}, 1.0f); }, false},
      {"build dust", [](Effects& e) { e.Dust({0, 0, 0}, 1.0f, {0.6f, 0.5f, 0.4f, 0.8f}); }, true},
      {"upgrade sparkle", [](Effects& e) { e.Sparkle({0, 0, 0}, 1.0f, {0.5f, 0.8f, 1, 1}); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Effects effects;
    effects.Follow(engine);
    c.make(effects);
    EXPECT_GT(effects.particles().size(), 0u);
    EXPECT_EQ(effects.rings().size(), c.ring ? 1u : 0u);
    // The buffers belong to the fixture and are shared by the cases, so they are emptied to count
    // the vertices of this effect alone.
    discs.clear();
    bands.clear();
    effects.Emit(engine, view, discs, bands);
    // Each particle is one quad of four vertices.
    EXPECT_EQ(discs.size(), 4 * effects.particles().size());
    EXPECT_GE(bands.size(), c.ring ? 4u : 0u);
    Play(2.0f, &effects);
    EXPECT_TRUE(effects.particles().empty());
    EXPECT_TRUE(effects.rings().empty());
  }
}

TEST_F(EffectsTest, AnExplosionsShockRingWidensToTheAreaOfItsDamage) {
  Effects effects;
  effects.Follow(engine);
  effects.Explosion({3, 0.5f, 4}, 2.5f);
  ASSERT_EQ(effects.rings().size(), 1u);
  EXPECT_FLOAT_EQ(effects.rings()[0].endRadius, 2.5f);
  EXPECT_FLOAT_EQ(effects.rings()[0].centre.x, 3.0f);
}

TEST_F(EffectsTest, APauseHoldsEveryParticleWhereItIs) {
  Effects effects;
  effects.Follow(engine);
  effects.HitSparks({0, 1, 0});
  Play(0.05f, &effects);
  // A copy, not a reference, since the list is compared with its own later state.
  const std::vector<Effects::Particle> before = effects.particles();
  ASSERT_FALSE(before.empty());
  // Frames still run and Follow is still called 60 times below, but game time stands still.
  // Positions and ages must therefore match exactly, not just nearly.
  engine.time().timeScale = 0.0f;
  Play(1.0f, &effects);
  ASSERT_EQ(effects.particles().size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(effects.particles()[i].position, before[i].position);
    EXPECT_EQ(effects.particles()[i].age, before[i].age);
  }
}

TEST_F(EffectsTest, ASlowedCreepWalksInARingAndAStunnedOneHasThreeStars) {
  ASSERT_TRUE(scenes.LoadNow("Vessar_Demo_FixedPath"));
  Play(12.0f, nullptr);
  std::vector<Unit*> creeps = Creeps();
  ASSERT_GE(creeps.size(), 2u);
  Effects effects;
  effects.Follow(engine);
  discs.clear();
  bands.clear();
  effects.Emit(engine, view, discs, bands);
  // The level may put up discs and bands of its own, so the marks are measured as the growth over
  // this first count. No frame is played between the two Emit calls, which leaves the two changed
  // creeps as the only difference.
  const std::size_t plainBands = bands.size(), plainDiscs = discs.size();
  creeps[0]->slowMultiplier = 0.5f;
  creeps[1]->stunned = true;
  discs.clear();
  bands.clear();
  effects.Emit(engine, view, discs, bands);
  EXPECT_EQ(bands.size() - plainBands, 20u * 4u);  // one ring of twenty pieces
  EXPECT_EQ(discs.size() - plainDiscs, 3u * 4u);   // three stars
}

// What the game comes to after 40 s: the same with or without effects following every frame.
struct Outcome {
  std::vector<int> resources;
  std::size_t creeps = 0;
  double time = 0.0;
  // The highest count seen after a frame; it stays 0 in the run without effects.
  std::size_t mostParticles = 0;
};

// Both runs start from a new engine with the same seed and play the same 2400 frames, so following
// is the only thing that differs between them.
Outcome PlayFixedPath(bool withEffects) {
  Outcome outcome;
  platform::Engine engine;
  engine.Seed(1);
  platform::SceneManager scenes(engine);
  EXPECT_TRUE(scenes.LoadNow("Vessar_Demo_FixedPath"));
  Effects effects;
  for (int i = 0; i < 40 * 60; ++i) {
    engine.Frame(platform::Engine::kDefaultFrameDelta);
    if (!withEffects) continue;
    effects.Follow(engine);
    outcome.mostParticles = std::max(outcome.mostParticles, effects.particles().size());
  }
  // Read while this run's engine and level are still alive, and copied as plain values so the
  // outcome outlasts them.
  for (const Rsc& rsc : ResourceManager::GetResourceList()) outcome.resources.push_back(rsc.value);
  for (Unit* u : engine.Live<Unit>())
    if (u->IsCreep() && !u->IsDestroyed()) ++outcome.creeps;
  outcome.time = engine.time().time;
  return outcome;
}

TEST(EffectsPlayTest, FollowingTheGameLeavesItsOutcomeAsItIs) {
  platform::Resources::SetRoot(VESSAR_ASSETS);
  platform::RegisterEngineComponents();
  RegisterGameComponents();
  auto previous = platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
  const Outcome alone = PlayFixedPath(false);
  const Outcome followed = PlayFixedPath(true);
  // Guards the comparisons below: had no particle ever appeared, equal outcomes would prove
  // nothing about following.
  EXPECT_GT(followed.mostParticles, 0u) << "the level's cannons fire and hit";
  EXPECT_EQ(followed.resources, alone.resources);
  EXPECT_EQ(followed.creeps, alone.creeps);
  // Exact equality is meant, since both runs add up the same frame steps in the same order.
  EXPECT_EQ(followed.time, alone.time);
  platform::Log::SetSink(std::move(previous));
}

}  // namespace
}  // namespace vessar::frontend
