#include "platform/MeshFilter.h"

namespace vessar::platform {

void MeshFilter::DescribeFields(FieldList<MeshFilter>& f) {
  f.Add("primitive", &MeshFilter::primitive);
  f.Add("mesh", &MeshFilter::mesh);
  f.Add("innerRadius", &MeshFilter::innerRadius);
  f.Add("angle", &MeshFilter::angle);
}

}  // namespace vessar::platform
