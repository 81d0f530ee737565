#include "platform/Engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/LocalAdverts.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/ui/Ui.h"

namespace vessar::platform {
namespace {

// Fixed steps one frame may run. The longest frame (a third of a second) at a 0.015 s step under
// 2.5x fast-forward owes 56; a 1/60 s frame at the finest step a level may set (0.001 s) owes 17.
constexpr int kMaxFixedStepsPerFrame = 100;

// Any fixed value: the two streams of one seed must not be the same sequence.
constexpr std::uint64_t kPresentationSeedMix = 0x5EED0F5CE4E5ull;

}  // namespace

Engine::Engine()
    : routines_(time_),
      physics_(std::make_unique<Physics>(*this)),
      input_(std::make_unique<Input>()),
      ui_(std::make_unique<Ui>(*this)),
      adverts_(std::make_unique<LocalAdverts>(*this)),
      store_(std::make_unique<MemoryKeyValueStore>()) {
  Seed(Random::kDefaultSeed);
  EngineBinding::BeginLife(*this);
}

Engine::~Engine() {
  {
    // Bound while it tears down, also when another engine was bound since this one was made.
    EngineBinding binding(*this);
    TearDown();
  }
  EngineBinding::EndLife(*this);
}

void Engine::TearDown() {
  // The colliders go at once rather than one by one as their objects are deactivated.
  physics_->ReleaseAll();
  // Run every OnDeactivate and OnDestroy, so that managers drop their class-wide instances.
  // Newest first, as the tasks below: a subscriber that leaves is then mostly an event's last,
  // and taking it out moves no other subscriber (whose memory would be read for it).
  const std::vector<SceneObject*> roots = RootObjects();
  for (auto root = roots.rbegin(); root != roots.rend(); ++root) Destroy(*root);
  for (const auto& o : objects_)
    if (!o->destroyed_) Destroy(o.get());
  // Nothing is left to step: the lists go at once, without reading each component again.
  frameList_.clear();
  fixedList_.clear();
  lateList_.clear();
  firstTickQueue_.clear();
  live_.clear();
  ReleaseDestroyed();
  // Newest first: what registered later may rest on what registered earlier. A task may add
  // another; it runs too.
  while (!teardown_.empty()) {
    std::function<void()> task = std::move(teardown_.back().task);
    teardown_.pop_back();
    task();
  }
  DestroyStates();
  physics_.reset();
}

int Engine::NextStateSlot() {
  // Types may take their first slot on two threads at once.
  static std::atomic<int> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void Engine::DestroyStates() {
  // A state's destructor may make another state (rare): it goes too.
  while (!stateOrder_.empty()) {
    const std::size_t slot = stateOrder_.back();
    stateOrder_.pop_back();
    OwnedState owned = states_[slot];
    states_[slot] = {};
    owned.destroy(owned.object);
  }
}

void Engine::AtTeardown(std::function<void()> task, const void* key) {
  if (key)
    for (const TeardownTask& t : teardown_)
      if (t.key == key) return;
  teardown_.push_back({std::move(task), key});
}

void Engine::SetAdverts(std::unique_ptr<AdvertService> service) {
  if (service) adverts_ = std::move(service);
}

void Engine::SetStore(std::unique_ptr<KeyValueStore> store) {
  if (store) store_ = std::move(store);
}

void Engine::Seed(std::uint64_t seed) {
  random_.Reseed(seed);
  presentationRandom_.Reseed(seed ^ kPresentationSeedMix);
}

Timeline Engine::timeline() const {
  return {time_, fixedTime_, fixedAccumulator_, random_.state(), presentationRandom_.state()};
}

void Engine::SetTimeline(const Timeline& timeline) {
  time_ = timeline.time;
  fixedTime_ = timeline.fixedTime;
  fixedAccumulator_ = timeline.fixedAccumulator;
  random_.SetState(timeline.play);
  presentationRandom_.SetState(timeline.look);
}

SceneObject* Engine::NewObject(std::string name, bool isTemplate) {
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name), isTemplate));
  SceneObject* object = objects_.back().get();
  object->madeInSpan_ = objectSpan_;
  if (!isTemplate) ++objectTally_.made;
  return object;
}

SceneObject* Engine::CreateObject(std::string name, Transform* parent) {
  EngineBinding binding(*this);
  SceneObject* object = NewObject(std::move(name), false);
  if (parent) {
    object->transform_->SetParent(parent, false);  // also refreshes the active state
  } else {
    object->RefreshActive();
  }
  return object;
}

SceneObject* Engine::CreateTemplate(std::string name, Transform* parent) {
  SceneObject* object = NewObject(std::move(name), true);
  if (parent) object->transform_->SetParent(parent, false);
  return object;
}

SceneObject* Engine::CloneTree(const SceneObject& source, CloneContext& context, Transform* parent) {
  SceneObject* copy = NewObject(source.name, false);
  copy->layer_ = source.layer_;
  copy->active_ = source.active_;
  Transform& t = *copy->transform_;
  t.localPosition_ = source.transform_->localPosition_;
  t.localRotation_ = source.transform_->localRotation_;
  t.localScale_ = source.transform_->localScale_;
  if (parent) {
    t.parent_ = parent;
    t.AppendTo(*parent);
  }
  context.SetCopy(&source, copy);
  context.SetCopy(source.transform_, copy->transform_);

  CloneContext* previous = CloneContext::active;
  CloneContext::active = &context;
  for (std::size_t i = 1; i < source.components_.size(); ++i) {
    const Component& c = *source.components_[i];
    if (c.destroyed_) continue;
    std::unique_ptr<Component> clone = c.Clone();
    clone->Bind(*copy);
    context.SetCopy(&c, clone.get());
    copy->components_.push_back(std::move(clone));
  }
  CloneContext::active = previous;
  copy->LinkLive();

  for (const Transform* child : source.transform_->children_)
    if (!child->object().destroyed_) CloneTree(child->object(), context, copy->transform_);
  return copy;
}

namespace {

void AddSources(const SceneObject& object, CloneContext& context) {
  context.AddSource(&object);
  for (const auto& c : object.components()) context.AddSource(c.get());
  for (const Transform* child : object.transform().children()) AddSources(child->object(), context);
}

}  // namespace

SceneObject* Engine::Instantiate(const SceneObject& source, Transform* parent) {
  return InstantiateAt(source, parent, nullptr, nullptr);
}

SceneObject* Engine::Instantiate(const SceneObject& source, const Vec3& position, const Quat& rotation,
                                 Transform* parent) {
  return InstantiateAt(source, parent, &position, &rotation);
}

SceneObject* Engine::InstantiateAt(const SceneObject& source, Transform* parent, const Vec3* position,
                                   const Quat* rotation) {
  EngineBinding binding(*this);  // the copy's OnCreate and OnActivate run in this engine
  CloneContext context;
  AddSources(source, context);
  SceneObject* copy = CloneTree(source, context, parent);
  context.Finish();

  // Register the whole copy before any of it runs, in tree order.
  struct Walk {
    static void Register(Engine& engine, SceneObject& o) {
      for (std::size_t i = 1; i < o.components_.size(); ++i) engine.Register(*o.components_[i]);
      for (Transform* child : o.transform_->children_) Register(engine, child->object());
    }
  };
  Walk::Register(*this, *copy);

  // Placed before it becomes active, so OnCreate and OnActivate see where it stands.
  if (position) copy->transform_->SetPositionAndRotation(*position, *rotation);
  copy->RefreshActive();
  return copy;
}

void Engine::Register(Component& component) {
  const std::uint8_t mask = component.PhaseMask();
  const Component::StepReads reads = mask ? component.StepReadsBeyond() : Component::StepReads{};
  const Stepper stepper{&component, reads.transform ? component.transform_ : nullptr,
                        {reads.lines[0], reads.lines[1]}};
  if (mask & kPhaseFrame) frameList_.push_back(stepper);
  if (mask & kPhaseFixedStep) fixedList_.push_back(stepper);
  if (mask & kPhaseLateFrame) lateList_.push_back(stepper);
  if (component.liveSlot_ >= 0) {
    const auto slot = static_cast<std::size_t>(component.liveSlot_);
    if (live_.size() <= slot) live_.resize(slot + 1);
    LiveEntries& list = live_[slot];
    component.liveIndex_ = static_cast<std::uint32_t>(list.entries.size());
    list.entries.push_back({&component, false});
  }
}

void Engine::MarkLive(Component& component, bool live) {
  const auto slot = static_cast<std::size_t>(component.liveSlot_);
  if (slot >= live_.size()) return;
  LiveEntries& list = live_[slot];
  // A component never registered (one added to an object being destroyed) has no entry.
  if (component.liveIndex_ >= list.entries.size()) return;
  LiveEntry& entry = list.entries[component.liveIndex_];
  if (entry.component != &component || entry.live == live) return;
  entry.live = live;
  if (live) {
    ++list.liveCount;
  } else {
    --list.liveCount;
  }
}

void Engine::MarkDestroyed(Component& component) {
  const auto slot = static_cast<std::size_t>(component.liveSlot_);
  if (component.liveSlot_ >= 0 && slot < live_.size()) ++live_[slot].deadCount;
}

void Engine::QueueFirstTick(Component& component) {
  if (component.firstTicked_ || component.awaitingFirstTick_) return;
  component.awaitingFirstTick_ = true;
  firstTickQueue_.push_back(&component);
}

void Engine::RunFirstTicks() {
  // Index loop: a first tick may create components that are due in the same pass.
  for (std::size_t i = 0; i < firstTickQueue_.size(); ++i) {
    Component* c = firstTickQueue_[i];
    c->awaitingFirstTick_ = false;
    if (c->IsAlive() && c->activated_ && !c->firstTicked_) {
      c->firstTicked_ = true;
      c->OnFirstTick();
    }
  }
  firstTickQueue_.clear();
}

template <void (Component::*Step)()>
void Engine::RunPhase(std::vector<Stepper>& list) {
  // Thousands of components scattered over the heap: loads start ahead of use, the
  // component's first lines, the further lines it names (none named: the first line again,
  // cheaper than a test) and the lines of its transform that a move touches (for a step that
  // uses it). A step may add components to the list, which may move it: it is read afresh
  // after every step.
  constexpr std::size_t kAhead = 16;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Stepper* at = list.data() + i;
    if (list.size() - i > kAhead) {
      const Stepper& far = at[kAhead];
      const auto* start = reinterpret_cast<const char*>(far.component);
      __builtin_prefetch(start);
      __builtin_prefetch(start + 64);
      __builtin_prefetch(start + far.lines[0]);
      __builtin_prefetch(start + far.lines[1]);
      if (far.transform) far.transform->PrefetchMoveLines();
    }
    Component* c = at->component;
    if (c->activated_ && c->firstTicked_) (c->*Step)();
  }
}

void Engine::RunFixedStep() {
  const double frameTime = time_.time;
  const float frameDelta = time_.frameDelta;
  time_.inFixedStep = true;
  time_.time = fixedTime_;
  time_.frameDelta = time_.fixedStep;
  RunFirstTicks();
  RunPhase<&Component::OnFixedStep>(fixedList_);
  physics_->FixedStep();
  routines_.ResumeAfterFixedStep();
  ++time_.fixedStepCount;
  time_.inFixedStep = false;
  time_.time = frameTime;
  time_.frameDelta = frameDelta;
}

void Engine::Frame(float realDelta) {
  EngineBinding binding(*this);
  // 1. clocks. A bad delta from a backend counts as no time at all: once in a clock, a NaN
  // would stay there for good.
  if (!std::isfinite(realDelta) || realDelta < 0.0f) {
    Log::Warning(fmt::format("Engine.Frame: frame delta {} is not a time; this frame counts as 0", realDelta));
    realDelta = 0.0f;
  }
  const float unscaled = std::min(realDelta, Time::kMaxFrameDelta);
  time_.realDelta = unscaled;
  time_.realTime += unscaled;
  float delta = unscaled * std::max(0.0f, time_.timeScale);
  if (!std::isfinite(delta)) {  // an infinite time scale would owe endless fixed steps
    Log::Warning(fmt::format("Engine.Frame: time scale {} gives no finite frame delta; this frame counts as 0",
                             time_.timeScale));
    delta = 0.0f;
  }
  time_.frameDelta = delta;
  const double frameTime = time_.time + delta;
  routines_.BeginFrame();

  // 2. fixed steps owed by the scaled time
  fixedAccumulator_ += delta;
  const double step = time_.fixedStep;
  int stepsRun = 0;
  while (step > 0.0 && fixedAccumulator_ >= step - 1e-9) {
    if (stepsRun == kMaxFixedStepsPerFrame) {
      // A frame so slow that catching up would make the next one slower still: the owed steps
      // are skipped, and the fixed clock moves on with the frame's.
      const double skipped = std::floor((fixedAccumulator_ + 1e-9) / step) * step;
      fixedAccumulator_ = std::max(0.0, fixedAccumulator_ - skipped);
      fixedTime_ += skipped;
      break;
    }
    fixedAccumulator_ -= step;
    fixedTime_ += step;
    RunFixedStep();
    ++stepsRun;
  }
  time_.time = frameTime;

  if (backend_) backend_->PollInput(*input_);      // 3
  input_->BeginFrame();
  ui_->InputPhase();                               //   pointer hits and events, once
  RunFirstTicks();                                 // 4
  RunPhase<&Component::OnFrame>(frameList_);       // 5
  routines_.ResumeFramePhase();                    // 6
  RunPhase<&Component::OnLateFrame>(lateList_);    // 7
  if (backend_) {                                  // 8
    backend_->Render(*this);
    backend_->Audio(*this);
  }

  // 9. end of frame
  ReleaseDestroyed();
  endOfFrameRunning_.swap(endOfFrame_);
  for (auto& task : endOfFrameRunning_) task();
  endOfFrameRunning_.clear();
  ReleaseDestroyed();  // tasks such as scene loads destroy objects
  ++time_.frameCount;
}

void Engine::RunFor(double seconds, float frameDelta) {
  if (frameDelta <= 0.0f) return;
  EngineBinding binding(*this);
  const auto frames = static_cast<long long>(std::llround(seconds / frameDelta));
  for (long long i = 0; i < frames; ++i) Frame(frameDelta);
}

void Engine::Destroy(SceneObject* object) {
  if (!object || object->destroyed_) return;
  EngineBinding binding(*this);
  object->transform_->DetachFromParent();
  DestroyTree(*object);
}

void Engine::DestroyTree(SceneObject& root) {
  struct Walk {
    static void Mark(Engine& engine, SceneObject& o) {
      if (!o.destroyed_ && !o.isTemplate_) {
        ++engine.objectTally_.destroyed;
        if (o.madeInSpan_ == engine.objectSpan_) ++engine.objectTally_.unseen;
      }
      o.destroyed_ = true;
      engine.destroying_.push_back(&o);
      for (Transform* child : o.transform_->children_) Mark(engine, child->object());
    }
  };
  // The tree is listed at the end of a kept list, which a step below that destroys other
  // objects extends and gives back before this goes on: no list is made per object.
  const std::size_t first = destroying_.size();
  Walk::Mark(*this, root);
  const std::size_t end = destroying_.size();
  root.RefreshActive();  // OnDeactivate and routine stops for what was active
  for (std::size_t at = first; at < end; ++at) {
    SceneObject* o = destroying_[at];
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.destroyed_) continue;
      c.destroyed_ = true;
      MarkDestroyed(c);
      if (c.routines_) routines_.StopAll(c);
      if (c.created_) c.OnDestroy();
      c.StopListening();
      c.MarkDead();
    }
    o->MarkDead();
  }
  destroying_.resize(first);
  anyDestroyed_ = true;
}

void Engine::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  if (component == component->object_->transform_) {
    Log::Error("Cannot destroy a Transform; destroy its object instead");
    return;
  }
  SceneObject& o = *component->object_;
  component->destroyed_ = true;
  MarkDestroyed(*component);
  o.SyncComponent(*component);
  if (component->routines_) routines_.StopAll(*component);
  if (component->created_) component->OnDestroy();
  component->StopListening();
  component->MarkDead();
  anyDestroyed_ = true;
}

void Engine::DestroySceneObjects() {
  for (SceneObject* root : RootObjects())
    if (!root->keepOnLoad && !root->isTemplate_) Destroy(root);
}

std::vector<SceneObject*> Engine::RootObjects() const {
  std::vector<SceneObject*> roots;
  for (const auto& o : objects_)
    if (!o->destroyed_ && !o->transform_->parent_) roots.push_back(o.get());
  return roots;
}

void Engine::ReleaseDestroyed() {
  if (!anyDestroyed_) return;
  anyDestroyed_ = false;
  auto dead = [](const Component* c) { return !c->IsAlive(); };
  auto deadStepper = [](const Stepper& s) { return !s.component->IsAlive(); };
  std::erase_if(frameList_, deadStepper);
  std::erase_if(fixedList_, deadStepper);
  std::erase_if(lateList_, deadStepper);
  std::erase_if(firstTickQueue_, dead);
  for (LiveEntries& list : live_) {
    if (list.deadCount == 0) continue;
    list.deadCount = 0;
    // In place and in order; the survivors learn their new places.
    std::size_t kept = 0;
    for (const LiveEntry& entry : list.entries) {
      if (!entry.component->IsAlive()) continue;
      entry.component->liveIndex_ = static_cast<std::uint32_t>(kept);
      list.entries[kept++] = entry;
    }
    list.entries.resize(kept);
  }
  for (const auto& o : objects_) {
    if (o->destroyed_) continue;
    bool listedGone = false;
    std::erase_if(o->components_, [&listedGone](const std::unique_ptr<Component>& c) {
      if (!c->destroyed_) return false;
      listedGone = listedGone || c->liveSlot_ >= 0;
      return true;
    });
    if (listedGone) o->LinkLive();
  }
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; });
}

}  // namespace vessar::platform
