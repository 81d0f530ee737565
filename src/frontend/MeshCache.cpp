/*
 * Builds vertex and index buffers on the GPU the first time a mesh key is asked for and hands the
 * same mesh back on later requests. Get looks the key up, uploads on a miss and marks a found
 * entry as used; ReleaseUnused reads and clears those marks, so it belongs after the requests of a
 * picture. Terrain can change behind an unchanged key, so its entries also keep the values they
 * were built from. Uploading and releasing, the destructor included, need the OpenGL context to be
 * current.
 */
#include "frontend/MeshCache.h"

#include <cstddef>

#include "frontend/CombinedMesh.h"
#include "frontend/Models.h"
#include "platform/TerrainCollider.h"

namespace vessar::frontend {

MeshCache::~MeshCache() {
  for (Entry& e : entries_) Release(e.mesh);
}

GpuMesh MeshCache::Upload(const MeshData& data) {
  GpuMesh mesh;
  glGenVertexArrays(1, &mesh.vertexArray);
  glGenBuffers(1, &mesh.vertexBuffer);
  glGenBuffers(1, &mesh.indexBuffer);
  glBindVertexArray(mesh.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  // The vertex array records this binding, so it must stay bound until the index buffer is
  // attached.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glEnableVertexAttribArray(8);
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, paint)));
  glBindVertexArray(0);
  mesh.indexCount = static_cast<GLsizei>(data.indices.size());
  return mesh;
}

void MeshCache::Release(GpuMesh& mesh) {
  glDeleteBuffers(1, &mesh.vertexBuffer);
  glDeleteBuffers(1, &mesh.indexBuffer);
  glDeleteVertexArrays(1, &mesh.vertexArray);
  mesh = GpuMesh();
}

bool MeshCache::Stale(const Entry& e) {
  // Reads the live terrain, so the key must have one and it must still exist. The cheap
  // comparisons come first, and the heights are compared only when all of those match.
  const platform::TerrainCollider& t = *e.key.terrain;
  return t.samplesX() != e.samplesX || t.samplesZ() != e.samplesZ || t.cellSize() != e.cellSize ||
         t.origin() != e.origin || t.heights() != e.heights;
}

void MeshCache::UploadTerrain(Entry& e) {
  const platform::TerrainCollider& t = *e.key.terrain;
  e.mesh = Upload(BuildTerrain(t));
  // These are the values Stale compares; a terrain property that shapes the mesh has to be
  // recorded here and tested there.
  e.samplesX = t.samplesX();
  e.samplesZ = t.samplesZ();
  e.cellSize = t.cellSize();
  e.origin = t.origin();
  e.heights = t.heights();
}

const GpuMesh& MeshCache::Get(const MeshKey& key) {
  for (Entry& e : entries_) {
    if (!(e.key == key)) continue;
    e.used = true;
    if (key.terrain && Stale(e)) {
      Release(e.mesh);
      UploadTerrain(e);
    }
    return e.mesh;
  }
  Entry e;
  e.key = key;
  // The order decides: terrain wins over a combined mesh, and the model counts only when the
  // primitive is None.
  if (key.terrain) {
    UploadTerrain(e);
  } else if (key.combined) {
    e.mesh = Upload(BuildCombined(*key.combined));
  } else if (key.primitive == platform::Primitive::None) {
    e.mesh = Upload(BuildModel(key.model));
  } else {
    e.mesh = Upload(BuildPrimitive(key.primitive, key.innerRadius, key.angle));
  }
  entries_.push_back(std::move(e));
  return entries_.back().mesh;
}

std::size_t MeshCache::sceneMeshes() const {
  std::size_t count = 0;
  // The condition groups as (terrain or combined) ? 1 : 0, so one terrain, two combined meshes and
  // five primitives give 3.
  for (const Entry& e : entries_) count += e.key.terrain || e.key.combined ? 1 : 0;
  return count;
}

void MeshCache::ReleaseUnused() {
  // The shared shapes stay for the next scene; a mesh of the scene's own that a picture did
  // not draw belongs to a scene that has gone (or to objects switched off, uploaded again
  // should they come back). Its key's terrain may be freed: it is never read again.
  std::erase_if(entries_, [](Entry& e) {
    const bool own = e.key.terrain || e.key.combined;
    if (own && !e.used) {
      Release(e.mesh);
      return true;
    }
    // Clearing the mark makes each entry earn its place again: a combined mesh found by Get before
    // this call survives it, but goes at the next call unless Get finds it again in between.
    e.used = false;
    return false;
  });
}

}  // namespace vessar::frontend
