#pragma once
// An ordered multicast callback list: Event<void(int)> onLifeE.
//
// Publish calls every handler synchronously in subscription order. The list is copy-on-write
// while a publication walks it: a handler that subscribes or unsubscribes gets a new list, and
// the publication goes on over the one it started with. Otherwise changes are made in place, so
// thousands of subscribers come and go cheaply. Publishing allocates nothing. The same handler may be added twice and is then called twice; unsubscribing removes
// the most recently added equal handler.
//
// Handlers are identified by the token Subscribe returns, and a member function or free function
// handler also by its value: Unsubscribe(this, &Hud::OnLife) matches Subscribe(this, &Hud::OnLife).
// Other callables (lambdas) are removed by token.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace vessar {

template <class Signature>
class Event;

template <class... Args>
class Event<void(Args...)> {
 public:
  using Token = std::uint64_t;

  constexpr Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() { Release(list_); }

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
    return Remove([token](const Handler& h) { return h.token == token; });
  }
  bool Unsubscribe(void (*function)(Args...)) {
    Handler key;
    key.call = &CallFunction;
    StoreTarget(key, function);
    return Remove([&key](const Handler& h) { return SameTarget(h, key); });
  }
  template <class T>
  bool Unsubscribe(T* object, void (T::*method)(Args...)) {
    Handler key;
    key.call = &CallMember<T>;
    key.object = object;
    StoreTarget(key, method);
    return Remove([&key](const Handler& h) { return SameTarget(h, key); });
  }

  void Publish(Args... args) const {
    List* list = list_;
    if (!list) return;
    ++list->refs;  // keeps the snapshot alive if a handler replaces the list
    for (const Handler& h : list->handlers) h.call(h, args...);
    Release(list);
  }

  std::size_t Count() const { return list_ ? list_->handlers.size() : 0; }
  bool Empty() const { return list_ == nullptr; }
  void Clear() {
    Release(list_);
    list_ = nullptr;
  }

 private:
  // Room for any member function pointer of a class without virtual bases.
  static constexpr std::size_t kTargetBytes = 2 * sizeof(void*);

  struct Handler {
    void (*call)(const Handler&, Args...) = nullptr;
    void* object = nullptr;
    alignas(void*) unsigned char target[kTargetBytes] = {};
    std::shared_ptr<void> owner;  // keeps a stored callable alive
    Token token = 0;
  };
  // Single-threaded reference count: the game runs on one thread.
  struct List {
    std::uint32_t refs = 1;
    std::vector<Handler> handlers;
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

  // A list that no publication is walking is changed in place; one being walked is copied, so
  // the walk goes on over the handlers it started with.
  List* Writable() {
    if (!list_) {
      list_ = new List;
    } else if (list_->refs > 1) {
      auto* copy = new List;
      copy->handlers = list_->handlers;
      Release(list_);
      list_ = copy;
    }
    return list_;
  }

  Token Add(Handler h) {
    h.token = ++lastToken_;
    const Token token = h.token;
    Writable()->handlers.push_back(std::move(h));
    return token;
  }

  template <class Match>
  bool Remove(Match match) {
    if (!list_) return false;
    const auto& handlers = list_->handlers;
    for (std::size_t i = handlers.size(); i-- > 0;) {
      if (!match(handlers[i])) continue;
      List* list = Writable();
      list->handlers.erase(list->handlers.begin() + static_cast<std::ptrdiff_t>(i));
      if (list->handlers.empty()) Clear();
      return true;
    }
    return false;
  }

  static void Release(List* list) {
    if (list && --list->refs == 0) delete list;
  }

  List* list_ = nullptr;
  Token lastToken_ = 0;
};

}  // namespace vessar
