#pragma once
// GPU copies of the meshes the draw list names: each primitive shape is uploaded once; a
// terrain is uploaded again when its height field changes.
#include <cstdint>
#include <vector>

#include <epoxy/gl.h>

#include "frontend/DrawList.h"
#include "frontend/Primitives.h"

namespace vessar::frontend {

struct GpuMesh {
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLsizei indexCount = 0;
};

class MeshCache {
 public:
  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  const GpuMesh& Get(const MeshKey& key);

 private:
  struct Entry {
    MeshKey key;
    GpuMesh mesh;
    // Terrains: what the mesh was built from, to notice a change.
    int samplesX = 0, samplesZ = 0;
    float cellSize = 0.0f;
    platform::Vec3 origin{0.0f};
    std::vector<float> heights;
  };
  static GpuMesh Upload(const MeshData& data);
  static void Release(GpuMesh& mesh);
  static bool Stale(const Entry& entry);
  static void UploadTerrain(Entry& entry);

  std::vector<Entry> entries_;  // a handful of shapes: a list beats a map
};

}  // namespace vessar::frontend
