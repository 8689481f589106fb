#pragma once
// GlMeshCache: GPU copies of CPU meshes for one GL context. A mesh is uploaded the first
// time it is drawn and kept while the MeshData lives (the cache holds only a weak
// reference); Sweep() frees buffers of meshes that are gone. Destroy() frees everything
// and must run while the context is current.
//
//   const eng::GlMesh* gpu = cache.Get(renderer.mesh());   // null for an empty mesh
//   glBindVertexArray(gpu->vao);  glDrawElements(..., gpu->indexCount, ...)
//
// The vertex array's attributes 0..2 are position, normal and outline normal; the caller
// binds its own per-instance attributes on top.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/MeshData.h"

namespace eng {

struct GlMesh {
  unsigned vao = 0, vbo = 0, ibo = 0;
  int indexCount = 0;
  std::weak_ptr<const MeshData> source;
};

class GlMeshCache {
 public:
  const GlMesh* Get(const std::shared_ptr<const MeshData>& mesh);
  void Sweep();
  void Destroy();
  size_t size() const { return meshes_.size(); }

 private:
  std::unordered_map<uint64_t, GlMesh> meshes_;
};

}  // namespace eng
