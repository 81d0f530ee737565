#include "platform/ParticleEmitter.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Transform.h"

namespace vessar::platform {

void ParticleEmitter::DescribeFields(FieldList<ParticleEmitter>& f) {
  f.Add("emissionRate", &ParticleEmitter::emissionRate);
  f.Add("playOnActivate", &ParticleEmitter::playOnActivate);
  f.Add("loop", &ParticleEmitter::loop);
  f.Add("duration", &ParticleEmitter::duration);
  f.Add("maxParticles", &ParticleEmitter::maxParticles);
  f.Add("startLifetime", &ParticleEmitter::startLifetime);
  f.Add("startSpeed", &ParticleEmitter::startSpeed);
  f.Add("startSize", &ParticleEmitter::startSize);
  f.Add("startRotation", &ParticleEmitter::startRotation);
  f.Add("startColor", &ParticleEmitter::startColor);
  f.Add("material", &ParticleEmitter::material);
}

void ParticleEmitter::OnActivate() {
  if (playOnActivate) Play();
}

void ParticleEmitter::Play() {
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
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!playing_) return;
  playTime_ += dt;
  if (!loop && playTime_ > duration) {
    playing_ = false;
    return;
  }
  if (emissionRate <= 0.0f) return;
  emitDebt_ += emissionRate * dt;
  const int due = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(due);
  Emit(due);
}

}  // namespace vessar::platform
