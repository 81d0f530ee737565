#pragma once
// The engine's typed lists of live components. A component type opts in with
// VESSAR_LIVE_LIST(Type) (its subclasses are listed with it); the engine then keeps every
// component of that type it runs, in creation order, each marked live while it is active and
// enabled. `engine.Live<Type>()` walks the live ones: what the renderer, the mixer, the interface
// and the game's own queries walk instead of scanning every object.
//
// Marking is O(1) where activation changes; entries leave the list only when their component's
// memory is released at the end of the frame. A walk may therefore activate, deactivate, create
// and destroy components: it visits the live entries that existed when it began.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace vessar::platform {

class Component;

// Slots of the live lists, one per listed type, numbered on first use.
int NextLiveSlot();
template <class T>
int LiveSlotOf() {
  static const int slot = NextLiveSlot();
  return slot;
}

template <class T, class = void>
struct IsLiveListed : std::false_type {};
template <class T>
struct IsLiveListed<T, std::void_t<typename T::LiveListType>> : std::true_type {};

struct LiveEntry {
  Component* component;
  bool live;
};

// One type's list, owned by the engine.
struct LiveEntries {
  std::vector<LiveEntry> entries;  // creation order
  std::size_t liveCount = 0;
  std::size_t deadCount = 0;  // destroyed, awaiting release
};

// A view of the live components of one listed type T.
template <class T>
class LiveList {
 public:
  class iterator {
   public:
    iterator(const std::vector<LiveEntry>* entries, std::size_t index, std::size_t end)
        : entries_(entries), index_(index), end_(end) {
      Skip();
    }
    T* operator*() const { return static_cast<T*>((*entries_)[index_].component); }
    iterator& operator++() {
      ++index_;
      Skip();
      return *this;
    }
    bool operator!=(const iterator& other) const { return index_ != other.index_; }
    bool operator==(const iterator& other) const { return index_ == other.index_; }

   private:
    // Indices, not pointers: a component created during a walk may grow the list.
    void Skip() {
      while (index_ < end_ && !(*entries_)[index_].live) ++index_;
    }
    const std::vector<LiveEntry>* entries_;
    std::size_t index_;
    std::size_t end_;
  };

  explicit LiveList(const LiveEntries& list) : list_(&list), end_(list.entries.size()) {}

  iterator begin() const { return iterator(&list_->entries, 0, end_); }
  iterator end() const { return iterator(&list_->entries, end_, end_); }
  // Live components now.
  std::size_t size() const { return list_->liveCount; }
  bool empty() const { return list_->liveCount == 0; }

 private:
  const LiveEntries* list_;
  std::size_t end_;
};

}  // namespace vessar::platform

// Put in a component class whose live components the engine lists (engine.Live<Type>()). A
// subclass is listed with its base, and a component is in one list at most.
#define VESSAR_LIVE_LIST(Type)                                                  \
 public:                                                                        \
  using LiveListType = Type;                                                    \
  int LiveSlot() const override { return ::vessar::platform::LiveSlotOf<Type>(); } \
                                                                                \
 private:
