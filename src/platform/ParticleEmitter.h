#pragma once
// A particle system kept as data: it emits, ages and retires particles, and the front end draws
// the live ones. Particles live in world space, so a moving emitter leaves a trail.
#include <vector>

#include "platform/AssetPath.h"
#include "platform/Component.h"
#include "platform/LiveList.h"
#include "platform/FieldList.h"
#include "platform/Math.h"

namespace vessar::platform {

struct Particle {
  Vec3 position{0.0f};
  Vec3 velocity{0.0f};
  float rotation = 0.0f;  // radians about the view axis
  float size = 1.0f;
  Color color{1.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
};

class ParticleEmitter final : public Component {
  VESSAR_COMPONENT(ParticleEmitter)
  VESSAR_LIVE_LIST(ParticleEmitter)

 public:
  // Continuous emission, particles per second of game time; 0 emits only on demand (Emit).
  float emissionRate = 10.0f;
  bool playOnActivate = true;
  bool loop = true;
  // Seconds of emission per cycle when not looping.
  float duration = 5.0f;
  int maxParticles = 1000;
  float startLifetime = 5.0f;
  float startSpeed = 5.0f;
  float startSize = 1.0f;
  float startRotation = 0.0f;  // radians
  Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
  AssetPath material;

  static void DescribeFields(FieldList<ParticleEmitter>& f);

  void OnActivate() override;
  void OnFrame() override;

  // Starts (or resumes) continuous emission.
  void Play();
  // Ends continuous emission; live particles age out as usual.
  void Stop();
  // Removes every live particle at once.
  void Clear();
  bool IsPlaying() const { return playing_; }
  // Emits `count` particles now from the emitter's position, moving along its facing, with the
  // current start values; stops at maxParticles.
  void Emit(int count);

  const std::vector<Particle>& particles() const { return particles_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Particles emitted since creation, including those already retired.
  long long emittedCount() const { return emitted_; }

 private:
  std::vector<Particle> particles_;
  long long emitted_ = 0;
  bool playing_ = false;
  float playTime_ = 0.0f;
  float emitDebt_ = 0.0f;  // fractional particles owed by the emission rate
};

}  // namespace vessar::platform
