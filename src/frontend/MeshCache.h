#pragma once
// GPU copies of the meshes the draw list names: each primitive shape and model is uploaded once;
// a terrain is uploaded again when its height field changes. A scene's own meshes (combined at
// run time, terrains) go with the scene: whichever a picture did not draw is released after it.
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
  // After a picture: releases the combined meshes and terrains it did not ask for.
  void ReleaseUnused();
  // Meshes held on the GPU, and how many of them are a scene's own (combined, terrains).
  std::size_t size() const { return entries_.size(); }
  std::size_t sceneMeshes() const;

 private:
  struct Entry {
    MeshKey key;
    GpuMesh mesh;
    // Terrains: what the mesh was built from, to notice a change.
    int samplesX = 0, samplesZ = 0;
    float cellSize = 0.0f;
    platform::Vec3 origin{0.0f};
    std::vector<float> heights;
    bool used = true;  // asked for since the last ReleaseUnused
  };
  static GpuMesh Upload(const MeshData& data);
  static void Release(GpuMesh& mesh);
  static bool Stale(const Entry& entry);
  static void UploadTerrain(Entry& entry);

  std::vector<Entry> entries_;  // a handful of shapes: a list beats a map
};

}  // namespace vessar::frontend
