/*
 * Runs an emitter on engine time to check its rate and lifetimes, then emits on demand to check
 * start values, the particle cap and clearing.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/ParticleEmitter.h"

using namespace vessar::platform;

namespace {

TEST(ParticleEmitterTest, EmitsAtItsRateAndRetiresParticlesAtTheirLifetime) {
  Engine engine;
  auto* emitter = engine.CreateObject("fx")->Add<ParticleEmitter>();
  emitter->emissionRate = 10.0f;
  emitter->startLifetime = 0.5f;
  engine.RunFor(1.0);
  EXPECT_NEAR(static_cast<double>(emitter->emittedCount()), 10.0, 1.0);
  // Ten per second times a life of 0.5 seconds leaves about 5 alive.
  EXPECT_NEAR(emitter->particleCount(), 5, 1);  // only the last half second is alive

  emitter->Stop();
  // 0.6 seconds outlasts the 0.5 second lifetime, so the last particle is gone too.
  engine.RunFor(0.6);
  EXPECT_FALSE(emitter->IsPlaying());
  EXPECT_EQ(emitter->particleCount(), 0);
}

TEST(ParticleEmitterTest, OnDemandParticlesTakeTheStartValuesAndClearRemovesThem) {
  Engine engine;
  SceneObject* o = engine.CreateObject("fx");
  o->transform().SetPositionAndRotation(Vec3(1, 2, 3), Euler(0, 90, 0));
  auto* emitter = o->Add<ParticleEmitter>();
  emitter->emissionRate = 0.0f;
  emitter->maxParticles = 3;
  emitter->startRotation = 1.5f;
  emitter->startSpeed = 2.0f;
  engine.RunFor(0.5);
  EXPECT_EQ(emitter->particleCount(), 0);

  emitter->Emit(5);
  ASSERT_EQ(emitter->particleCount(), 3);  // capped
  const Particle& p = emitter->particles().front();
  EXPECT_EQ(p.position, Vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(p.rotation, 1.5f);
  // A yaw of 90 degrees turns forward from z to x, so the speed of 2 shows up in x.
  EXPECT_NEAR(p.velocity.x, 2.0f, 1e-5f);  // along the emitter's facing
  emitter->Clear();
  EXPECT_EQ(emitter->particleCount(), 0);
  // The total counts the 3 really emitted, not the 5 asked for, and Clear leaves it alone.
  EXPECT_EQ(emitter->emittedCount(), 3);
}

}  // namespace
