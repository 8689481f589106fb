#pragma once
// GlMeshCache: GPU copies of CPU meshes for one GL context. A mesh is uploaded the first
// time it is drawn and kept while the MeshData lives (the cache holds only a weak
// reference); Sweep() frees buffers of meshes that are gone. Destroy() frees everything
// and must run while the context is current.
//
//   const eng::GlMesh* gpu = cache.Get(renderer.mesh());   // null for an empty mesh
//   glBindVertexArray(gpu->vao);  glDrawElements(..., gpu->indexCount, ...)
//
// The vertex array's attributes 0..2 are position, normal and outline normal, and
// kColorAttribute the vertex colour; the caller binds its own per-instance attributes on top. Each mesh also gets a welded "hull": one
// vertex per distinct position (attributes 0 and 2 only), for the passes that need no
// shading normal (shadow depth, inverted-hull outline). Software GL transforms vertices on
// the main thread, and hard-edged shapes have three or more shading vertices per corner,
// so the hull roughly halves those passes' vertex work for a box or a rounded box. The
// shadow pass draws the mesh's caster stand-in (MeshLod::CasterProxy: its own, else the coarse
// stand-in) where it has one, else the mesh,
// welded with its corners snapped to a grid along its largest extent whose cells are about
// four texels of the shadow map (14 cells at a 1,024 map, where a toy spans about 60 texels;
// a toy's shadow geometry shrinks to a fifth or less; a box, with nothing to gain, keeps its
// hull). The grid follows the map's size (SetShadowMapSize).
// The lit pass draws that stand-in itself (with its shading normals) where the mesh is small
// on screen.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/MeshData.h"
#include "engine/render/MeshLod.h"

namespace eng {

// The shaded vertex array's colour attribute (after the renderer's instance attributes 3..10).
inline constexpr unsigned kColorAttribute = 11;

struct GlMesh {
  unsigned vao = 0, vbo = 0, ibo = 0;
  int indexCount = 0;
  unsigned hullVao = 0, hullVbo = 0, hullIbo = 0;
  int hullIndexCount = 0;
  unsigned shadowVao = 0, shadowVbo = 0, shadowIbo = 0;  // the hull's own when equal
  int shadowIndexCount = 0;
  // The coarse stand-in with its shading normals, for the lit pass where the mesh is small
  // on screen; the full mesh's own when it has none.
  unsigned coarseVao = 0, coarseVbo = 0, coarseIbo = 0;
  int coarseIndexCount = 0;
  // The coarse stand-in's runs by side (MeshLod::Sides); without them 0 and the count.
  int coarseAboveTo = 0, coarseBelowFrom = 0;
  glm::vec3 boundsMin{0.f}, boundsMax{0.f};  // object space
  // Which of the vertex arrays already carry the renderer's per-instance attributes (one bit
  // per kind: full, hull, shadow, coarse); set by the renderer the first time it draws one.
  mutable unsigned instanceAttributes = 0;
  std::weak_ptr<const MeshData> source;
};

class GlMeshCache {
 public:
  const GlMesh* Get(const std::shared_ptr<const MeshData>& mesh);
  // Rebuilds the shadow geometry of every cached mesh when the grid changes with it.
  void SetShadowMapSize(int mapSize);
  // Grid cells along a mesh's largest extent for a shadow map of that size (at least
  // kLeastShadowCells, below which a toy's shadow loses its shape).
  static float ShadowCellsFor(int mapSize);
  static constexpr float kLeastShadowCells = 7.f;
  void Sweep();
  void Destroy();
  size_t size() const { return meshes_.size(); }

 private:
  void BuildShadow(GlMesh& m, const MeshData& caster) const;

  std::unordered_map<uint64_t, GlMesh> meshes_;
  float shadowCells_ = ShadowCellsFor(1024);
};

}  // namespace eng
