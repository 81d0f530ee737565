#pragma once
// An ordered multicast callback list: Event<void(int)> onLifeE.
//
// Publish calls every handler synchronously in subscription order. A publication goes on over
// the handlers it started with: one removed meanwhile is still called by it, one added meanwhile
// waits for the next publication. Publishing allocates nothing. The same handler may be added
// twice and is then called twice; unsubscribing by value removes the most recently added equal
// handler.
//
// Handlers are identified by the token Subscribe returns, and a member function or free function
// handler also by its value: Unsubscribe(this, &Hud::OnLife) matches Subscribe(this, &Hud::OnLife).
// Other callables (lambdas) are removed by token. Unsubscribing by token costs the same with ten
// or fifty thousand subscribers: a removed handler leaves a gap that is closed, in order, once
// gaps make up half the list and no publication is walking it.
//
// A handler whose object is a scene object or component is never called once that object is
// destroyed, even if it never unsubscribed (components that listen with Component::Listen are
// unsubscribed by the engine anyway).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Ref.h"

namespace vessar::platform {

template <class Signature>
class Event;

template <class... Args>
class Event<void(Args...)> {
 public:
  using Token = std::uint64_t;  // 0 is never a subscription

  constexpr Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  Token Subscribe(void (*function)(Args...)) {
    Handler h;
    h.call = &CallFunction;
    StoreTarget(h, function);
    return Add(std::move(h));
  }
  template <class T>
  Token Subscribe(T* object, void (T::*method)(Args...)) {
    Handler h;
    h.call = &CallMember<T>;
    h.object = object;
    StoreTarget(h, method);
    if constexpr (std::is_base_of_v<Tracked, T>) {
      h.subscriber = static_cast<Tracked*>(object);
      h.watched = true;
    }
    return Add(std::move(h));
  }
  // Any other callable; it can be removed only by its token.
  template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                              !std::is_convertible_v<F, void (*)(Args...)>>>
  Token Subscribe(F&& callable) {
    using C = std::decay_t<F>;
    Handler h;
    h.call = &CallCallable<C>;
    auto owned = std::make_shared<C>(std::forward<F>(callable));
    h.object = owned.get();
    h.owner = std::move(owned);
    return Add(std::move(h));
  }

  // Each returns whether a handler was removed.
  bool Unsubscribe(Token token) {
    const std::size_t slot = SlotOf(token);
    if (slot == kNone) return false;
    RemoveAt(slot);
    return true;
  }
  bool Unsubscribe(void (*function)(Args...)) {
    Handler key;
    key.call = &CallFunction;
    StoreTarget(key, function);
    return RemoveLastEqual(key);
  }
  template <class T>
  bool Unsubscribe(T* object, void (T::*method)(Args...)) {
    Handler key;
    key.call = &CallMember<T>;
    key.object = object;
    StoreTarget(key, method);
    return RemoveLastEqual(key);
  }

  void Publish(Args... args) {
    if (live_ == 0) return;
    const std::uint64_t publication = ++publications_;
    ++publishing_;
    // Handlers added by a handler are appended past `end`; the list may move meanwhile, so each
    // handler is read afresh by index, and a call never reads its handler once it has begun.
    const std::size_t end = handlers_.size();
    for (std::size_t i = 0; i < end; ++i) {
      const Handler& h = handlers_[i];
      if (h.removedAt < publication) continue;
      if (h.watched && !h.subscriber.GetTracked()) {
        if (h.removedAt == kLive) RemoveAt(i);  // destroyed without unsubscribing
        continue;
      }
      h.call(h, args...);
    }
    if (--publishing_ == 0) AfterPublication();
  }

  std::size_t Count() const { return live_; }
  bool Empty() const { return live_ == 0; }
  void Clear() {
    for (std::size_t i = 0; i < handlers_.size(); ++i)
      if (handlers_[i].removedAt == kLive) RemoveAt(i);
  }

 private:
  // Room for any member function pointer of a class without virtual bases.
  static constexpr std::size_t kTargetBytes = 2 * sizeof(void*);
  static constexpr std::uint64_t kLive = std::numeric_limits<std::uint64_t>::max();
  static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

  struct Handler {
    void (*call)(const Handler&, Args...) = nullptr;
    void* object = nullptr;
    alignas(void*) unsigned char target[kTargetBytes] = {};
    std::shared_ptr<void> owner;  // keeps a stored callable alive
    Ref<Tracked> subscriber;      // the object of a member handler that the engine tracks
    bool watched = false;         // `subscriber` was set
    std::uint32_t id = 0;         // index into ids_
    // kLive, or the count of publications begun when it was removed: those begun up to then
    // still call it.
    std::uint64_t removedAt = kLive;
  };
  struct Id {
    std::uint32_t generation = 1;  // bumped when the id is freed, so old tokens match nothing
    std::uint32_t slot = 0;        // index into handlers_ while in use
  };

  template <class P>
  static void StoreTarget(Handler& h, P pointer) {
    static_assert(sizeof(P) <= kTargetBytes, "handler pointer too large");
    std::memcpy(h.target, &pointer, sizeof(P));
  }
  template <class P>
  static P LoadTarget(const Handler& h) {
    P pointer;
    std::memcpy(&pointer, h.target, sizeof(P));
    return pointer;
  }
  static bool SameTarget(const Handler& a, const Handler& b) {
    return !a.owner && a.call == b.call && a.object == b.object &&
           std::memcmp(a.target, b.target, kTargetBytes) == 0;
  }

  static void CallFunction(const Handler& h, Args... args) {
    LoadTarget<void (*)(Args...)>(h)(std::forward<Args>(args)...);
  }
  template <class T>
  static void CallMember(const Handler& h, Args... args) {
    (static_cast<T*>(h.object)->*LoadTarget<void (T::*)(Args...)>(h))(std::forward<Args>(args)...);
  }
  template <class C>
  static void CallCallable(const Handler& h, Args... args) {
    (*static_cast<C*>(h.object))(std::forward<Args>(args)...);
  }

  static Token TokenOf(std::uint32_t id, std::uint32_t generation) {
    return (static_cast<Token>(generation) << 32) | id;
  }

  Token Add(Handler h) {
    std::uint32_t id;
    if (!freeIds_.empty()) {
      id = freeIds_.back();
      freeIds_.pop_back();
    } else {
      id = static_cast<std::uint32_t>(ids_.size());
      ids_.push_back(Id{});
    }
    // A full list with many gaps closes them rather than growing (a quarter of gaps at least,
    // so closing stays cheap). The room grows as soon as live handlers would fill more than
    // three quarters of it, not once it is full: a full list then always has that quarter of
    // gaps, and steady joining and leaving never grows it, however many subscribers first came.
    if (handlers_.size() == handlers_.capacity() && publishing_ == 0 && gaps_ * 4 >= handlers_.size() && gaps_ > 0)
      Compact();
    if ((live_ + 1) * 4 > handlers_.capacity() * 3)
      handlers_.reserve(std::max<std::size_t>(8, handlers_.capacity() * 2));
    ids_[id].slot = static_cast<std::uint32_t>(handlers_.size());
    h.id = id;
    handlers_.push_back(std::move(h));
    ++live_;
    return TokenOf(id, ids_[id].generation);
  }

  std::size_t SlotOf(Token token) const {
    const auto id = static_cast<std::uint32_t>(token);
    const auto generation = static_cast<std::uint32_t>(token >> 32);
    if (id >= ids_.size() || ids_[id].generation != generation) return kNone;
    return ids_[id].slot;
  }

  bool RemoveLastEqual(const Handler& key) {
    for (std::size_t i = handlers_.size(); i-- > 0;) {
      const Handler& h = handlers_[i];
      if (h.removedAt == kLive && SameTarget(h, key)) {
        RemoveAt(i);
        return true;
      }
    }
    return false;
  }

  // Leaves a gap. A walking publication may still be inside the callable, so what the handler
  // owns is released only once no publication walks the list.
  void RemoveAt(std::size_t slot) {
    Handler& h = handlers_[slot];
    h.removedAt = publishing_ > 0 ? publications_ : 0;
    Id& id = ids_[h.id];
    if (++id.generation == 0) id.generation = 1;
    freeIds_.push_back(h.id);
    --live_;
    ++gaps_;
    if (publishing_ > 0) {
      removedDuringPublication_.push_back(slot);
    } else {
      h.owner.reset();
      h.subscriber = nullptr;
      CompactIfSparse();
    }
  }

  void AfterPublication() {
    for (std::size_t slot : removedDuringPublication_) {
      handlers_[slot].owner.reset();
      handlers_[slot].subscriber = nullptr;
    }
    removedDuringPublication_.clear();
    CompactIfSparse();
  }

  // Closes the gaps in order once they make up half the list: each handler is moved at most
  // once per removal of another, so removal stays constant time on average.
  void CompactIfSparse() {
    if (gaps_ == 0 || gaps_ * 2 < handlers_.size()) return;
    Compact();
  }
  void Compact() {
    gaps_ = 0;
    // The last subscriber left: nothing to move, and the room stays for the next ones.
    if (live_ == 0) {
      handlers_.clear();
      return;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
      if (handlers_[i].removedAt != kLive) continue;
      if (kept != i) handlers_[kept] = std::move(handlers_[i]);
      ids_[handlers_[kept].id].slot = static_cast<std::uint32_t>(kept);
      ++kept;
    }
    handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(kept), handlers_.end());
  }

  std::vector<Handler> handlers_;  // subscription order, with gaps
  std::vector<Id> ids_;
  std::vector<std::uint32_t> freeIds_;
  std::vector<std::size_t> removedDuringPublication_;
  std::size_t live_ = 0;
  std::size_t gaps_ = 0;
  std::uint64_t publications_ = 0;  // begun so far
  std::uint32_t publishing_ = 0;    // publications walking the list now (nested ones count)
};

}  // namespace vessar::platform
