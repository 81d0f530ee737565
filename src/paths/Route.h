#pragma once
// A route: world positions walked in order. Routes are shared read-only; whoever changes a route
// makes a new list, so a creep still holding the old one keeps walking a consistent route.
#include <memory>
#include <vector>

#include "platform/Math.h"

namespace vessar {

using Route = std::shared_ptr<const std::vector<platform::Vec3>>;

inline Route MakeRoute(std::vector<platform::Vec3> points) {
  return std::make_shared<const std::vector<platform::Vec3>>(std::move(points));
}

// One shared empty list, so that "no route" never needs a null check or an allocation.
inline const Route& EmptyRoute() {
  static const Route empty = MakeRoute({});
  return empty;
}

inline std::size_t RouteSize(const Route& route) { return route ? route->size() : 0; }

}  // namespace vessar
