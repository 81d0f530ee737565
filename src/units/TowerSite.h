#pragma once
// Where a tower stands: a build platform (src/paths, a folder above this one) gives the tower's
// node back when the tower leaves play. The tower finds it on the object it stands on.
namespace vessar {

class TowerSite {
 public:
  // Frees the node the tower stood on and re-routes the creeps that cross the platform.
  virtual void UnbuildTower(int nodeID) = 0;

 protected:
  ~TowerSite() = default;
};

}  // namespace vessar
