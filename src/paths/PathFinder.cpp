#include "paths/PathFinder.h"

namespace vessar {

NodeTD* PathFinder::GetNearestNode(const platform::Vec3&, std::vector<NodeTD>&) { return nullptr; }

void PathFinder::GetPath(NodeTD*, NodeTD*, std::vector<NodeTD>&, SetPathCallbackTD) {}

Route PathFinder::SmoothPath(const Route& route) { return route ? route : EmptyRoute(); }

bool PathFinder::IsPathSmoothingOn() { return false; }

}  // namespace vessar
