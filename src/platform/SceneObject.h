#pragma once
// A node of the scene: name, active flag, layer, one Transform and the components it owns.
#include <memory>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

namespace vessar::platform {

class Engine;

class SceneObject final : public Tracked {
 public:
  SceneObject(Engine& engine, std::string name, bool isTemplate);
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  std::string name;
  // 0..31. Set through SetLayer, so that the object's colliders are refreshed at the next
  // physics sync rather than physics reading every object's layer at every sync.
  int layer() const { return layer_; }
  void SetLayer(int layer);
  // Kept alive across scene loads (only meaningful on a root object).
  bool keepOnLoad = false;

  Engine& engine() const { return *engine_; }
  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }

  bool active() const { return active_; }
  bool activeInTree() const { return activeInTree_; }
  void SetActive(bool active);
  // Templates are held by the resource system and never ticked.
  bool isTemplate() const { return isTemplate_; }

  template <class T, class... Args>
  T* Add(Args&&... args) {
    return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* AttachComponent(std::unique_ptr<Component> component);

  // A listed type (VESSAR_LIVE_LIST) is found among the object's listed components alone, without
  // a cast per component: the unit-in-range query asks this for every collider it finds.
  template <class T>
  T* Get() const {
    if constexpr (IsLiveListed<T>::value) {
      const int slot = LiveSlotOf<typename T::LiveListType>();
      for (Component* c = liveHead_; c; c = c->nextLive_)
        if (c->liveSlot_ == slot && !c->destroyed_)
          if (T* t = AsListed<T>(c)) return t;
    } else {
      for (const auto& c : components_)
        if (!c->destroyed_)
          if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetAll(std::vector<T*>& out) const {
    if constexpr (IsLiveListed<T>::value) {
      const int slot = LiveSlotOf<typename T::LiveListType>();
      for (Component* c = liveHead_; c; c = c->nextLive_)
        if (c->liveSlot_ == slot && !c->destroyed_)
          if (T* t = AsListed<T>(c)) out.push_back(t);
    } else {
      for (const auto& c : components_)
        if (!c->destroyed_)
          if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
  }
  // Depth first, this object first; inactive objects only when asked.
  template <class T>
  T* FindInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInTree_ && !isTemplate_) return nullptr;
    if (T* t = Get<T>()) return t;
    for (Transform* child : transform_->children())
      if (T* t = child->object().template FindInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void FindAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInTree_ && !isTemplate_) return;
    GetAll<T>(out);
    for (Transform* child : transform_->children())
      child->object().template FindAllInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* FindInParents() const {
    for (const Transform* t = transform_; t; t = t->parent())
      if (T* c = t->object().template Get<T>()) return c;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  // Recomputes activeInTree below a change, then runs the activation or deactivation steps
  // of every object whose state changed.
  void RefreshActive();
  void UpdateActiveFlags(bool parentActive);
  void SyncPending();
  void SyncComponent(Component& component);
  // Rebuilds the chain of listed components, in component order.
  void LinkLive();
  // A component of T's list is a T when T is the listed type itself; a subclass needs the cast.
  template <class T>
  static T* AsListed(Component* c) {
    if constexpr (std::is_same_v<T, typename T::LiveListType>) {
      return static_cast<T*>(c);
    } else {
      return dynamic_cast<T*>(c);
    }
  }

  Engine* engine_;
  Transform* transform_;
  Component* liveHead_ = nullptr;  // first listed component, chained through Component::nextLive_
  std::vector<std::unique_ptr<Component>> components_;  // [0] is the Transform
  int layer_ = 0;
  std::uint32_t madeInSpan_ = 0;  // the engine's object span at creation (Engine::ObjectTally)
  bool active_ = true;
  bool activeInTree_ = false;
  bool isTemplate_;
  bool destroyed_ = false;
  bool pendingSync_ = false;
};

}  // namespace vessar::platform
