#pragma once
// The geometry of a mesh combined at run time (platform::Mesh): every part's shape built as the
// draw list builds it alone, placed by the part's matrix, in one vertex and index list.
#include "frontend/Primitives.h"
#include "platform/Mesh.h"

namespace vessar::frontend {

MeshData BuildCombined(const platform::Mesh& mesh);

}  // namespace vessar::frontend
