/*
 * Works out whether an object is active in its tree and brings its components in line. A change
 * runs in two passes: UpdateActiveFlags settles the flags of the whole subtree and marks what
 * changed, then SyncPending visits the marked objects and lets SyncComponent run the callbacks. A
 * callback therefore sees its relatives' flags already updated.
 */
#include "platform/SceneObject.h"

#include "platform/Collider.h"
#include "platform/Engine.h"

namespace vessar::platform {

SceneObject::SceneObject(Engine& engine, std::string objectName, bool isTemplate)
    : name(std::move(objectName)), engine_(&engine), isTemplate_(isTemplate) {
  // Added directly instead of through AttachComponent, so the transform is neither registered nor
  // synced here. components_ owns it; transform_ only points to it.
  auto transform = std::make_unique<Transform>();
  transform_ = transform.get();
  transform_->Bind(*this);
  components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  for (const auto& c : components_)
    if (auto* collider = dynamic_cast<Collider*>(c.get())) collider->ShapeChanged();
}

void SceneObject::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  EngineBinding binding(*engine_);  // OnActivate and OnDeactivate run in this engine
  RefreshActive();
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->Bind(*this);
  components_.push_back(std::move(component));
  if (c->liveSlot_ >= 0) LinkLive();
  if (!isTemplate_ && !destroyed_) {
    engine_->Register(*c);
    SyncComponent(*c);
  }
  return c;
}

// Rebuilds the chain in component order, with tail at the link to fill next. Slots -1, 4, -1, 2
// chain the second component to the fourth.
void SceneObject::LinkLive() {
  Component** tail = &liveHead_;
  for (const auto& c : components_) {
    if (c->liveSlot_ < 0) continue;
    *tail = c.get();
    tail = &c->nextLive_;
  }
  *tail = nullptr;
}

void SceneObject::RefreshActive() {
  const Transform* parent = transform_->parent();
  // A root has no parent to hold it back, so it counts as having an active one.
  UpdateActiveFlags(parent ? parent->object().activeInTree_ : true);
  SyncPending();
}

void SceneObject::UpdateActiveFlags(bool parentActive) {
  const bool active = active_ && parentActive && !destroyed_ && !isTemplate_;
  if (active == activeInTree_) return;  // children depend only on this state: unchanged too
  activeInTree_ = active;
  pendingSync_ = true;
  for (Transform* child : transform_->children()) child->object().UpdateActiveFlags(active);
}

void SceneObject::SyncPending() {
  if (!pendingSync_) return;
  // Cleared before the callbacks, so that a change of state made inside one can mark the object
  // again.
  pendingSync_ = false;
  for (std::size_t i = 0; i < components_.size(); ++i) SyncComponent(*components_[i]);
  // Index loop: callbacks above may add or remove children.
  const auto& children = transform_->children();
  for (std::size_t i = 0; i < children.size(); ++i) children[i]->object().SyncPending();
}

// Compares the wanted state with the recorded one, so repeated calls are harmless. Flags are set
// before each callback to keep a nested call from running it twice. OnCreate ignores enabled_: a
// disabled component is still created.
void SceneObject::SyncComponent(Component& c) {
  if (isTemplate_) return;
  if (activeInTree_ && !c.created_ && !c.destroyed_) {
    c.created_ = true;
    c.OnCreate();
  }
  // Worked out after OnCreate, which may itself have changed these flags.
  const bool wanted = activeInTree_ && c.enabled_ && !c.destroyed_;
  if (wanted && !c.activated_) {
    c.activated_ = true;
    if (c.liveSlot_ >= 0) engine_->MarkLive(c, true);
    engine_->QueueFirstTick(c);
    c.OnActivate();
  } else if (!wanted && c.activated_) {
    c.activated_ = false;
    if (c.liveSlot_ >= 0) engine_->MarkLive(c, false);
    c.OnDeactivate();
    c.StopListening();
  }
  // An inactive object runs no routines.
  if (!activeInTree_ && c.routines_) engine_->routines().StopAll(c);
}

}  // namespace vessar::platform
