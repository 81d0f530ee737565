#pragma once
// References that know when their target is gone. Every scene object and component is Tracked;
// a Ref to it reads as none from the moment it is destroyed, although its memory stays valid
// until the end of the frame.
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/BlockPool.h"

namespace vessar::platform {

// Shared between a tracked object and the Refs to it; outlives whichever goes last.
struct Anchor {
  VESSAR_POOLED_ALLOCATION
  std::uint32_t refs = 0;
  bool alive = true;
  bool targetGone = false;  // the tracked object's memory is released
};

class Tracked {
 public:
  VESSAR_POOLED_ALLOCATION
  Tracked() = default;
  // A copy is a new identity: Refs to the original never see the copy.
  Tracked(const Tracked&) {}
  Tracked& operator=(const Tracked&) { return *this; }
  virtual ~Tracked();

  bool IsAlive() const { return alive_; }

 protected:
  void MarkDead();

 private:
  friend class RefBase;
  Anchor* AcquireAnchor();

  Anchor* anchor_ = nullptr;  // created on the first Ref
  bool alive_ = true;
};

class RefBase;

// Set while a tree is being instanced: Refs copied then are redirected from the source tree to
// the copy. Refs to anything outside the source tree are kept.
class CloneContext {
 public:
  // Registers a member of the source tree; its copy is not known yet.
  void AddSource(const Tracked* source) { map_.emplace(source, nullptr); }
  void SetCopy(const Tracked* source, Tracked* copy) { map_[source] = copy; }
  Tracked* CopyOf(const Tracked* source) const;

  // Called from a Ref's copy; retargets it or defers it until the copy exists.
  void Remap(RefBase& ref);
  // Retargets the deferred Refs; every source must have its copy by now.
  void Finish();

  static inline constinit thread_local CloneContext* active = nullptr;  // the copy under way on this thread

 private:
  std::unordered_map<const Tracked*, Tracked*> map_;
  std::vector<std::pair<RefBase*, const Tracked*>> pending_;
};

class RefBase {
 public:
  RefBase() = default;
  RefBase(const RefBase& other) { Assign(other.target_, other.anchor_); Remap(); }
  RefBase& operator=(const RefBase& other) {
    if (this != &other) {
      Assign(other.target_, other.anchor_);
      Remap();
    }
    return *this;
  }
  RefBase(RefBase&& other) noexcept : target_(other.target_), anchor_(other.anchor_) {
    other.target_ = nullptr;
    other.anchor_ = nullptr;
  }
  RefBase& operator=(RefBase&& other) noexcept {
    if (this != &other) {
      Release();
      target_ = std::exchange(other.target_, nullptr);
      anchor_ = std::exchange(other.anchor_, nullptr);
    }
    return *this;
  }
  ~RefBase() { Release(); }

  // The target while it lives, else null.
  Tracked* GetTracked() const { return anchor_ && anchor_->alive ? target_ : nullptr; }

 protected:
  explicit RefBase(Tracked* target) { Set(target); }
  void Set(Tracked* target) {
    if (target) {
      Assign(target, target->AcquireAnchor());
    } else {
      Assign(nullptr, nullptr);
    }
  }

 private:
  friend class CloneContext;
  void Assign(Tracked* target, Anchor* anchor) {
    if (anchor) ++anchor->refs;
    Release();
    target_ = target;
    anchor_ = anchor;
  }
  void Release() {
    if (anchor_ && --anchor_->refs == 0 && anchor_->targetGone) delete anchor_;
    anchor_ = nullptr;
    target_ = nullptr;
  }
  void Remap() {
    if (CloneContext::active && target_) CloneContext::active->Remap(*this);
  }

  Tracked* target_ = nullptr;
  Anchor* anchor_ = nullptr;
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : RefBase(target) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : RefBase(other.get()) {}

  T* get() const { return static_cast<T*>(GetTracked()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  Ref& operator=(T* target) {
    Set(target);
    return *this;
  }
  Ref& operator=(std::nullptr_t) {
    Set(nullptr);
    return *this;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
};

}  // namespace vessar::platform
