/*
 * Registers the filter's shape settings by name, each with a help text that says which choice of
 * primitive makes the value count.
 */
#include "platform/MeshFilter.h"

namespace vessar::platform {

void MeshFilter::DescribeFields(FieldList<MeshFilter>& f) {
  f.Add("primitive", &MeshFilter::primitive, "built-in shape; None uses `mesh`");
  f.Add("mesh", &MeshFilter::mesh, "mesh asset, used when primitive is None");
  f.Add("innerRadius", &MeshFilter::innerRadius, "Ring: inner radius as a fraction of the outer one");
  f.Add("angle", &MeshFilter::angle, "Sector: opening angle in degrees");
}

}  // namespace vessar::platform
