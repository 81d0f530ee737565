/*
 * Keeps routes for a single layout state: Find misses on a key from another state, and Store
 * adopts that state after emptying the map.
 */
#include "paths/RouteCache.h"

namespace vessar {

const Route* RouteCache::Find(const Key& key) const {
  if (routes_.empty() || !SameState(key)) return nullptr;
  const auto it = routes_.find(PairOf(key));
  return it == routes_.end() ? nullptr : &it->second;
}

void RouteCache::Store(const Key& key, Route route) {
  // A full cache is emptied even if this pair is already kept.
  if (!SameState(key) || routes_.size() >= kCapacity) {
    routes_.clear();
    build_ = key.build;
    walkability_ = key.walkability;
    smoothed_ = key.smoothed;
  }
  routes_.insert_or_assign(PairOf(key), std::move(route));
}

void RouteCache::Clear() { routes_.clear(); }

}  // namespace vessar
