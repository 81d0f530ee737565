#pragma once
// The headless engine: owns the scene objects and runs the frame loop.
//
// One Frame(realDelta) runs: clocks; fixed steps (OnFixedStep, trigger contacts, routines
// waiting for a fixed step) as many as the scaled time owes; input (the backend's events);
// first ticks; OnFrame; routines; OnLateFrame; the backend's render and audio; end of frame
// (release destroyed objects, queued tasks such as scene loads). Order within a phase is
// creation order, so a run replays from its seed.
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Backend.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/EngineBinding.h"
#include "platform/LiveList.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/RoutineScheduler.h"
#include "platform/SceneObject.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/Timeline.h"

namespace vessar::platform {

class Physics;
class Input;
class Ui;
class AdvertService;
class KeyValueStore;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine bound to the calling thread (platform/EngineBinding.h says when), or null. A
  // class-wide operation acts on it; it is never another thread's engine.
  static Engine* Bound() { return EngineBinding::Bound(); }

  // State the engine owns without knowing its type (the game's context, a cache of the
  // resources): one per type, made on first use with T(Engine&) when T has that constructor,
  // else T(). States are destroyed with the engine, after every object and every teardown task,
  // the newest first, so a state may rest on one made before it.
  template <class T>
  T& State() {
    const auto slot = static_cast<std::size_t>(StateSlotOf<T>());
    if (slot < states_.size() && states_[slot].object) [[likely]]
      return *static_cast<T*>(states_[slot].object);
    return MakeState<T>(slot);
  }
  // The state of type T of the engine bound to this thread. Without one, a fresh T of this
  // thread's own, made again at every call (so nothing done to it lasts), and a warning once
  // per operation and thread: what a class-wide operation with no engine acts on.
  template <class T>
  static T& BoundState(std::source_location where = std::source_location::current()) {
    if (Engine* engine = EngineBinding::Bound()) [[likely]]
      return engine->State<T>();
    EngineBinding::WarnUnbound(where.function_name());
    thread_local std::optional<T> fresh;
    fresh.emplace();
    return *fresh;
  }
  // The state of type T when it has been made, else null.
  template <class T>
  T* FindState() const {
    const auto slot = static_cast<std::size_t>(StateSlotOf<T>());
    return slot < states_.size() ? static_cast<T*>(states_[slot].object) : nullptr;
  }

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  RoutineScheduler& routines() { return routines_; }
  Physics& physics() { return *physics_; }
  Input& input() { return *input_; }
  Screen& screen() { return screen_; }
  // The interface model, the listener volume and the advert service (local unless a front end
  // installs another).
  Ui& ui() { return *ui_; }
  Audio& audio() { return audio_; }
  AdvertService& adverts() { return *adverts_; }
  void SetAdverts(std::unique_ptr<AdvertService> service);
  // The key-value store the program opened for the player's progress and settings: in memory
  // until a program installs another, so that a test or a seeded run never reads a player's files.
  KeyValueStore& store() { return *store_; }
  void SetStore(std::unique_ptr<KeyValueStore> store);
  // The player asked to leave the game; the program that runs the engine ends when it sees it.
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // The stream every draw that decides play takes from (hits, crits, waves, creep offsets), so
  // a seed replays a run. What only looks different (floating-text scatter, effects) draws from
  // the presentation stream instead: a front end that shows more never changes the play.
  Random& random() { return random_; }
  Random& presentationRandom() { return presentationRandom_; }
  // Restarts both streams from `seed`.
  void Seed(std::uint64_t seed);
  // The clocks and both streams as they stand, and the same given back (a resumed level).
  Timeline timeline() const;
  void SetTimeline(const Timeline& timeline);

  SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
  // A template object: part of a resource, never ticked, only copied.
  SceneObject* CreateTemplate(std::string name, Transform* parent = nullptr);

  // Deep copy of an object tree (template or live) with every component. Refs into the source
  // tree point into the copy; Refs elsewhere are kept. The copy is live.
  SceneObject* Instantiate(const SceneObject& source, Transform* parent = nullptr);
  SceneObject* Instantiate(const SceneObject& source, const Vec3& position, const Quat& rotation,
                           Transform* parent = nullptr);

  // Refs read as none at once; memory is released at the end of the frame.
  void Destroy(SceneObject* object);
  void Destroy(Component* component);
  // Destroys every root object not marked keepOnLoad (templates stay).
  void DestroySceneObjects();

  void Frame(float realDelta);
  // Advances by fixed real frames of `frameDelta` until `seconds` of real time have passed.
  void RunFor(double seconds, float frameDelta = kDefaultFrameDelta);
  static constexpr float kDefaultFrameDelta = 1.0f / 60.0f;

  // Runs once at the end of the current frame, after destroyed objects are released.
  void AtEndOfFrame(std::function<void()> task) { endOfFrame_.push_back(std::move(task)); }
  // The front end: none by default (headless). Replacing it destroys the one before.
  void SetBackend(std::unique_ptr<Backend> backend) { backend_ = std::move(backend); }
  Backend* backend() const { return backend_.get(); }

  // The live (active and enabled) components of a type listed with VESSAR_LIVE_LIST, in
  // creation order; subclasses included. Live<UnitCreep>() is refused: the list is Unit's.
  template <class T>
  LiveList<T> Live() const {
    static_assert(IsLiveListed<T>::value && std::is_same_v<typename T::LiveListType, T>,
                  "Live<T>() needs a type that declares VESSAR_LIVE_LIST(T) itself");
    const auto slot = static_cast<std::size_t>(LiveSlotOf<T>());
    static const LiveEntries kNone;
    return LiveList<T>(slot < live_.size() ? live_[slot] : kNone);
  }

  // Runs when this engine is destroyed, after every object's OnDestroy, the task given last
  // first. Process-wide state that this engine filled (class-wide lists, databases, a manager's
  // instance) registers its reset here, so that the next engine starts clean. A task given
  // again under the same non-null key is not added a second time: a level reloaded in this
  // engine registers again.
  void AtTeardown(std::function<void()> task, const void* key = nullptr);

  // Live objects in creation order.
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

  // Objects (templates aside) made and destroyed so far, counted as they come and go, so that
  // a runner can follow them without walking every object. `unseen` counts those both made and
  // destroyed since the last BeginObjectSpan(): a look at the objects then and one now never
  // saw them.
  struct ObjectTally {
    std::uint64_t made = 0;
    std::uint64_t destroyed = 0;
    std::uint64_t unseen = 0;
  };
  const ObjectTally& objectTally() const { return objectTally_; }
  void BeginObjectSpan() {
    ++objectSpan_;
    objectTally_.unseen = 0;
  }
  std::vector<SceneObject*> RootObjects() const;

  template <class T>
  std::vector<T*> All(bool includeInactive = false) const {
    std::vector<T*> found;
    for (const auto& o : objects_) {
      if (o->destroyed_ || o->isTemplate_ || (!includeInactive && !o->activeInTree_)) continue;
      o->GetAll<T>(found);
    }
    return found;
  }
  template <class T>
  T* First(bool includeInactive = false) const {
    for (const auto& o : objects_) {
      if (o->destroyed_ || o->isTemplate_ || (!includeInactive && !o->activeInTree_)) continue;
      if (T* t = o->Get<T>()) return t;
    }
    return nullptr;
  }

 private:
  friend class SceneObject;
  friend class Component;

  // Slots of the states, one per type, numbered on first use by any engine.
  static int NextStateSlot();
  template <class T>
  static int StateSlotOf() {
    static const int slot = NextStateSlot();
    return slot;
  }
  struct OwnedState {
    void* object = nullptr;
    void (*destroy)(void*) = nullptr;
  };
  template <class T>
  T& MakeState(std::size_t slot) {
    T* made;
    if constexpr (std::is_constructible_v<T, Engine&>) {
      made = new T(*this);
    } else {
      made = new T();
    }
    if (states_.size() <= slot) states_.resize(slot + 1);
    states_[slot] = {made, [](void* object) { delete static_cast<T*>(object); }};
    stateOrder_.push_back(slot);
    return *made;
  }
  void TearDown();
  void DestroyStates();

  SceneObject* NewObject(std::string name, bool isTemplate);
  SceneObject* InstantiateAt(const SceneObject& source, Transform* parent, const Vec3* position,
                             const Quat* rotation);
  SceneObject* CloneTree(const SceneObject& source, CloneContext& context, Transform* parent);
  void Register(Component& component);
  void MarkLive(Component& component, bool live);
  void MarkDestroyed(Component& component);
  void QueueFirstTick(Component& component);
  void RunFirstTicks();
  void RunFixedStep();
  // A component in a step list, with what its step reads beyond its first lines: the
  // transform is kept here (none when the step does not use it) so that its lines can be
  // loaded ahead without first waiting for the component's.
  struct Stepper {
    Component* component;
    const Transform* transform;
    std::uint16_t lines[2];
  };
  // The step is a template argument, so that each phase calls its step directly.
  template <void (Component::*Step)()>
  void RunPhase(std::vector<Stepper>& list);
  void DestroyTree(SceneObject& object);
  void ReleaseDestroyed();

  Time time_;
  RoutineScheduler routines_;
  std::unique_ptr<Physics> physics_;
  std::unique_ptr<Input> input_;
  Screen screen_;
  std::unique_ptr<Ui> ui_;
  Audio audio_;
  std::unique_ptr<AdvertService> adverts_;
  std::unique_ptr<KeyValueStore> store_;
  bool quitRequested_ = false;
  Random random_;
  Random presentationRandom_;
  double fixedAccumulator_ = 0.0;
  double fixedTime_ = 0.0;

  std::vector<std::unique_ptr<SceneObject>> objects_;  // live and template, creation order
  std::vector<Stepper> frameList_, fixedList_, lateList_;
  std::vector<Component*> firstTickQueue_;
  std::vector<LiveEntries> live_;  // by live slot
  std::vector<SceneObject*> destroying_;  // trees being destroyed, innermost last
  bool anyDestroyed_ = false;
  ObjectTally objectTally_;
  std::uint32_t objectSpan_ = 0;  // compared for equality only, so wrapping round is harmless
  std::vector<std::function<void()>> endOfFrame_, endOfFrameRunning_;
  std::unique_ptr<Backend> backend_;
  struct TeardownTask {
    std::function<void()> task;
    const void* key;
  };
  std::vector<TeardownTask> teardown_;
  std::vector<OwnedState> states_;      // by state slot
  std::vector<std::size_t> stateOrder_;  // slots in the order their states were made
};

}  // namespace vessar::platform
