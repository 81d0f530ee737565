#pragma once
// A small open-addressing hash map keyed by object address, for lookups on hot paths (the
// unit of a collider's object, the pool of a spawned object): a multiply-shift hash and linear
// probing over one flat array, without a node allocation per entry.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace vessar::platform {

template <class V>
class PointerMap {
 public:
  // Null when absent.
  V* Find(const void* key) {
    if (count_ == 0 || !key) return nullptr;
    for (std::size_t i = Home(key);; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.key == key) return &s.value;
      if (!s.key) return nullptr;
    }
  }
  const V* Find(const void* key) const { return const_cast<PointerMap*>(this)->Find(key); }

  // Inserts or overwrites.
  V& Set(const void* key, V value) {
    if (V* existing = Find(key)) {
      *existing = std::move(value);
      return *existing;
    }
    if ((count_ + 1) * 4 > slots_.size() * 3) Grow();
    std::size_t i = Home(key);
    while (slots_[i].key) i = (i + 1) & mask_;
    slots_[i].key = key;
    slots_[i].value = std::move(value);
    ++count_;
    return slots_[i].value;
  }

  bool Erase(const void* key) {
    if (count_ == 0 || !key) return false;
    std::size_t i = Home(key);
    while (slots_[i].key != key) {
      if (!slots_[i].key) return false;
      i = (i + 1) & mask_;
    }
    // Backward shift: later entries of the same run move up, so no tombstones are needed.
    for (std::size_t j = (i + 1) & mask_; slots_[j].key; j = (j + 1) & mask_) {
      const std::size_t home = Home(slots_[j].key);
      // Entry j may move to i when its home does not lie cyclically in (i, j].
      if (((j - home) & mask_) >= ((j - i) & mask_)) {
        slots_[i] = std::move(slots_[j]);
        i = j;
      }
    }
    slots_[i] = Slot{};
    --count_;
    return true;
  }

  // Drops every entry for which pred(key, value) holds.
  template <class Pred>
  void EraseIf(Pred pred) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.size(), Slot{});
    count_ = 0;
    for (Slot& s : old)
      if (s.key && !pred(s.key, s.value)) Set(s.key, std::move(s.value));
  }

  std::size_t size() const { return count_; }
  std::size_t capacity() const { return slots_.size(); }

 private:
  struct Slot {
    const void* key = nullptr;
    V value{};
  };

  std::size_t Home(const void* key) const {
    // Fibonacci hashing: the low bits of an address are mostly alignment.
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> shift_);
  }

  void Grow() {
    const std::size_t size = slots_.empty() ? 16 : slots_.size() * 2;
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(size, Slot{});
    mask_ = size - 1;
    shift_ = 64;
    for (std::size_t s = size; s > 1; s >>= 1) --shift_;
    count_ = 0;
    for (Slot& s : old)
      if (s.key) Set(s.key, std::move(s.value));
  }

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  int shift_ = 64;
  std::size_t count_ = 0;
};

}  // namespace vessar::platform
