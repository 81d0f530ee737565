#pragma once
// Routes found over one grid layout, by start and end node, for one state of that layout (its
// build and its walkability, and whether routes are smoothed). A burst of re-routes after a
// tower is built searches each distinct (start, end) once; a rebuild or any walkability change
// turns every kept route into a miss.
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "paths/Route.h"

namespace vessar {

class RouteCache {
 public:
  struct Key {
    std::uint32_t build = 0;
    std::uint32_t walkability = 0;
    bool smoothed = false;
    int start = -1;
    int end = -1;
  };
  // Routes kept for one state at most; one more starts the cache empty again, so creeps spread
  // over a huge grid cannot make it grow without end.
  static constexpr std::size_t kCapacity = 4096;

  // The route kept for key, null when none.
  const Route* Find(const Key& key) const;
  // Keeps route for key; routes kept for another state are dropped first.
  void Store(const Key& key, Route route);
  void Clear();
  std::size_t size() const { return routes_.size(); }

 private:
  bool SameState(const Key& key) const {
    return build_ == key.build && walkability_ == key.walkability && smoothed_ == key.smoothed;
  }
  static std::uint64_t PairOf(const Key& key) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.start)) << 32) | static_cast<std::uint32_t>(key.end);
  }

  std::uint32_t build_ = 0;
  std::uint32_t walkability_ = 0;
  bool smoothed_ = false;
  std::unordered_map<std::uint64_t, Route> routes_;
};

}  // namespace vessar
