// The effect components: their motions by the formula, the effects that take themselves back to
// the pool and replay on re-spawn, the laser's fade, a pause that freezes them, the ability
// marker's particles, the stars that follow the main camera, and no draw from play's stream.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "core/Vessar.h"
#include "game/GameComponents.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/EngineBinding.h"
#include "platform/EngineComponents.h"
#include "platform/LineRenderer.h"
#include "platform/Mesh.h"
#include "platform/MeshFilter.h"
#include "platform/ParticleEmitter.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Transform.h"
#include "presentation/AbilityIndicator.h"
#include "presentation/BGStar.h"
#include "presentation/CombineMesh.h"
#include "presentation/Blink_MGMuzzle.h"
#include "presentation/Hover.h"
#include "presentation/LaserFade.h"
#include "presentation/RandomRotate.h"
#include "presentation/RotateYaxis.h"
#include "presentation/RscTowerPump.h"
#include "presentation/SelfDeactivator.h"
#include "presentation/TextureScroll.h"
#include "core/GameControl.h"
#include "core/ResourceManager.h"
#include "presentation/AdScript.h"
#include "presentation/AudioManager.h"
#include "units/ObjectPoolManager.h"
#include "units/ShootObject.h"
#include "waves/SpawnManager.h"
#include "waves/UnitCreep.h"

namespace vessar::test {
namespace {

using platform::SceneObject;
using platform::Vec3;

// One frame at sixty a second. Tests that count frames step by this, while RunFor is given
// seconds.
constexpr float kFrame = 1.0f / 60.0f;

// Each test gets its own engine, seeded and with an initialised object pool, so nothing it spawns
// or pauses carries over to the next.
class EffectScriptsTest : public ::testing::Test {
 protected:
  // The component types are registered before a test body can add one to an object, and the pool
  // manager is initialised before the first Spawn.
  EffectScriptsTest() {
    platform::RegisterEngineComponents();
    RegisterGameComponents();
    // EffectsNeverDrawFromPlaysStream seeds a second engine with the same 5 and compares the two
    // streams, so both numbers have to change together.
    engine.Seed(5);
    ObjectPoolManager::Init();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  platform::Engine engine;
};

// The second round is the real check: an effect that started its timer only once in its life would
// pass the first round and then stay in the scene.
TEST_F(EffectScriptsTest, ASelfDeactivatingEffectReturnsToItsPoolAfterEverySpawn) {
  SceneObject* hit = engine.CreateTemplate("HitEffect");
  hit->Add<SelfDeactivator>();
  // A pool of one, so that the second round can be served by the instance the first round gave
  // back.
  ObjectPoolManager::New(hit, 1);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    SceneObject* effect = ObjectPoolManager::Spawn(hit, Vec3(1, 0, 2), platform::Identity());
    ASSERT_NE(effect, nullptr);
    // 0.9 s falls just short of the one-second duration, and the 0.2 s below brings the total to
    // 1.1 s, just past it.
    engine.RunFor(0.9);
    EXPECT_TRUE(effect->activeInTree()) << "it plays for its whole second";
    engine.RunFor(0.2);
    EXPECT_FALSE(effect->activeInTree());
    // Inactive alone could also mean merely hidden. Sitting under the pool manager's transform
    // shows that it was handed back.
    EXPECT_EQ(effect->transform().parent(), ObjectPoolManager::GetOPMTransform());
  }

  // The other way out: with useObjectPool off, the same timer ends by destroying the object
  // instead of returning it.
  SceneObject* loose = engine.CreateTemplate("Unpooled");
  auto* once = loose->Add<SelfDeactivator>();
  once->useObjectPool = false;
  once->duration = 0.5f;
  // Held as a Ref, which tests false once its object is destroyed. A raw pointer would dangle and
  // could not be checked.
  platform::Ref<SceneObject> copy = engine.Instantiate(*loose);
  engine.RunFor(0.6);
  EXPECT_FALSE(copy) << "not pooled: destroyed";
}

// Time scale 0: no game-time wait elapses and no motion scaled by the frame's delta moves.
TEST_F(EffectScriptsTest, PauseFreezesEveryEffect) {
  // No pool is made with New for this template. Spawn is called on it directly, and the effect is
  // still expected back under the pool manager.
  SceneObject* hit = engine.CreateTemplate("HitEffect");
  hit->Add<SelfDeactivator>();
  SceneObject* effect = ObjectPoolManager::Spawn(hit, Vec3(0), platform::Identity());

  // One object for each kind of motion, all set moving before the pause so that there is something
  // to freeze.
  SceneObject* spinner = engine.CreateObject("Pickup");
  spinner->Add<RotateYaxis>();
  SceneObject* hover = engine.CreateObject("Hover");
  hover->Add<Hover>();
  SceneObject* pump = engine.CreateObject("Pump");
  pump->transform().SetLocalPosition(Vec3(0, 2, 0));
  pump->Add<RscTowerPump>();
  SceneObject* scroll = engine.CreateObject("Water");
  scroll->Add<platform::Renderer>();
  scroll->Add<TextureScroll>();
  SceneObject* muzzle = engine.CreateObject("Muzzle");
  muzzle->Add<platform::Renderer>();
  muzzle->Add<Blink_MGMuzzle>();
  SceneObject* dish = engine.CreateObject("Dish");
  auto* rotate = dish->Add<RandomRotate>();
  Frames(10);
  // Six seconds also outlast the hit effect's one second, so it is already back in the pool when
  // the pause begins.
  engine.RunFor(6.0);  // the dish has picked a target
  // A speed of zero means no pick has happened yet. Without this check the comparison of targets
  // below could pass on a dish that never started.
  ASSERT_NE(rotate->rotateSpeed, 0.0f);

  engine.time().timeScale = 0.0f;
  // The snapshots are taken after two paused frames, so anything still settling as the scale
  // changes is not counted as motion.
  Frames(2);
  const platform::Quat spin = spinner->transform().rotation();
  const Vec3 hoverAt = hover->transform().position(), pumpAt = pump->transform().localPosition();
  const Vec3 muzzleAt = muzzle->transform().localPosition();
  // The blink may have been caught on or off, so the state is recorded rather than assumed.
  const bool muzzleOn = muzzle->Get<platform::Renderer>()->enabled();
  const platform::Vec2 uv = scroll->Get<TextureScroll>()->uvOffset;
  const platform::Quat dishAt = dish->transform().localRotation();
  const platform::Quat dishTarget = rotate->targetRot;
  // Ten seconds is far longer than the 0.05 s blink, so a wait that ignored the time scale would
  // show. The comparisons below are exact because a frozen value has no rounding to allow for.
  engine.RunFor(10.0);
  EXPECT_EQ(spinner->transform().rotation(), spin);
  EXPECT_EQ(hover->transform().position(), hoverAt);
  EXPECT_EQ(pump->transform().localPosition(), pumpAt);
  EXPECT_EQ(muzzle->transform().localPosition(), muzzleAt);
  EXPECT_EQ(muzzle->Get<platform::Renderer>()->enabled(), muzzleOn);
  EXPECT_EQ(scroll->Get<TextureScroll>()->uvOffset, uv);
  EXPECT_EQ(dish->transform().localRotation(), dishAt);
  EXPECT_EQ(rotate->targetRot, dishTarget) << "no new pick while paused";
  EXPECT_EQ(effect->transform().parent(), ObjectPoolManager::GetOPMTransform())
      << "it went back before the pause, at its second";

  // Spawned during the pause, so its wait begins at time scale 0. The five seconds here count for
  // nothing, and it needs its full second after the scale returns to 1.
  SceneObject* late = ObjectPoolManager::Spawn(hit, Vec3(0), platform::Identity());
  engine.RunFor(5.0);
  EXPECT_TRUE(late->activeInTree()) << "its second does not pass while paused";
  engine.time().timeScale = 1.0f;
  engine.RunFor(1.1);
  EXPECT_FALSE(late->activeInTree());
}

// Half opacity at activation, zero once t reaches 1 (13 fixed steps of 0.02 s × 4), and again
// from half on a pooled laser's next firing.
TEST_F(EffectScriptsTest, ALaserFadesFromHalfToNothingAndAgainOnReuse) {
  // The template carries no SelfDeactivator, so the laser stays out until the test unspawns it.
  SceneObject* laser = engine.CreateTemplate("Laser");
  laser->Add<platform::LineRenderer>();
  laser->Add<LaserFade>();
  ObjectPoolManager::New(laser, 1);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    SceneObject* beam = ObjectPoolManager::Spawn(laser, Vec3(0), platform::Identity());
    auto* line = beam->Get<platform::LineRenderer>();
    // Read before any frame runs, so activation itself has to set the half opacity. In the second
    // round the same line shows that the zero left by the first was reset.
    EXPECT_EQ(line->materialColor, platform::Color(0.5f, 0.5f, 0.5f, 0.5f));
    float last = 0.5f;
    // Twelve steps bring t to 12 × 0.02 × 4 = 0.96, still short of 1, so some opacity must remain
    // after each of them.
    for (int step = 0; step < 12; ++step) {
      // The frame is exactly one fixed step long, which keeps frames and fixed steps in line and
      // makes the count meaningful.
      engine.Frame(engine.time().fixedStep);
      EXPECT_LE(line->materialColor.w, last);
      EXPECT_GT(line->materialColor.w, 0.0f);
      last = line->materialColor.w;
    }
    // The thirteenth step takes t to 1.04, past the end. The fourteenth shows that the opacity
    // then stays at zero and does not run below it.
    engine.Frame(engine.time().fixedStep);
    engine.Frame(engine.time().fixedStep);
    EXPECT_EQ(line->materialColor, platform::Color(0.5f, 0.5f, 0.5f, 0.0f));
    EXPECT_GT(line->textureOffset.x, 0.0f) << "the line's material scrolls";
    // Returned by hand, so that the next round's Spawn activates a pooled laser again.
    ObjectPoolManager::Unspawn(beam);
  }
}

TEST_F(EffectScriptsTest, MotionsFollowTheirFormulas) {
  SceneObject* spinner = engine.CreateObject("Pickup");
  spinner->Add<RotateYaxis>();
  SceneObject* pump = engine.CreateObject("Pump");
  pump->transform().SetLocalPosition(Vec3(1, 2, 3));
  auto* p = pump->Add<RscTowerPump>();
  SceneObject* water = engine.CreateObject("Water");
  water->Add<platform::Renderer>();
  water->Add<TextureScroll>()->uvAnimationRate = {0.5f, -1.0f};
  // One frame runs before the starting yaw is read, so that the first tick is not part of the
  // measured turn.
  engine.Frame(kFrame);  // first ticks
  const float yaw0 = spinner->transform().eulerDegrees().y;
  engine.RunFor(0.5);
  // Yaw wraps at 360, so the difference is brought back into range: from 300 to 27.5 gives -272.5,
  // plus 360 is 87.5.
  const float turned = std::fmod(spinner->transform().eulerDegrees().y - yaw0 + 360.0f, 360.0f);
  // Half a second at 175 degrees is 87.5. One frame turns about 2.9 degrees, so the 0.5 tolerance
  // would catch a single frame too many or too few.
  EXPECT_NEAR(turned, 87.5f, 0.5f) << "175 degrees a second at the default speed";

  // The pump moves about the local position it was given in the scene, not about zero.
  EXPECT_EQ(p->origin, Vec3(1, 2, 3));
  // The whole engine time, first frame included: the pump's phase follows the game clock and not
  // the moment the component was added.
  const float t = static_cast<float>(engine.time().time);
  // The pump dips below its origin and never rises above it, between y 2 and y 1. At t of about
  // 0.517, sin(2.583) is about 0.53, so y is about 1.47.
  EXPECT_NEAR(pump->transform().localPosition().y, 2.0f - std::abs(std::sin(t * 5.0f)), 1e-4f);
  EXPECT_EQ(pump->transform().localPosition().x, 1.0f);

  const platform::Vec2 uv = water->Get<TextureScroll>()->uvOffset;
  // The offset the component keeps must also reach the renderer's material, or the texture would
  // stand still on screen.
  EXPECT_EQ(water->Get<platform::Renderer>()->material.GetTextureOffset("_MainTex"), uv);
  // About half a second of scrolling gives 0.25 across and -0.5 down. The tolerances allow roughly
  // two frames, at 0.0083 and 0.0167 a frame.
  EXPECT_NEAR(uv.x, 0.5f * (t - kFrame), 0.02f);
  EXPECT_NEAR(uv.y, -1.0f * (t - kFrame), 0.04f);
}

// The dish keeps its authored rotation until the first pick, never reads a zero rotation as a
// target, and picks speeds 3, 4 and 5 and angles within its range about its one axis.
TEST_F(EffectScriptsTest, RandomRotateWaitsThenTurnsAboutItsAxis) {
  SceneObject* dish = engine.CreateObject("Dish");
  // The authored turn is about Y while the picks are about Z, so the two cannot be mistaken for
  // each other in the checks.
  dish->transform().SetLocalEulerDegrees(Vec3(0, 40, 0));
  auto* rotate = dish->Add<RandomRotate>();
  // Axis and range are set before the first frame runs, so that the first pick already uses them.
  rotate->rotateAxis = _Axis::Z;
  rotate->min = 10.0f;
  rotate->max = 20.0f;
  Frames(30);  // half a second: before the earliest pick
  EXPECT_EQ(rotate->rotateSpeed, 0.0f);
  EXPECT_NEAR(dish->transform().localEulerDegrees().y, 40.0f, 1e-3f);

  // Sixty samples, four seconds apart, give each of the three speeds ample chance to turn up.
  std::set<int> speeds;
  for (int pick = 0; pick < 60; ++pick) {
    engine.RunFor(4.0);
    speeds.insert(static_cast<int>(rotate->rotateSpeed));
    // A target holds only the chosen axis: the authored 40 degrees about Y are not carried into
    // it.
    const Vec3 target = platform::EulerDegreesOf(rotate->targetRot);
    EXPECT_NEAR(target.x, 0.0f, 1e-3f);
    EXPECT_NEAR(target.y, 0.0f, 1e-3f);
    EXPECT_GE(target.z, 10.0f - 1e-3f);
    EXPECT_LE(target.z, 20.0f + 1e-3f);
    // Normalising a zero quaternion divides by zero, and a NaN in the rotation would spread to
    // each later blend from it.
    const platform::Quat q = dish->transform().localRotation();
    EXPECT_FALSE(std::isnan(q.x) || std::isnan(q.w));
  }
  // Compared as a whole set, so a missing speed fails as surely as an extra one such as 0.
  EXPECT_EQ(speeds, (std::set<int>{3, 4, 5}));
  EXPECT_LT(platform::Angle(dish->transform().localRotation(), rotate->targetRot), 20.0f) << "it eases towards it";
}

TEST_F(EffectScriptsTest, AMuzzleBlinksAndJittersWhileActive) {
  SceneObject* muzzle = engine.CreateObject("Muzzle");
  auto* renderer = muzzle->Add<platform::Renderer>();
  muzzle->Add<Blink_MGMuzzle>()->posOffset = 0.1f;
  int toggles = 0;
  bool was = renderer->enabled();
  for (int i = 0; i < 60; ++i) {
    engine.Frame(kFrame);
    const Vec3 at = muzzle->transform().localPosition();
    // The jitter is centred on x 0 and z 0.5 in local space and reaches posOffset to either side.
    // The extra 1e-5 is for float rounding.
    EXPECT_LE(std::abs(at.x), 0.1f + 1e-5f);
    EXPECT_LE(std::abs(at.z - 0.5f), 0.1f + 1e-5f);
    // Counts changes between frames rather than frames spent on, so the starting state does not
    // matter.
    toggles += renderer->enabled() != was ? 1 : 0;
    was = renderer->enabled();
  }
  // One second holds twenty blinks of 0.05 s, each about three frames long. The margin of 2 covers
  // blinks that land a frame early or late.
  EXPECT_NEAR(toggles, 20, 2) << "every 0.05 s";
  muzzle->SetActive(false);
  // Switched off while the muzzle is inactive, so that what follows depends on what activation
  // does and not on the state left by the loop.
  renderer->SetEnabled(false);
  muzzle->SetActive(true);
  // Switched on at activation, then at once its first blink: off, and on 0.05 s later. Left
  // off, the first blink would have switched it on.
  EXPECT_FALSE(renderer->enabled());
  // 0.06 s passes one blink but not a second, which would come at 0.10 s and switch it off again.
  engine.RunFor(0.06);
  EXPECT_TRUE(renderer->enabled());
}

TEST_F(EffectScriptsTest, AnAbilityMarkerSizesItsParticlesWhenShown) {
  SceneObject* marker = engine.CreateObject("AbilityIndicator");
  auto* particles = engine.CreateObject("Ring", &marker->transform())->Add<platform::ParticleEmitter>();
  // With its own start turned off, the emitter can only be playing below because the marker
  // started it.
  particles->playOnActivate = false;
  marker->Add<AbilityIndicator>()->particleList = {particles};
  // Hidden and shown again so that activation happens with the particle list already filled in.
  marker->SetActive(false);
  marker->SetActive(true);
  marker->transform().SetLocalScale(Vec3(4.0f));  // the caller scales it after showing it
  // The sizing has to wait until after activation. Done at once, it would read the scale from
  // before the caller changed it.
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  EXPECT_TRUE(particles->IsPlaying());
  EXPECT_FLOAT_EQ(particles->startSize, 7.0f);
  // Hiding the marker must also stop its particles.
  marker->SetActive(false);
  EXPECT_FALSE(particles->IsPlaying());
}

TEST_F(EffectScriptsTest, StarsFollowTheMainCameraThroughACameraSwitch) {
  SceneObject* strategy = engine.CreateObject("Main Camera");
  strategy->transform().SetPosition(Vec3(0, 20, -10));
  strategy->Add<platform::Camera>()->isMain = true;
  SceneObject* fps = engine.CreateObject("FPS Camera");
  fps->transform().SetPosition(Vec3(5, 2, 5));
  auto* fpsCamera = fps->Add<platform::Camera>();
  SceneObject* stars = engine.CreateObject("Stars");
  stars->Add<BGStar>();
  // The stars attach themselves to the main camera once a frame has run; nothing here parents them
  // by hand.
  engine.Frame(kFrame);
  EXPECT_EQ(stars->transform().parent(), &strategy->transform());
  EXPECT_EQ(stars->transform().position(), Vec3(0, 20, -10));

  // The flags are swapped before the event is raised, because the stars look for the main camera
  // when it arrives. Raised first, it would find the old one.
  strategy->Get<platform::Camera>()->isMain = false;
  fpsCamera->isMain = true;
  Vessar::OnFPSSwitchCamera();
  EXPECT_EQ(stars->transform().parent(), &fps->transform());
  EXPECT_EQ(stars->transform().position(), Vec3(5, 2, 5));

  // Switching back shows that the camera is looked up at each switch and is not simply the FPS one
  // from then on.
  fpsCamera->isMain = false;
  strategy->Get<platform::Camera>()->isMain = true;
  Vessar::OnFPSSwitchCamera();
  EXPECT_EQ(stars->transform().parent(), &strategy->transform());
}

// An unrotated group whose own filter shows nothing becomes one mesh of its children's N parts,
// each where the child stood, drawn with the first child's material; the children go dark.
TEST_F(EffectScriptsTest, CombineMeshMergesTheChildrenWhereTheyStood) {
  SceneObject* group = engine.CreateObject("Boulders");
  // Away from the origin on purpose, so that a child's local and world positions differ: the first
  // child is at (0, 0.5, -1) locally and (10, 0.5, 4) in the world.
  group->transform().SetPosition(Vec3(10, 0, 5));
  group->Add<platform::MeshFilter>()->primitive = platform::Primitive::None;
  group->Add<platform::Renderer>();
  const platform::Primitive shapes[] = {platform::Primitive::Sphere, platform::Primitive::Cube, platform::Primitive::Cylinder};
  std::vector<SceneObject*> children;
  std::vector<Vec3> before;
  for (int i = 0; i < 3; ++i) {
    SceneObject* c = engine.CreateObject("Boulder", &group->transform());
    c->transform().SetLocalPosition(Vec3(static_cast<float>(i), 0.5f, -1.0f));
    c->transform().SetLocalScale(Vec3(1.0f + static_cast<float>(i)));
    c->Add<platform::MeshFilter>()->primitive = shapes[i];
    // Each child gets its own red, 0.1, 0.2 and 0.3, so the material check at the end can tell
    // whose was taken.
    c->Add<platform::Renderer>()->material.SetColor("_Color", platform::Color(0.1f * static_cast<float>(i + 1), 0.4f, 0.3f, 1.0f));
    children.push_back(c);
    // World positions from before the merge, which the merged parts and the children are both held
    // to.
    before.push_back(c->transform().position());
  }
  group->Add<CombineMesh>();
  engine.Frame(kFrame);

  const platform::MeshFilter* own = group->Get<platform::MeshFilter>();
  ASSERT_TRUE(own->sharedMesh);
  ASSERT_EQ(own->sharedMesh->parts.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const platform::MeshPart& part = own->sharedMesh->parts[static_cast<std::size_t>(i)];
    EXPECT_EQ(part.primitive, shapes[i]);
    // The fourth column of the matrix is its translation, here in world space.
    EXPECT_EQ(Vec3(part.transform[3]), before[static_cast<std::size_t>(i)]);
    // Without rotation the first diagonal element is the x scale: 1, 2 and 3 for the three
    // children.
    EXPECT_FLOAT_EQ(part.transform[0][0], 1.0f + static_cast<float>(i));
    EXPECT_EQ(children[static_cast<std::size_t>(i)]->transform().position(), before[static_cast<std::size_t>(i)]);
    EXPECT_FALSE(children[static_cast<std::size_t>(i)]->Get<platform::Renderer>()->enabled());
  }
  // The parts hold world positions, so the group has to stand at the origin. Left at (10, 0, 5),
  // it would add its offset twice and draw the first child at (20, 0.5, 9).
  EXPECT_EQ(group->transform().position(), Vec3(0));
  EXPECT_TRUE(group->Get<platform::Renderer>()->enabled());
  EXPECT_EQ(group->Get<platform::Renderer>()->material.GetColor("_Color"), platform::Color(0.1f, 0.4f, 0.3f, 1.0f));
}

// Effects only look different: the stream that decides play is left where it was.
TEST_F(EffectScriptsTest, EffectsNeverDrawFromPlaysStream) {
  engine.CreateObject("Dish")->Add<RandomRotate>();
  engine.CreateObject("Hover")->Add<Hover>();
  SceneObject* muzzle = engine.CreateObject("Muzzle");
  muzzle->Add<platform::Renderer>();
  muzzle->Add<Blink_MGMuzzle>();
  // Long enough for the dish to pick targets and the muzzle to blink many times, so any draw from
  // the wrong stream would have happened by now.
  engine.RunFor(12.0);
  // An engine with the same seed that has run nothing. If the effects drew even once, the next
  // values of the two streams would be out of step.
  platform::Engine fresh;
  fresh.Seed(5);
  EXPECT_EQ(engine.random().Value(), fresh.random().Value());
}

#ifdef VESSAR_ASSETS

// What a seeded stretch of a demo level leaves: life, gold, the wave, where every creep is, and
// the play stream's next draw.
std::string PlayDemo(const std::string& scene, bool withAdvertsAndEffects) {
  // Each call builds its own engine with the same seed, so the two runs differ only in what the
  // flag adds or strips.
  platform::Engine engine;
  engine.Seed(11);
  platform::SceneManager scenes(engine);
  EXPECT_TRUE(scenes.LoadNow(scene));
  if (withAdvertsAndEffects) {
    // The shipped demos build no tower that carries the drawing effects: some scenery does here.
    SceneObject* decor = engine.CreateObject("Decor");
    decor->Add<platform::Renderer>();
    decor->Add<RandomRotate>();
    decor->Add<Hover>();
    decor->Add<Blink_MGMuzzle>();
  } else {
    // The level as it was without them: no adverts, no sounds, no effect components, and shots
    // that land without a hit effect.
    auto strip = [&engine]<class T>(T*) {
      // Passing true takes in inactive objects as well, so components waiting on hidden objects go
      // too.
      for (T* c : engine.All<T>(true)) engine.Destroy(c);
    };
    // The null pointer is never read; its type only tells the lambda which component to strip.
    strip(static_cast<AdScript*>(nullptr));
    strip(static_cast<AudioManager*>(nullptr));
    strip(static_cast<RandomRotate*>(nullptr));
    strip(static_cast<RotateYaxis*>(nullptr));
    strip(static_cast<Hover*>(nullptr));
    strip(static_cast<RscTowerPump*>(nullptr));
    strip(static_cast<SelfDeactivator*>(nullptr));
    strip(static_cast<LaserFade*>(nullptr));
    strip(static_cast<Blink_MGMuzzle*>(nullptr));
    for (const char* shot : {"ShootObjects/CannonBall", "ShootObjects/LaserBeam", "ShootObjects/Missile", "ShootObjects/PulseBolt"})
      if (platform::SceneObject* t = platform::Resources::LoadTemplate(engine, shot))
        if (auto* so = t->Get<ShootObject>()) so->hitEffect = nullptr;
    // The templates above cover shots made later; this covers those already in the scene.
    for (ShootObject* so : engine.All<ShootObject>(true)) so->hitEffect = nullptr;
  }
  engine.RunFor(45.0);  // creeps on the way, before a level without towers is lost
  // The getters below are static and take no engine, so this one is bound for them while the
  // summary is built.
  platform::EngineBinding bound(engine);
  std::string print = "life " + std::to_string(GameControl::GetPlayerLife()) + ", wave " +
                      std::to_string(SpawnManager::GetCurrentWaveID()) + ", gold " +
                      std::to_string(ResourceManager::GetResourceList().at(0).value) + ", creeps";
  for (UnitCreep* creep : engine.All<UnitCreep>()) {
    const Vec3 p = creep->transform().position();
    // Written with six decimals, so the two runs must agree on each creep's position to that
    // precision.
    print += " " + std::to_string(p.x) + "/" + std::to_string(p.z);
  }
  // The draw comes last because it advances the stream itself. It shows an extra draw even where
  // life, gold and creeps happen to agree.
  return print + ", next draw " + std::to_string(engine.random().Value());
}

// A plain test without the fixture, since PlayDemo makes its own engines; the registration is
// therefore repeated here.
TEST(EffectOutcomeTest, DemoLevelsPlayTheSameWithAndWithoutAdvertsAndEffects) {
  platform::RegisterEngineComponents();
  RegisterGameComponents();
  platform::Resources::SetRoot(VESSAR_ASSETS);
  for (const char* scene : {"Vessar_Demo_FixedPath", "Vessar_Demo_Maze", "Vessar_Demo_Maze_Terrain"}) {
    SCOPED_TRACE(scene);
    const std::string with = PlayDemo(scene, true);
    // The trailing space matters: it follows the word only when at least one creep is listed,
    // otherwise a comma does. Two empty levels would compare equal and prove nothing.
    EXPECT_NE(with.find("creeps "), std::string::npos) << "creeps are on their way: " << with;
    EXPECT_EQ(with, PlayDemo(scene, false));
  }
}

#endif

}  // namespace
}  // namespace vessar::test
