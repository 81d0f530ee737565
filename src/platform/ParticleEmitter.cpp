/*
 * Each frame moves and ages the live particles, drops the expired ones and, while playing, emits
 * new ones. OnFrame turns the rate and frame time into a whole count for Emit, which direct
 * callers share. Stopping only ends that last stage, so live particles carry on.
 */
#include "platform/ParticleEmitter.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Transform.h"

namespace vessar::platform {

void ParticleEmitter::DescribeFields(FieldList<ParticleEmitter>& f) {
  f.Add("emissionRate", &ParticleEmitter::emissionRate, "particles per second while playing").AtLeast(0);
  f.Add("playOnActivate", &ParticleEmitter::playOnActivate, "starts emitting when its object is switched on");
  f.Add("loop", &ParticleEmitter::loop, "starts over when `duration` ends");
  f.Add("duration", &ParticleEmitter::duration, "seconds one cycle of emission lasts").AtLeast(0);
  f.Add("maxParticles", &ParticleEmitter::maxParticles, "most particles alive at once").AtLeast(0);
  f.Add("startLifetime", &ParticleEmitter::startLifetime, "seconds a particle lives").AtLeast(0);
  f.Add("startSpeed", &ParticleEmitter::startSpeed, "initial speed of a particle");
  f.Add("startSize", &ParticleEmitter::startSize, "initial size of a particle");
  f.Add("startRotation", &ParticleEmitter::startRotation, "initial rotation of a particle, radians");
  f.Add("startColor", &ParticleEmitter::startColor, "initial colour of a particle");
  f.Add("material", &ParticleEmitter::material, "how the particles look");
}

void ParticleEmitter::OnActivate() {
  if (playOnActivate) Play();
}

void ParticleEmitter::Play() {
  // Calling this while already playing changes nothing; after a stop, the cycle starts again from
  // zero.
  if (!playing_) {
    playTime_ = 0.0f;
    emitDebt_ = 0.0f;
  }
  playing_ = true;
}

void ParticleEmitter::Stop() { playing_ = false; }

void ParticleEmitter::Clear() { particles_.clear(); }

void ParticleEmitter::Emit(int count) {
  const Vec3 origin = transform().position();
  const Vec3 velocity = transform().forward() * startSpeed;
  // The cap is tested before each particle, so a large burst is cut short and a negative count
  // emits none.
  for (int i = 0; i < count && particleCount() < maxParticles; ++i) {
    Particle p;
    p.position = origin;
    p.velocity = velocity;
    p.rotation = startRotation;
    p.size = startSize;
    p.color = startColor;
    p.lifetime = startLifetime;
    particles_.push_back(p);
    ++emitted_;
  }
}

void ParticleEmitter::OnFrame() {
  const float dt = engine().time().frameDelta;
  for (Particle& p : particles_) {
    p.age += dt;
    p.position += p.velocity * dt;
  }
  // Retiring before emission frees room under maxParticles for this frame's new particles.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!playing_) return;
  playTime_ += dt;
  if (!loop && playTime_ > duration) {
    playing_ = false;
    return;
  }
  if (emissionRate <= 0.0f) return;
  emitDebt_ += emissionRate * dt;
  // At 10 per second and a 0.25 s frame, 2.5 are owed: 2 are emitted and 0.5 carries over, so the
  // next such frame emits 3.
  const int due = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(due);
  Emit(due);
}

}  // namespace vessar::platform
