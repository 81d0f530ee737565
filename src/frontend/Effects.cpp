/*
 * Turns what happens in the game into short-lived particles and flat rings, and writes them out as
 * coloured quads. Follow runs once per picture: it ages what is there, plays the events that the
 * hub's subscribers queued in the inbox, then compares the live shots with those it remembers to
 * find launches, trails and landings. Emit then draws the result without changing it, and adds
 * marks read straight from the game's state, such as slowed creeps and the selected tower. Sounds
 * are only flagged along the way, until TakeCues hands them over.
 */
#include "frontend/Effects.h"

#include <algorithm>
#include <cmath>

#include "core/GameContext.h"
#include "core/GameEvents.h"
#include "core/GameSpeed.h"
#include "paths/BuildManager.h"
#include "paths/IndicatorControl.h"
#include "platform/Engine.h"
#include "platform/Material.h"
#include "platform/Renderer.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "units/ShootObject.h"
#include "units/Unit.h"
#include "units/UnitTower.h"
#include "waves/UnitCreep.h"

namespace vessar::frontend {

using platform::Color;
using platform::Vec3;

namespace {

constexpr float kTwoPi = 6.2831853f;
// Discs are drawn larger than the sparks they stand for: the level is seen from far above.
constexpr float kDiscScale = 1.8f;

// The colour a unit shows: its first renderer's, for a burst in the creep's own paint.
Color PaintOf(const Unit& unit) {
  // Parts with an alpha of 0.9 or less are passed over, so a glassy or faded part does not decide
  // the burst's colour.
  std::vector<platform::Renderer*> renderers;
  unit.object().FindAllInChildren<platform::Renderer>(renderers, false);
  for (const platform::Renderer* r : renderers) {
    const Color c = ShownColor(r->material);
    if (c.w > 0.9f) return c;
  }
  // No part was solid enough, or there were no renderers: a plain reddish brown.
  return {0.8f, 0.3f, 0.2f, 1.0f};
}

// The largest axis of the world scale, so a unit scaled (0.5, 1.2, 0.5) has size 1.2. The floor of
// 0.2 keeps the effects of a unit shrunk to nothing visible.
float SizeOf(const Unit& unit) {
  const Vec3 s = unit.transform().worldScale();
  return std::max({s.x, s.y, s.z, 0.2f});
}

// A flat band around `centre` between two radii, lying in the ground's plane.
void FlatRing(const Vec3& centre, float radius, float width, const Color& color, int segments,
              std::vector<EffectVertex>& out) {
  // The width is centred on the radius. A young, small ring would get a negative inner edge, so it
  // stops at 0 and the band becomes a disc: radius 0.05 and width 0.25 give 0 and 0.175.
  const float inner = std::max(0.0f, radius - 0.5f * width), outer = radius + 0.5f * width;
  for (int i = 0; i < segments; ++i) {
    const float a0 = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = kTwoPi * static_cast<float>(i + 1) / static_cast<float>(segments);
    const Vec3 d0(std::cos(a0), 0.0f, std::sin(a0)), d1(std::cos(a1), 0.0f, std::sin(a1));
    out.push_back({centre + d0 * inner, color, {0.0f, 0.0f}, 0.0f});
    out.push_back({centre + d0 * outer, color, {0.0f, 1.0f}, 0.0f});
    out.push_back({centre + d1 * outer, color, {1.0f, 1.0f}, 0.0f});
    out.push_back({centre + d1 * inner, color, {1.0f, 0.0f}, 0.0f});
  }
}

// The outline of a square tile of side `size`, turned as its marker is.
void TileOutline(const Vec3& centre, const platform::Quat& rotation, float size, float width, const Color& color,
                 std::vector<EffectVertex>& out) {
  // Half the side; it divides below, so the size must be above zero.
  const float h = 0.5f * size, w = width;
  const Vec3 x = rotation * Vec3(1.0f, 0.0f, 0.0f), z = rotation * Vec3(0.0f, 0.0f, 1.0f);
  const Vec3 corners[4] = {-x * h - z * h, x * h - z * h, x * h + z * h, -x * h + z * h};
  for (int i = 0; i < 4; ++i) {
    const Vec3 a = corners[i], b = corners[(i + 1) % 4];
    // The middle of a side lies h from the centre, so dividing by h gives a unit vector. With h =
    // 1, corners (-1, -1) and (1, -1) have their middle at (0, -1), and inward is (0, w). Each
    // band runs the full side, so neighbours overlap at the corners.
    const Vec3 inward = -(a + b) * 0.5f / h * w;  // towards the centre, `width` deep
    out.push_back({centre + a, color, {0.0f, 0.0f}, 0.0f});
    out.push_back({centre + b, color, {1.0f, 0.0f}, 0.0f});
    out.push_back({centre + b + inward, color, {1.0f, 1.0f}, 0.0f});
    out.push_back({centre + a + inward, color, {0.0f, 1.0f}, 0.0f});
  }
}

}  // namespace

Effects::Effects() { particles_.reserve(1024); }

// The hub's subscribers share the inbox and can outlive this object; the closed flag makes them
// return at once.
Effects::~Effects() {
  if (inbox_) inbox_->open = false;
}

// Nothing is unsubscribed from the previous engine: its subscribers keep their own closed inbox,
// and the new ones get a fresh one. Events still waiting in the old inbox are dropped with it.
void Effects::Listen(platform::Engine& engine) {
  if (inbox_) inbox_->open = false;  // another engine's events
  inbox_ = std::make_shared<Inbox>();
  listened_ = &engine;
  GameEvents& events = GameContext::Of(engine).events;
  // Captures the inbox and not this object, so a late event cannot reach a destroyed Effects.
  // Position, colour and size are copied now because the unit may be gone when Follow plays the
  // event. Only a death looks up the paint, which means a walk through the unit's children.
  auto tell = [inbox = inbox_](Told::What what, const Unit& unit, const platform::Vec3& at) {
    if (!inbox->open) return;
    inbox->told.push_back({what, at, what == Told::What::Death ? PaintOf(unit) : Color(1.0f), SizeOf(unit)});
  };
  events.onUnitDamagedE.Subscribe([tell](Unit* unit) {
    if (unit && unit->IsCreep()) tell(Told::What::Hit, *unit, unit->GetTargetT()->position());
  });
  events.onCreepDestroyedE.Subscribe([tell](UnitCreep* creep) {
    if (creep) tell(Told::What::Death, *creep, creep->GetTargetT()->position());
  });
  // A sample tower is only the ghost being placed, so it raises no dust.
  events.onTowerConstructingE.Subscribe([tell](UnitTower* tower) {
    if (tower && !tower->IsSampleTower()) tell(Told::What::Build, *tower, tower->transform().position());
  });
  events.onTowerSoldE.Subscribe([tell](UnitTower* tower) {
    if (tower) tell(Told::What::Sell, *tower, tower->transform().position());
  });
  events.onTowerUpgradedE.Subscribe([tell](UnitTower* tower) {
    if (tower) tell(Told::What::Upgrade, *tower, tower->transform().position());
  });
}

// Called from Follow after ageing, so a new burst is first drawn at age zero. Only hits and deaths
// cue a sound here; shots cue theirs in FollowShots.
void Effects::Play(const Told& told) {
  switch (told.what) {
    case Told::What::Hit:
      HitSparks(told.at);
      Cue(SoundCue::Hit);
      break;
    case Told::What::Death:
      DeathBurst(told.at, told.color, told.size);
      Cue(SoundCue::Death);
      break;
    case Told::What::Build: Dust(told.at, told.size, {0.62f, 0.55f, 0.45f, 0.75f}); break;
    case Told::What::Sell:
      Dust(told.at, told.size, {0.6f, 0.57f, 0.5f, 0.7f});
      Sparkle(told.at, told.size, {1.0f, 0.85f, 0.3f, 1.0f});  // the refund's gold
      break;
    case Told::What::Upgrade: Sparkle(told.at, told.size, {0.55f, 0.85f, 1.0f, 1.0f}); break;
  }
}

// Reading a cue also resets it, so each is returned at most once per call, in the enum's order:
// thirty hits and a death since the last call give two entries.
std::vector<SoundCue> Effects::TakeCues() {
  std::vector<SoundCue> cues;
  for (int i = 0; i < static_cast<int>(SoundCue::Count); ++i) {
    if (cued_[i]) cues.push_back(static_cast<SoundCue>(i));
    cued_[i] = false;
  }
  return cues;
}

// Shots are forgotten without landing, so a scene change sets off no explosions for those in
// flight.
void Effects::Clear() {
  particles_.clear();
  rings_.clear();
  shots_.clear();
}

float Effects::Random01() {
  // The front end's own stream (a 32-bit xorshift): the game's random numbers never move.
  seed_ ^= seed_ << 13;
  // The seed must not be zero, as a zero would stay zero through all three steps.
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  // The top 24 bits over 2^24: a float holds each such value exactly, so the result is at least 0
  // and stays below 1.
  return static_cast<float>(seed_ >> 8) * (1.0f / 16777216.0f);
}

// A height drawn evenly from -1 to 1 with an even angle covers the sphere evenly, without crowding
// at the poles. The max keeps rounding from putting a negative number under the root.
Vec3 Effects::RandomDirection() {
  const float a = kTwoPi * Random01(), y = 2.0f * Random01() - 1.0f, r = std::sqrt(std::max(0.0f, 1.0f - y * y));
  return {r * std::cos(a), y, r * std::sin(a)};
}

// When full, the newcomer is dropped and the older particles live out their time. Rings do not
// pass through here.
void Effects::Add(const Particle& p) {
  if (particles_.size() < kMaxParticles) particles_.push_back(p);
}

void Effects::Follow(platform::Engine& engine) {
  // Comes first because the inbox is read further down without a check.
  if (listened_ != &engine) Listen(engine);
  const std::string& scene = platform::SceneManager::LoadedSceneName();
  const double now = engine.time().time;
  // Time running backwards means a restart even under the same scene name. Setting lastTime_ to
  // now makes this picture's step zero.
  if (scene != scene_ || now < lastTime_) {
    Clear();
    scene_ = scene;
    lastTime_ = now;
  }
  // Game time over the speed multiple: at 20× a flash lasts as long as at 1×; paused, nothing moves.
  const float seconds = static_cast<float>(std::min(0.25, (now - lastTime_) / std::max(1, GameSpeed::multiple())));
  // The division comes before the cap: 0.32 s of game time at 20× counts as 0.016 s, and a 2 s
  // stall at 1× as 0.25 s. Storing the full time means the part cut off is not made up later.
  lastTime_ = now;
  Age(seconds);
  // What the hub's events told since the last picture.
  for (const Told& told : inbox_->told) Play(told);
  inbox_->told.clear();
  FollowShots(engine);
}

void Effects::Age(float seconds) {
  // While paused the clock stands still too, and with it the circling stars and the pulsing ring
  // in Emit.
  if (seconds <= 0.0f) return;
  clock_ += seconds;
  // Survivors move to the front in place. The write position never passes the read position, so
  // nothing unread is overwritten and the order stays.
  std::size_t kept = 0;
  for (Particle& p : particles_) {
    p.age += seconds;
    // Dropping at age >= life keeps the age/life fraction in Emit below 1.
    if (p.age >= p.life) continue;
    p.velocity.y -= p.gravity * seconds;
    // The max stops a strong drag from reversing the motion. The strongest used here, 3.5, over
    // the longest step of 0.25 s leaves 0.125 of the speed.
    p.velocity *= std::max(0.0f, 1.0f - p.drag * seconds);
    p.position += p.velocity * seconds;
    particles_[kept++] = p;
  }
  particles_.resize(kept);
  kept = 0;
  for (Ring& r : rings_) {
    r.age += seconds;
    if (r.age < r.life) rings_[kept++] = r;
  }
  rings_.resize(kept);
}

// Launches and landings are worked out by comparison: a shot not yet in the map has just been
// fired, and one left unseen after the loop has ended its flight.
void Effects::FollowShots(const platform::Engine& engine) {
  for (auto& [key, shot] : shots_) shot.seen = false;
  for (const ShootObject* s : engine.Live<ShootObject>()) {
    const int type = static_cast<int>(s->type);
    // Relies on the enum's order: this type and those after it get no flash, trail, sound or
    // explosion.
    if (type >= static_cast<int>(ShootObjectType::FPSProjectile)) continue;  // the player's own gun
    const Vec3 at = s->transform().position();
    auto [it, fresh] = shots_.try_emplace(s);
    Shot& shot = it->second;
    // The same object carrying another attack is a new flight. Land must run before the fields
    // below are overwritten, as it needs the old target and radius.
    if (!fresh && shot.attack != s->attInstance.get()) {
      Land(shot);  // fired again between two pictures: the last flight ended
      fresh = true;
    }
    if (fresh) {
      const platform::Transform* muzzle = s->shootPoint.get();
      const Vec3 from = muzzle ? muzzle->position() : at;
      MuzzleFlash(from, muzzle ? muzzle->forward() : s->transform().forward());
      // The trail starts at the muzzle, even if the shot has already moved on. For a shot fired
      // again this also prevents a streak from the old flight's end.
      shot.last = from;
      switch (s->type) {
        case ShootObjectType::Projectile: Cue(SoundCue::CannonShot); break;
        case ShootObjectType::Missile: Cue(SoundCue::MissileShot); break;
        case ShootObjectType::Beam: Cue(SoundCue::LaserShot); break;
        default: Cue(SoundCue::PulseShot); break;
      }
    }
    // Copied in every picture, because once the shot leaves the live list these copies are all
    // that Land has to work with.
    shot.attack = s->attInstance.get();
    shot.type = type;
    shot.target = s->targetPos;
    shot.aoe = s->aoeRadius;
    shot.seen = true;
    if (type == static_cast<int>(ShootObjectType::Projectile) || type == static_cast<int>(ShootObjectType::Missile))
      Trail(shot.last, at, type == static_cast<int>(ShootObjectType::Missile));
    shot.last = at;
    if (s->hit && shot.aoe > 0.0f) {
      Land(shot);
      shot.aoe = 0.0f;  // landed once
    }
  }
  // Keys are gathered first, since erasing inside the loop over the map would invalidate its
  // iterator.
  gone_.clear();
  for (const auto& [key, shot] : shots_)
    if (!shot.seen) gone_.push_back(key);
  for (const void* key : gone_) {
    Land(shots_[key]);
    shots_.erase(key);
  }
}

void Effects::Land(const Shot& shot) {
  // A plain hit shows as the victim's sparks (its damage event); area damage explodes here.
  if (shot.aoe > 0.0f) Explosion(shot.target, shot.aoe);
}

void Effects::Trail(const Vec3& from, const Vec3& to, bool missile) {
  const float length = glm::length(to - from);
  // Also keeps the puff count at one or more, so the division below is sound.
  if (length < 1e-3f) return;
  // Close enough to read as one streak however far a fast game moved the shot since the last picture.
  const int puffs = std::min(40, static_cast<int>(std::ceil(length / 0.18f)));
  // A stretch of 1 gives 6 puffs; one of 20 would need 112 and is held to 40, one per 0.5.
  for (int i = 0; i < puffs; ++i) {
    Particle p;
    // One random place within each equal part of the stretch: no gaps, yet no regular pattern.
    p.position = glm::mix(from, to, (static_cast<float>(i) + Random01()) / static_cast<float>(puffs));
    p.velocity = RandomDirection() * 0.15f;
    // Negative gravity makes the smoke drift upwards.
    p.gravity = -0.4f;
    if (missile) {
      p.color = {1.0f, 0.75f, 0.35f, 0.7f};
      p.endColor = {0.6f, 0.6f, 0.62f, 0.0f};
      p.size = 0.3f;
      p.endSize = 0.8f;
      p.life = 0.9f;
    } else {
      p.color = {1.0f, 0.93f, 0.7f, 0.55f};
      p.endColor = {0.85f, 0.85f, 0.85f, 0.0f};
      p.size = 0.22f;
      p.endSize = 0.5f;
      p.life = 0.45f;
    }
    Add(p);
  }
}

void Effects::MuzzleFlash(const Vec3& at, const Vec3& forward) {
  Particle core;
  core.position = at;
  core.color = {1.0f, 0.95f, 0.6f, 1.0f};
  core.endColor = {1.0f, 0.55f, 0.15f, 0.0f};
  core.size = 0.9f;
  core.endSize = 0.35f;
  core.life = 0.09f;
  Add(core);
  for (int i = 0; i < 5; ++i) {
    Particle p;
    p.position = at;
    // With a unit forward, 2.5 ahead outweighs the 1.2 of scatter, so no spark flies backwards.
    // The last factor varies the speed from 0.6 to 1.2 times.
    p.velocity = (forward * 2.5f + RandomDirection() * 1.2f) * (0.6f + 0.6f * Random01());
    p.color = {1.0f, 0.85f, 0.4f, 1.0f};
    p.endColor = {1.0f, 0.4f, 0.1f, 0.0f};
    p.size = 0.14f;
    p.endSize = 0.05f;
    p.life = 0.12f + 0.08f * Random01();
    p.drag = 3.0f;
    Add(p);
  }
}

void Effects::HitSparks(const Vec3& at) {
  for (int i = 0; i < 9; ++i) {
    Particle p;
    p.position = at;
    p.velocity = RandomDirection() * (2.0f + 2.0f * Random01()) + Vec3(0.0f, 1.0f, 0.0f);
    p.gravity = 9.0f;
    p.drag = 1.5f;
    p.color = {1.0f, 0.95f, 0.55f, 1.0f};
    p.endColor = {1.0f, 0.35f, 0.05f, 0.0f};
    p.size = 0.2f;
    p.endSize = 0.06f;
    p.life = 0.22f + 0.15f * Random01();
    Add(p);
  }
}

void Effects::Explosion(const Vec3& at, float radius) {
  // Limits the drawing only: a radius of 0.2 is shown as 0.5, and one of 10 as 6.
  const float r = std::clamp(radius, 0.5f, 6.0f);
  Particle flash;
  flash.position = at;
  flash.color = {1.0f, 0.97f, 0.8f, 1.0f};
  flash.endColor = {1.0f, 0.6f, 0.2f, 0.0f};
  flash.size = 0.9f * r;
  flash.endSize = 1.3f * r;
  flash.life = 0.15f;
  Add(flash);
  for (int i = 0; i < 16; ++i) {
    Particle p;
    p.position = at + RandomDirection() * 0.2f * r;
    p.velocity = RandomDirection() * r * (1.5f + 1.5f * Random01());
    // Folds downward directions up, so the fire spreads as a dome and not into the ground.
    p.velocity.y = std::fabs(p.velocity.y);
    p.drag = 3.5f;
    p.color = {1.0f, 0.7f + 0.2f * Random01(), 0.25f, 1.0f};
    p.endColor = {0.6f, 0.12f, 0.05f, 0.0f};
    p.size = 0.35f * r;
    p.endSize = 0.6f * r;
    p.life = 0.35f + 0.25f * Random01();
    Add(p);
  }
  for (int i = 0; i < 9; ++i) {
    Particle p;
    p.position = at + RandomDirection() * 0.3f * r;
    p.velocity = RandomDirection() * 0.6f * r;
    // The added 0.8 makes even a sideways puff of smoke rise.
    p.velocity.y = std::fabs(p.velocity.y) + 0.8f;
    p.drag = 1.5f;
    p.color = {0.35f, 0.33f, 0.3f, 0.7f};
    p.endColor = {0.55f, 0.55f, 0.55f, 0.0f};
    p.size = 0.4f * r;
    p.endSize = 1.0f * r;
    p.life = 0.9f + 0.5f * Random01();
    Add(p);
  }
  Ring shock;
  shock.centre = {at.x, at.y - 0.3f, at.z};
  shock.radius = 0.2f * r;
  // The ring ends at the damage radius, so within the limits above it shows the area that was hit.
  shock.endRadius = r;
  shock.width = 0.25f;
  shock.life = 0.35f;
  shock.color = {1.0f, 0.92f, 0.7f, 0.9f};
  rings_.push_back(shock);
}

void Effects::DeathBurst(const Vec3& at, const Color& color, float size) {
  for (int i = 0; i < 14; ++i) {
    Particle p;
    p.position = at + RandomDirection() * 0.15f * size;
    // Speeds and sizes grow with the creep, while gravity and lifetimes stay the same for all.
    p.velocity = RandomDirection() * (1.5f + 2.0f * Random01()) * size + Vec3(0.0f, 1.5f * size, 0.0f);
    p.gravity = 7.0f;
    p.drag = 1.0f;
    p.color = {color.x, color.y, color.z, 1.0f};
    p.endColor = {color.x * 0.5f, color.y * 0.5f, color.z * 0.5f, 0.0f};
    p.size = 0.26f * size;
    p.endSize = 0.1f * size;
    p.life = 0.45f + 0.3f * Random01();
    Add(p);
  }
  Particle puff;
  puff.position = at;
  puff.color = {1.0f, 1.0f, 1.0f, 0.8f};
  puff.endColor = {0.8f, 0.8f, 0.8f, 0.0f};
  puff.size = 0.4f * size;
  puff.endSize = 1.1f * size;
  puff.life = 0.3f;
  Add(puff);
}

void Effects::Dust(const Vec3& at, float size, const Color& color) {
  for (int i = 0; i < 18; ++i) {
    // One puff in each of 18 slices of 20 degrees, at a random angle within its slice.
    const float a = kTwoPi * (static_cast<float>(i) + Random01()) / 18.0f;
    Particle p;
    p.position = at + Vec3(std::cos(a), 0.1f, std::sin(a)) * 0.3f * size;
    p.velocity = Vec3(std::cos(a), 0.25f + 0.3f * Random01(), std::sin(a)) * (1.2f + Random01()) * size;
    p.drag = 2.5f;
    p.gravity = -0.2f;
    p.color = color;
    // Only the alpha changes, so the dust thins out in its own colour.
    p.endColor = {color.x, color.y, color.z, 0.0f};
    p.size = 0.3f * size;
    p.endSize = 0.7f * size;
    p.life = 0.7f + 0.4f * Random01();
    Add(p);
  }
  Ring ring;
  ring.centre = at + Vec3(0.0f, 0.05f, 0.0f);
  ring.radius = 0.3f * size;
  ring.endRadius = 1.1f * size;
  ring.width = 0.12f * size;
  ring.life = 0.5f;
  ring.color = {color.x, color.y, color.z, 0.6f};
  rings_.push_back(ring);
}

void Effects::Sparkle(const Vec3& at, float size, const Color& color) {
  for (int i = 0; i < 16; ++i) {
    // Evenly spaced with no jitter: a clean circle that breaks up as the sparks climb at different
    // speeds.
    const float a = kTwoPi * static_cast<float>(i) / 16.0f;
    Particle p;
    p.position = at + Vec3(std::cos(a), 0.0f, std::sin(a)) * 0.45f * size;
    p.velocity = Vec3(0.0f, (1.2f + 1.2f * Random01()) * size, 0.0f);
    p.drag = 1.0f;
    p.color = color;
    p.endColor = {1.0f, 1.0f, 1.0f, 0.0f};
    p.size = 0.14f * size;
    p.endSize = 0.05f * size;
    p.life = 0.6f + 0.4f * Random01();
    Add(p);
  }
}

// Appends to both lists and clears neither. Discs are spanned by the view's right and up vectors
// and so face the camera; bands lie flat.
void Effects::Emit(const platform::Engine& engine, const View& view, std::vector<EffectVertex>& discs,
                   std::vector<EffectVertex>& bands) const {
  const std::size_t first = discs.size();
  discs.resize(first + 4 * particles_.size());
  // Valid only for the loop below: the later push_back calls may move the buffer.
  EffectVertex* v = discs.data() + first;
  for (const Particle& p : particles_) {
    const float t = p.age / p.life;
    // Half the quad's side: a particle of size 0.2 gives 0.18, a quad 0.36 wide.
    const float half = kDiscScale * 0.5f * platform::Lerp(p.size, p.endSize, t);
    const Color c = glm::mix(p.color, p.endColor, t);
    const Vec3 u = view.right * half, w = view.up * half;
    *v++ = {p.position - u - w, c, {0.0f, 0.0f}, 0.0f};
    *v++ = {p.position + u - w, c, {1.0f, 0.0f}, 0.0f};
    *v++ = {p.position + u + w, c, {1.0f, 1.0f}, 0.0f};
    *v++ = {p.position - u + w, c, {0.0f, 1.0f}, 0.0f};
  }
  for (const Ring& r : rings_) {
    const float t = r.age / r.life;
    Color c = r.color;
    c.w *= 1.0f - t;
    // The radius eases out, fast at first and then slowing: at half its life a ring has covered
    // 0.75 of the way, while its alpha has fallen by half.
    FlatRing(r.centre, platform::Lerp(r.radius, r.endRadius, 1.0f - (1.0f - t) * (1.0f - t)), r.width, c, 40, bands);
  }

  // Status marks: a slowed creep walks in a pale blue ring, a stunned one has stars circling its head.
  for (const Unit* unit : engine.Live<Unit>()) {
    // These marks are not particles: they are read from the units in every picture and vanish as
    // soon as the state ends.
    if (!unit->IsCreep() || unit->IsDestroyed()) continue;
    // The small margin keeps a multiplier that is 1 but for rounding from counting as slowed.
    const bool slowed = unit->slowMultiplier < 0.999f;
    if (!slowed && !unit->stunned) continue;
    const float size = SizeOf(*unit);
    const Vec3 feet = unit->transform().position();
    if (slowed) FlatRing(feet + Vec3(0.0f, 0.06f, 0.0f), 0.45f * size, 0.1f * size, {0.45f, 0.8f, 1.0f, 0.75f}, 20, bands);
    if (unit->stunned) {
      const Vec3 head = unit->GetTargetT()->position() + Vec3(0.0f, 0.55f * size, 0.0f);
      for (int i = 0; i < 3; ++i) {
        // Three stars 120 degrees apart, turning at 5 radians a second, about 1.26 s a round.
        const float a = clock_ * 5.0f + kTwoPi * static_cast<float>(i) / 3.0f;
        const Vec3 at = head + Vec3(std::cos(a), 0.0f, std::sin(a)) * 0.3f * size;
        const float half = 0.08f * size;
        const Vec3 u = view.right * half, w = view.up * half;
        const Color c{1.0f, 0.92f, 0.3f, 1.0f};
        discs.push_back({at - u - w, c, {0.0f, 0.0f}, 0.0f});
        discs.push_back({at + u - w, c, {1.0f, 0.0f}, 0.0f});
        discs.push_back({at + u + w, c, {1.0f, 1.0f}, 0.0f});
        discs.push_back({at - u + w, c, {0.0f, 1.0f}, 0.0f});
      }
    }
  }

  // The selected tower (or the ghost being placed): a bright edge on its range and a pulsing ring at its foot.
  const float grid = BuildManager::Instance() ? BuildManager::GetGridSize() : 1.0f;
  if (IndicatorControl* ic = IndicatorControl::Instance()) {
    const platform::SceneObject* disc = ic->rangeIndicatorObj.get();
    UnitTower* tower = ic->currentTower.get();
    // Shown with the game's own range marker: a tower hides it while it is built or sold.
    if (tower && disc && disc->activeInTree()) {
      const Vec3 at = tower->transform().position();
      // A tower with directional targeting gets no circle.
      if (!tower->targeting.directionalTargeting)
        FlatRing(at + Vec3(0.0f, 0.08f, 0.0f), tower->GetRange(), 0.09f, {0.75f, 0.95f, 1.0f, 0.85f}, 96, bands);
      // Swings between 0 and 1 about every 1.57 s, which takes the foot ring's alpha from 0.55 to
      // 0.95.
      const float pulse = 0.5f + 0.5f * std::sin(clock_ * 4.0f);
      // The ghost shows its range but no foot ring. The slightly different heights of the bands
      // keep them out of one another's plane.
      if (!tower->IsSampleTower())
        FlatRing(at + Vec3(0.0f, 0.07f, 0.0f), 0.5f * grid, 0.07f, {1.0f, 0.9f, 0.45f, 0.55f + 0.4f * pulse}, 40, bands);
    }
    // The tile under the pointer: a light outline (red where a tower would be refused).
    if (const platform::SceneObject* cursor = ic->indicatorCursorObj.get(); cursor && cursor->activeInTree()) {
      const platform::Transform& t = cursor->transform();
      Color c{1.0f, 1.0f, 1.0f, 0.8f};
      if (t.numChildren() > 0)
        if (const platform::Renderer* r = t.child(0)->object().Get<platform::Renderer>()) {
          const Color marker = r->material.GetColor("_Color");
          // The refusal is read from the marker's own colour: strong red with little green.
          // Without a child or a renderer the outline stays white.
          if (marker.x > 0.8f && marker.y < 0.3f) c = {1.0f, 0.3f, 0.2f, 0.9f};
        }
      // Slightly smaller than the tile, so a grid of 2 gives an outline of side 1.92.
      TileOutline(t.position() + Vec3(0.0f, 0.06f, 0.0f), t.rotation(), 0.96f * grid, 0.06f * grid, c, bands);
    }
  }
}

}  // namespace vessar::frontend
