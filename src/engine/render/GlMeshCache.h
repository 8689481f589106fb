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
// binds its own per-instance attributes on top. Each mesh also gets a welded "hull": one
// vertex per distinct position (attributes 0 and 2 only), for the passes that need no
// shading normal (shadow depth, inverted-hull outline). Software GL transforms vertices on
// the main thread, and hard-edged shapes have three or more shading vertices per corner,
// so the hull roughly halves those passes' vertex work for a box or a rounded box. The
// shadow pass draws the welded hull of the mesh's coarse stand-in (MeshLod) where it has
// one, else the same hull as the outline.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/MeshData.h"
#include "engine/render/MeshLod.h"

namespace eng {

struct GlMesh {
  unsigned vao = 0, vbo = 0, ibo = 0;
  int indexCount = 0;
  unsigned hullVao = 0, hullVbo = 0, hullIbo = 0;
  int hullIndexCount = 0;
  unsigned shadowVao = 0, shadowVbo = 0, shadowIbo = 0;  // the hull's own when equal
  int shadowIndexCount = 0;
  glm::vec3 boundsMin{0.f}, boundsMax{0.f};  // object space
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
