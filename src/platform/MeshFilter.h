#pragma once
// Which shape an object shows: a built-in primitive, a mesh resource, or a mesh made while the
// game runs (combined from others). Data only; the front end builds the geometry. No model files
// ship, so templates compose primitives.
#include <memory>
#include <string>

#include "platform/AssetPath.h"
#include "platform/Component.h"
#include "platform/FieldRegistry.h"
#include "platform/LiveList.h"
#include "platform/Mesh.h"

namespace vessar::platform {

enum class Primitive { None, Cube, Sphere, Cylinder, Cone, Capsule, Plane, Quad, Disc, Ring, Sector };

class MeshFilter final : public Component {
  VESSAR_COMPONENT(MeshFilter)
  VESSAR_LIVE_LIST(MeshFilter)

 public:
  Primitive primitive = Primitive::Cube;
  // A mesh resource; used when `primitive` is None.
  AssetPath mesh;
  // Ring: inner radius as a fraction of the outer one. Sector: the opening angle in degrees.
  float innerRadius = 0.8f;
  float angle = 60.0f;
  // A mesh made at run time (CombineMesh); shown in place of `primitive` and `mesh` when set.
  // Copies share it, as copies share a named mesh.
  std::shared_ptr<const Mesh> sharedMesh;

  static void DescribeFields(FieldList<MeshFilter>& f);
};

}  // namespace vessar::platform

VESSAR_ENUM_NAMES(vessar::platform::Primitive, "None", "Cube", "Sphere", "Cylinder", "Cone", "Capsule", "Plane",
                  "Quad", "Disc", "Ring", "Sector")
