#include "paths/SubPath.h"

#include "paths/PathFinder.h"

namespace vessar {

void SubPath::SetPath(Route wpList) {
  path = wpList ? std::move(wpList) : EmptyRoute();
  onPathChangedE.Publish(*this);
}

void SubPath::SwitchToSubPath() {
  SetPath(PathFinder::SmoothPath(altPath));
  altPath = EmptyRoute();
}

}  // namespace vessar
