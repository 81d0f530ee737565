#pragma once
// The picture's own effects, which the game never sees: muzzle flashes, projectile trails, hit
// sparks, explosions with a shock ring for area damage, death bursts, build, sell and upgrade
// dust, and marks on slowed and stunned creeps. Fed once a picture by what the engine shows
// (shoot objects coming and going, unit status) and by the hub's events it listens to (hits,
// kills, builds, sales, upgrades); moved by effect time (game time over the speed multiple, so
// a pause holds them and 20× does not flash them by); their random numbers are this object's
// own, so no stream of the game moves.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "frontend/DrawList.h"
#include "frontend/SoundCue.h"
#include "frontend/View.h"
#include "platform/Math.h"

namespace vessar::platform {
class Engine;
}

namespace vessar::frontend {

class Effects {
 public:
  // Beyond this many live particles new ones are dropped: a 20× crowd under fire stays cheap.
  static constexpr std::size_t kMaxParticles = 8000;

  struct Particle {
    platform::Vec3 position{0.0f};
    platform::Vec3 velocity{0.0f};
    platform::Color color{1.0f}, endColor{1.0f};
    float size = 0.1f, endSize = 0.1f;
    float age = 0.0f, life = 0.5f;
    float gravity = 0.0f;  // units/s² downwards (negative rises)
    float drag = 0.0f;     // fraction of the speed lost per second
  };
  // A flat ring on the ground that widens and fades (a shock wave, dust).
  struct Ring {
    platform::Vec3 centre{0.0f};
    float radius = 0.1f, endRadius = 1.0f, width = 0.15f;
    float age = 0.0f, life = 0.4f;
    platform::Color color{1.0f};
  };

  Effects();
  // Its engine may go first: what the engine's events still tell a gone Effects is dropped.
  ~Effects();
  Effects(const Effects&) = delete;
  Effects& operator=(const Effects&) = delete;

  // Ages what is shown by the effect time since the last call and adds what the engine shows
  // new: shots fired and landed, and what the hub's events told meanwhile. A new scene, or game
  // time going back, clears everything.
  void Follow(platform::Engine& engine);
  // Appends this picture's quads: particles as soft discs facing the eye; rings, status marks,
  // the selected tower's range ring and highlight and the pointed tile's outline as flat bands.
  void Emit(const platform::Engine& engine, const View& view, std::vector<EffectVertex>& discs,
            std::vector<EffectVertex>& bands) const;
  void Clear();

  const std::vector<Particle>& particles() const { return particles_; }
  // The sounds due since the last call, once each (a volley of ten is one shot).
  std::vector<SoundCue> TakeCues();
  const std::vector<Ring>& rings() const { return rings_; }

  // The effects themselves, at a place; public so that tests and pictures can show them.
  void MuzzleFlash(const platform::Vec3& at, const platform::Vec3& forward);
  void HitSparks(const platform::Vec3& at);
  void Explosion(const platform::Vec3& at, float radius);
  void DeathBurst(const platform::Vec3& at, const platform::Color& color, float size);
  void Dust(const platform::Vec3& at, float size, const platform::Color& color);
  void Sparkle(const platform::Vec3& at, float size, const platform::Color& color);

 private:
  // A shot seen in the last picture; what is kept is all that is needed once it is gone.
  struct Shot {
    const void* attack = nullptr;  // its attack: a pooled shot fired again carries another
    platform::Vec3 last{0.0f};
    platform::Vec3 target{0.0f};
    float aoe = 0.0f;
    int type = 0;
    bool seen = false;
  };

  // What the hub's events told since the last picture, kept by the handlers themselves, so that
  // neither the engine nor these effects need outlive the other.
  struct Told {
    enum class What { Hit, Death, Build, Sell, Upgrade } what = What::Hit;
    platform::Vec3 at{0.0f};
    platform::Color color{1.0f};
    float size = 1.0f;
  };
  struct Inbox {
    std::vector<Told> told;
    bool open = true;
  };

  void Listen(platform::Engine& engine);
  void Play(const Told& told);
  void FollowShots(const platform::Engine& engine);
  void Land(const Shot& shot);
  void Trail(const platform::Vec3& from, const platform::Vec3& to, bool missile);
  void Age(float seconds);
  void Add(const Particle& p);
  void Cue(SoundCue cue) { cued_[static_cast<int>(cue)] = true; }
  float Random01();
  platform::Vec3 RandomDirection();


  std::vector<Particle> particles_;
  std::vector<Ring> rings_;
  std::unordered_map<const void*, Shot> shots_;  // by shoot object
  std::vector<const void*> gone_;
  bool cued_[static_cast<int>(SoundCue::Count)] = {};
  std::uint32_t seed_ = 0x5eed1234u;
  double lastTime_ = -1.0;
  float clock_ = 0.0f;  // effect time, for the marks' spin
  std::string scene_;  // the scene the effects belong to
  const platform::Engine* listened_ = nullptr;  // the engine whose events fill the inbox
  std::shared_ptr<Inbox> inbox_;
};

}  // namespace vessar::frontend
